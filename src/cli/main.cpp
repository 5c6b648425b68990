// vantrel-cli: the calibration due list, listings, one file's tables and the
// table checks, for scripts and daily reminders. It reads the folders from the
// program's settings file (overridable on the command line) and never writes
// into them.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <cstdio>
#include <string>

#include "cli/CliCommands.h"
#include "common/Dates.h"
#include "common/Text.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/Settings.h"

namespace {

std::string Path(const QString& s) {
    return QFile::encodeName(s).toStdString();
}

void Write(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

int Fail(const QString& line) {
    Write(stderr, "vantrel-cli: " + line.toStdString() + "\n");
    return cli::kExitError;
}

bool ParseFormat(const QString& text, cli::Format& format) {
    if (text == QLatin1String("table")) {
        format = cli::Format::Table;
    } else if (text == QLatin1String("csv")) {
        format = cli::Format::Csv;
    } else if (text == QLatin1String("json")) {
        format = cli::Format::Json;
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantrel-cli"));
    QCoreApplication::setApplicationVersion(QString::fromStdString(VersionString()));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Calibration due list, listings and table checks of the Vantrel calibration data.\n"
        "\n"
        "Commands:\n"
        "  due [--within DAYS] [--today DATE] [--format table|csv|json]\n"
        "      every calibration file and station record with its due date; exit status 1\n"
        "      when something is overdue or due within DAYS (30 unless given)\n"
        "  list [MODEL]\n"
        "      the models, or one model's files with serial number, dates and comment\n"
        "  show MODEL SERIAL [--format table|csv|json]\n"
        "      one file's header and every page's table\n"
        "  check [MODEL [SERIAL]]\n"
        "      table and date checks; exit status 1 when anything is found\n"
        "\n"
        "Exit status 2 on an error."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption calDir(QStringLiteral("cal-dir"),
                                    QStringLiteral("Calibration data directory (default: as set "
                                                   "in the program)."),
                                    QStringLiteral("folder"));
    const QCommandLineOption stationDir(
        QStringLiteral("station-dir"),
        QStringLiteral("Station data directory (default: as set in the program)."),
        QStringLiteral("folder"));
    const QCommandLineOption within(QStringLiteral("within"),
                                    QStringLiteral("due: days counted as due soon (default 30)."),
                                    QStringLiteral("days"), QStringLiteral("30"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("due, show: table (default), csv or json."),
                                    QStringLiteral("format"), QStringLiteral("table"));
    const QCommandLineOption today(
        QStringLiteral("today"),
        QStringLiteral("due: count the days left from this date (YYYY-MM-DD) instead of today."),
        QStringLiteral("date"));
    parser.addOptions({calDir, stationDir, within, format, today});
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("due, list, show or check."));
    parser.addPositionalArgument(QStringLiteral("arguments"),
                                 QStringLiteral("The command's arguments."),
                                 QStringLiteral("[...]"));

    if (!parser.parse(QCoreApplication::arguments())) {
        return Fail(parser.errorText());
    }
    if (parser.isSet(QStringLiteral("help"))) {
        parser.showHelp(0);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        parser.showVersion();
    }

    const QStringList args = parser.positionalArguments();
    if (args.isEmpty()) {
        return Fail(QStringLiteral("no command given; see --help"));
    }
    const QString command = args.front();
    const qsizetype extra = args.size() - 1;

    cli::Format chosenFormat = cli::Format::Table;
    if (!ParseFormat(parser.value(format), chosenFormat)) {
        return Fail(QStringLiteral("unknown format ") + parser.value(format) +
                    QStringLiteral("; use table, csv or json"));
    }
    bool withinOk = false;
    const int withinDays = parser.value(within).toInt(&withinOk);
    if (!withinOk || withinDays < 0) {
        return Fail(QStringLiteral("--within wants a number of days, not ") + parser.value(within));
    }

    cli::Context cx;
    LoadSettings(cx.calibrationDir, cx.stationDir);
    cx.calibrationDir = TrimBlanks(cx.calibrationDir);
    cx.stationDir = TrimBlanks(cx.stationDir);
    if (parser.isSet(calDir)) {
        cx.calibrationDir = Path(parser.value(calDir));
    }
    if (parser.isSet(stationDir)) {
        cx.stationDir = Path(parser.value(stationDir));
    }
    cx.today = platform::CurrentClock().Today();
    if (parser.isSet(today)) {
        const QDate date = QDate::fromString(parser.value(today), Qt::ISODate);
        if (!date.isValid()) {
            return Fail(QStringLiteral("--today wants a date as YYYY-MM-DD, not ") +
                        parser.value(today));
        }
        cx.today = {date.year(), date.month(), date.day()};
    }

    const auto model = [&](qsizetype i) {
        return i < args.size() ? ToUpperAscii(args[i].toStdString()) : std::string();
    };
    int status = cli::kExitError;
    if (command == QLatin1String("due") && extra == 0) {
        status = cli::Due(cx, withinDays, chosenFormat);
    } else if (command == QLatin1String("list") && extra <= 1) {
        status = cli::List(cx, model(1));
    } else if (command == QLatin1String("show") && extra == 2) {
        status = cli::Show(cx, model(1), args[2].toStdString(), chosenFormat);
    } else if (command == QLatin1String("check") && extra <= 2) {
        status = cli::Check(cx, model(1), extra == 2 ? args[2].toStdString() : std::string());
    } else {
        return Fail(QStringLiteral("unknown command or wrong arguments: ") +
                    args.join(QLatin1Char(' ')) + QStringLiteral("; see --help"));
    }
    Write(stdout, cx.out);
    Write(stderr, cx.err);
    return status;
}
