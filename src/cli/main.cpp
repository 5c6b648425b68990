// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-cli: the calibration due list, listings, one file's tables and the
// table checks, for scripts and daily reminders. It reads the folders from the
// program's settings file (overridable on the command line) and never writes
// into them.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/HistoryCommands.h"
#include "common/Dates.h"
#include "common/Text.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "store/FolderText.h"
#include "store/Globals.h"
#include "store/Settings.h"

namespace {

// QFile::encodeName gives the bytes the platform's file calls expect, whereas QString::toStdString
// gives UTF-8. The two folder options and the --station name go through here; model names and
// serial numbers use toStdString.
std::string Path(const QString& s) {
    return QFile::encodeName(s).toStdString();
}

// The length is passed explicitly, so the text needs no terminating zero and an empty string
// writes nothing. The flush keeps stdout text ahead of the stderr text that main writes after it
// when both go to one terminal.
void Write(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// Writes to stderr at once instead of collecting in the Context, because main also calls it before
// a Context exists. The return value is meant to be returned straight from main, as in "return
// Fail(...)".
int Fail(const QString& line) {
    Write(stderr, "vantrel-cli: " + line.toStdString() + "\n");
    return cli::kExitError;
}

// One command: how it is called, what it does, how many arguments it takes
// and which of the command options apply to it (the folder options apply to
// every command).
struct Command {
    const char* name;
    const char* synopsis;     // after "vantrel-cli [options] "
    const char* description;  // lines, each ended by "\n"
    // Both bounds count the positional arguments after the command name and are inclusive. main
    // checks them before dispatching, and the args[1], args[2] and args[3] accesses further down
    // rely on that check.
    qsizetype minArgs;
    qsizetype maxArgs;
    // Long names without dashes, spelled exactly like the first name of the matching
    // QCommandLineOption in main. The same list filters the options shown in a command's help and
    // decides which ones are refused.
    std::vector<const char*> options;
    // Must hold at least one entry when `options` contains "format": the unknown-format message
    // takes the last entry off the list. It is empty for check, which refuses --format before the
    // list is looked at.
    std::vector<const char*> formats;  // what --format takes, when it applies
};

// The one table behind the general help, the per-command help and the argument checks. It is built
// on the first call and lives until the program ends, so pointers to its entries stay valid. A new
// entry also needs a branch in main's dispatch.
const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"due",
         "due [--within DAYS] [--today DATE] [--format table|csv|json|ics] [--needs-action]",
         "Every calibration file and station record with its due date, fewest days left\n"
         "first. Exit status 1 when something is overdue or due within DAYS (30 unless\n"
         "given), 0 when nothing is, 2 when a folder or file could not be read (each one\n"
         "is named on stderr with the reason). A station data directory that was not\n"
         "given with --station-dir and does not exist is a note on stderr.\n"
         "--needs-action prints only the overdue and due-soon rows, and nothing at all\n"
         "when nothing needs doing, so a crontab line mails only when there is work.\n"
         "--format ics gives every due date as an all-day event of an iCalendar file\n"
         "(RFC 5545) whose UIDs stay the same from run to run.\n",
         0,
         0,
         {"within", "today", "format", "needs-action"},
         {"table", "csv", "json", "ics"}},
        {"list",
         "list [MODEL] [--format table|csv|json]",
         "The model folders, or one model's calibration files with serial number,\n"
         "dates and comment. Files the listing passes over are named on stderr with\n"
         "the reason, and the exit status is then 2.\n",
         0,
         1,
         {"format"},
         {"table", "csv", "json"}},
        {"show",
         "show MODEL SERIAL [--format table|csv|json]",
         "One file's header and every page's table as the file gives it. Where the\n"
         "editor shows more rows than the file holds (the tabbed editor fills a short\n"
         "page, or one the file lacks, from the model's template and saves them), those\n"
         "rows follow the page, said to be the template's (csv: source \"template\";\n"
         "json: \"templateRows\").\n",
         2,
         2,
         {"format"},
         {"table", "csv", "json"}},
        {"check",
         "check [MODEL [SERIAL]] [--cf-limit POINTS] [--db-limit DB] | check --stations",
         "Table and date checks of the calibration files; exit status 1 when anything\n"
         "is found. The interpolation check asks for one more point where the straight\n"
         "line between two points of a power sensor or attenuator table may be off by\n"
         "more than 0.5 percentage point of calibration factor or 0.05 dB (or the\n"
         "limits given): half the distance of a point from the line through its two\n"
         "neighbours.\n"
         "With --stations, the station records against the calibration files instead:\n"
         "a record whose due date differs from its calibration file's, a serial number\n"
         "without a calibration file, the same instrument at two stations, a model\n"
         "without a model folder; each found is one line \"<record>: <what>\".\n",
         0,
         2,
         {"cf-limit", "db-limit", "stations"},
         {}},
        {"value",
         "value MODEL SERIAL FREQUENCY [--setting DB] [--format table|csv|json]",
         "The value a power meter takes from a power sensor's or attenuator's table at\n"
         "FREQUENCY, given with or without a unit (\"2.45 GHz\", 2450MHz, 2450000000 in\n"
         "Hz): linear in frequency between the two neighbouring points, the stored value\n"
         "at a point, and outside the table the end value, with the words \"outside the\n"
         "table\". An attenuator's setting is chosen with --setting (needed when the table\n"
         "has several). Exit status 1 when the frequency lies outside the table.\n",
         3,
         3,
         {"setting", "format"},
         {"table", "csv", "json"}},
        {"history",
         "history MODEL SERIAL | --station NAME MODEL [--format table|csv|json]",
         "The kept versions of a calibration file (also of one that was deleted), or with\n"
         "--station of that station's record MODEL, newest first: when each was replaced\n"
         "(UTC), by whom, by which action, and what it held. A version whose kept bytes\n"
         "are damaged is named on stderr and the exit status is then 2.\n",
         1,
         2,
         {"station", "format"},
         {"table", "csv", "json"}},
        {"diff",
         "diff MODEL SERIAL [VERSION [VERSION]] [--max-cf POINTS] [--max-db DB] [--format F]",
         "Two versions of a calibration file compared point by point: the file against\n"
         "its previous version, a VERSION (a number as history lists it, \"current\", or\n"
         "the start of its SHA-256) against the file, or the first against the second.\n"
         "Each value's difference; where both sides give an uncertainty (capacitor and\n"
         "resistor sets) En = |difference| / sqrt(U1^2 + U2^2); power sensors and\n"
         "attenuators against a limit (1 percentage point, 0.05 dB, or as given).\n"
         "Points only one side has are added or removed. Exit status 1 when a point has\n"
         "En > 1 or a difference beyond the limit.\n",
         2,
         4,
         {"max-cf", "max-db", "format"},
         {"table", "csv", "json"}},
        {"drift",
         "drift MODEL SERIAL [--format table|csv|json]",
         "Per point, the value at every calibration (the newest version of each\n"
         "calibration date, the file last) and the change per year since the one before.\n"
         "A version whose kept bytes are missing or damaged is named on stderr and left\n"
         "out; the exit status is then 2.\n",
         2,
         2,
         {"format"},
         {"table", "csv", "json"}},
    };
    return commands;
}

// The match is exact, including case. The pointer leads into the static table and must not be
// freed. "help" has no entry there, so it gives nullptr like an unknown name; main handles that
// word itself.
const Command* FindCommand(const QString& name) {
    for (const Command& c : Commands()) {
        if (name == QLatin1String(c.name)) {
            return &c;
        }
    }
    return nullptr;
}

// "  --within <days>    text", aligned.
std::string OptionLines(const std::vector<const QCommandLineOption*>& options) {
    // Two passes: the first builds every left column and finds the widest, the second pads to it,
    // since the width is only known once all the names have been seen.
    std::vector<std::pair<std::string, std::string>> lines;
    size_t width = 0;
    for (const QCommandLineOption* o : options) {
        std::string names;
        for (const QString& n : o->names()) {
            // One-letter names get a single dash and longer ones two, so names "h" and "help" come
            // out as "-h, --help".
            names += (names.empty() ? "" : ", ") + std::string(n.size() == 1 ? "-" : "--") +
                     n.toStdString();
        }
        if (!o->valueName().isEmpty()) {
            names += " <" + o->valueName().toStdString() + ">";
        }
        width = std::max(width, names.size());
        lines.emplace_back(names, o->description().toStdString());
    }
    std::string out;
    for (const auto& [names, text] : lines) {
        // `width` is the maximum of the sizes, so the subtraction cannot go below zero. In the
        // help of due the widest entry is "--station-dir <folder>" with 22 characters; "--within
        // <days>" has 15 and gets 22 - 15 + 2 = 9 spaces.
        out += "  " + names + std::string(width - names.size() + 2, ' ') + text + "\n";
    }
    return out;
}

// A limit option's value, when given: a finite number above 0 ("inf" would
// pass everything).
bool ReadLimit(const QCommandLineParser& parser, const QCommandLineOption& option, double& limit) {
    // An option that was not given counts as success and leaves `limit` alone, so the caller's
    // default stays in force.
    if (!parser.isSet(option)) {
        return true;
    }
    bool ok = false;
    const double value = parser.value(option).toDouble(&ok);
    // Written as !(value > 0) so that NaN, which compares false with everything, is refused too.
    // "abc", "0", "-1", "nan" and "inf" all end here with `limit` unchanged.
    if (!ok || !(value > 0) || !std::isfinite(value)) {
        return false;
    }
    limit = value;
    return true;
}

// history, diff and drift; nothing when the arguments do not fit.
std::optional<int> RunHistoryCommand(const QString& name, const QStringList& args, bool atStation,
                                     const QString& stationName, cli::Format format,
                                     cli::Context& cx,
                                     const std::function<bool(history::CompareLimits&)>& limits) {
    // main has already checked the count against the command table: 1 or 2 for history, 2 to 4 for
    // diff, exactly 2 for drift. So args[1] exists for all three, and args[2] for diff and drift.
    const qsizetype extra = args.size() - 1;
    const std::string model = ToUpperAscii(args[1].toStdString());
    if (name == QLatin1String("history")) {
        // history takes one argument with --station and two without, which the table's range of 1
        // to 2 cannot express. "history M S --station X" gives true != false and "history M" gives
        // false != true; both are turned down. Past this test, args[2] exists whenever atStation
        // is false.
        if (atStation != (extra == 1)) {
            return std::nullopt;
        }
        // With --station the argument is the file name of a record, so it is passed on as typed
        // instead of upper-cased, and the serial number stays empty.
        return cli::History(cx, atStation ? args[1].toStdString() : model,
                            atStation ? std::string() : args[2].toStdString(),
                            atStation ? Path(stationName) : std::string(), format);
    }
    if (name == QLatin1String("drift")) {
        return cli::Drift(cx, model, args[2].toStdString(), format);
    }
    // Starts with the defaults of CompareLimits; the callback overwrites only the limits whose
    // options were given. It also keeps the parser and its option objects out of this function.
    history::CompareLimits chosen;
    if (!limits(chosen)) {
        cx.Error("--max-cf and --max-db want a number above 0");
        // A status is returned here, not an empty optional: the argument count was right, so main
        // must not add its "wrong arguments" message.
        return cli::kExitError;
    }
    std::vector<std::string> versions;
    // The arguments after the serial number, none to two because diff allows at most four in all.
    // "diff M S 3 current" has five entries counting the command, so i runs over 3 and 4 and
    // yields {"3", "current"} in the order typed, which decides the first and second side.
    for (qsizetype i = 3; i < args.size(); ++i) {
        versions.push_back(args[i].toStdString());
    }
    return cli::Diff(cx, model, args[2].toStdString(), versions, chosen, format);
}

}  // namespace

// Control runs in stages, each of which may end the program: parse the command line, answer help
// and version requests, check command, argument count, options and format against the command
// table, settle folders and date in a Context, then run one cli function. That function's text is
// collected in the Context and printed at the end, and its status becomes the exit status.
int main(int argc, char** argv) {
    // Must exist before QCoreApplication::arguments() is used below. The name and version set next
    // are what Qt's help and version output show.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantrel-cli"));
    QCoreApplication::setApplicationVersion(QString::fromStdString(VersionString()));

    // The synopses come from the command table, so the general help lists the same commands that
    // FindCommand accepts.
    std::string commandList;
    for (const Command& c : Commands()) {
        commandList += "  " + std::string(c.synopsis) + "\n";
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromStdString(
        "Calibration due list, listings and table checks of the Vantrel calibration data.\n"
        "\n"
        "Commands:\n" +
        commandList +
        "\n"
        "\"vantrel-cli help COMMAND\" or \"vantrel-cli COMMAND --help\" tells more of one.\n"
        "The folders come from the program's settings file unless given. Exit status 2 on "
        "an error."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption calDir(QStringLiteral("cal-dir"),
                                    QStringLiteral("Calibration data directory (default: as set "
                                                   "in the program)."),
                                    QStringLiteral("folder"));
    const QCommandLineOption stationDir(
        QStringLiteral("station-dir"),
        QStringLiteral("Station data directory (default: as set in the program)."),
        QStringLiteral("folder"));
    // The default "30" is also what parser.value(within) returns when the option is absent, so the
    // range check further down can run for every command without asking isSet first.
    const QCommandLineOption within(QStringLiteral("within"),
                                    QStringLiteral("due: days counted as due soon (default 30)."),
                                    QStringLiteral("days"), QStringLiteral("30"));
    const QCommandLineOption format(
        QStringLiteral("format"),
        QStringLiteral("table (default), csv or json; due also ics (a calendar)."),
        QStringLiteral("format"), QStringLiteral("table"));
    const QCommandLineOption today(
        QStringLiteral("today"),
        QStringLiteral("due: count the days left from this date (YYYY-MM-DD) instead of today."),
        QStringLiteral("date"));
    const QCommandLineOption needsAction(
        QStringLiteral("needs-action"),
        QStringLiteral("due: only what is overdue or due soon; nothing when nothing is."));
    const QCommandLineOption setting(
        QStringLiteral("setting"),
        QStringLiteral("value: the attenuator setting in dB (needed when the table has several)."),
        QStringLiteral("dB"));
    const QCommandLineOption cfLimit(
        QStringLiteral("cf-limit"),
        QStringLiteral("check: interpolation limit of the power sensors in percentage points of "
                       "calibration factor (default 0.5)."),
        QStringLiteral("points"));
    const QCommandLineOption dbLimit(
        QStringLiteral("db-limit"),
        QStringLiteral("check: interpolation limit of the attenuators in dB (default 0.05)."),
        QStringLiteral("dB"));
    const QCommandLineOption stations(
        QStringLiteral("stations"),
        QStringLiteral("check: the station records against the calibration files."));
    const QCommandLineOption maxCf(
        QStringLiteral("max-cf"),
        QStringLiteral("diff: the largest change of a power sensor's calibration factor not "
                       "marked, in percentage points (default 1)."),
        QStringLiteral("points"));
    const QCommandLineOption maxDb(
        QStringLiteral("max-db"),
        QStringLiteral("diff: the largest change of an attenuator's value not marked, in dB "
                       "(default 0.05)."),
        QStringLiteral("dB"));
    const QCommandLineOption station(
        QStringLiteral("station"),
        QStringLiteral("history: the versions of this station's record MODEL."),
        QStringLiteral("name"));
    // The parser keeps its own copies. The local objects stay in use as keys for isSet and value,
    // and commandOptions points at them, so they have to outlive both.
    parser.addOptions({calDir, stationDir, within, format, today, needsAction, setting, cfLimit,
                       dbLimit, stations, maxCf, maxDb, station});
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("help, due, list, show, check, value, history, "
                                                "diff or drift."));
    parser.addPositionalArgument(QStringLiteral("arguments"),
                                 QStringLiteral("The command's arguments."),
                                 QStringLiteral("[...]"));
    // Options that belong to particular commands. --cal-dir and --station-dir are left out because
    // they apply everywhere. A new command option has to be added here as well; otherwise it would
    // be missing from the command's help and accepted by commands it does not apply to.
    const std::vector<const QCommandLineOption*> commandOptions = {
        &within,  &format,   &today, &needsAction, &setting, &cfLimit,
        &dbLimit, &stations, &maxCf, &maxDb,       &station};

    // parse() only reads the command line. process() would itself print the general help for "due
    // --help" and would end the program with status 1 on a bad option, a status that here means a
    // check found something.
    if (!parser.parse(QCoreApplication::arguments())) {
        return Fail(parser.errorText());
    }
    const QStringList args = parser.positionalArguments();
    // One command's help: "help due" or "due --help".
    const auto commandHelp = [&](const Command& c) {
        std::string text = "Usage: vantrel-cli [--cal-dir FOLDER] [--station-dir FOLDER] " +
                           std::string(c.synopsis) + "\n\n" + c.description + "\nOptions:\n";
        std::vector<const QCommandLineOption*> shown;
        for (const QCommandLineOption* o : commandOptions) {
            // std::find compares each const char* with a QString, so the text decides and not the
            // pointer. Only the first name of an option counts.
            if (std::find(c.options.begin(), c.options.end(), o->names().front()) !=
                c.options.end()) {
                shown.push_back(o);
            }
        }
        shown.push_back(&calDir);
        shown.push_back(&stationDir);
        shown.push_back(&help);
        text += OptionLines(shown);
        Write(stdout, text);
        return 0;
    };
    if (parser.isSet(QStringLiteral("help-all"))) {
        // Qt's own options as well; process() prints them and ends the program.
        parser.process(QCoreApplication::arguments());
    }
    // Tested before the argument checks, so "show --help" works without a model and serial number.
    if (parser.isSet(help)) {
        if (const Command* c = args.isEmpty() ? nullptr : FindCommand(args.front())) {
            return commandHelp(*c);
        }
        // Reached without a command or with an unknown one. showHelp ends the program, as does
        // showVersion below, so neither needs a return.
        parser.showHelp(0);
    }
    if (parser.isSet(version)) {
        parser.showVersion();
    }

    if (args.isEmpty()) {
        return Fail(QStringLiteral("no command given; see --help"));
    }
    const QString name = args.front();
    if (name == QLatin1String("help")) {
        if (args.size() == 1) {
            parser.showHelp(0);
        }
        // Exactly one word may follow "help". For "help due list" the pointer stays null, and the
        // message joins everything after "help" into "due list".
        const Command* c = args.size() == 2 ? FindCommand(args[1]) : nullptr;
        if (c == nullptr) {
            return Fail(QStringLiteral("no such command: ") + args.mid(1).join(QLatin1Char(' ')) +
                        QStringLiteral("; see --help"));
        }
        return commandHelp(*c);
    }
    const Command* command = FindCommand(name);
    const qsizetype extra = args.size() - 1;
    // The null test has to come first, since the other two conditions read through the pointer.
    // For show, whose bounds are 2 and 2, "show M" has extra = 1 and is refused.
    if (command == nullptr || extra < command->minArgs || extra > command->maxArgs) {
        return Fail(QStringLiteral("unknown command or wrong arguments: ") +
                    args.join(QLatin1Char(' ')) + QStringLiteral("; see --help"));
    }
    // An option that does not apply is refused rather than ignored.
    for (const QCommandLineOption* o : commandOptions) {
        const QString option = o->names().front();
        // Refused when set but absent from the command's list: "list --within 5" stops here. Later
        // code can therefore read options such as --today or --setting without asking which
        // command is running.
        if (parser.isSet(*o) && std::find(command->options.begin(), command->options.end(),
                                          option) == command->options.end()) {
            return Fail(QStringLiteral("--") + option + QStringLiteral(" does not apply to ") +
                        name + QStringLiteral("; see vantrel-cli help ") + name);
        }
    }

    cli::Format chosenFormat = cli::Format::Table;
    // Checked only when given. The parser's default "table" is not compared, as it would fail for
    // check, whose list of formats is empty.
    if (parser.isSet(format)) {
        const QString text = parser.value(format);
        const auto& formats = command->formats;
        if (std::find_if(formats.begin(), formats.end(), [&](const char* f) {
                return text == QLatin1String(f);
            }) == formats.end()) {
            QStringList names;
            for (const char* f : formats) {
                names << QString::fromLatin1(f);
            }
            // Takes the last name off so it can follow "or": table, csv, json becomes "table, csv
            // or json". The list is not empty here, because each command that accepts --format
            // names its formats.
            const QString last = names.takeLast();
            return Fail(QStringLiteral("unknown format ") + text + QStringLiteral(" for ") + name +
                        QStringLiteral("; use ") + names.join(QStringLiteral(", ")) +
                        QStringLiteral(" or ") + last);
        }
        // The text is known to be one of the command's formats by now, so the final branch stands
        // for "table" alone. Ics can be chosen only for due, the one command that lists it.
        chosenFormat = text == QLatin1String("csv")    ? cli::Format::Csv
                       : text == QLatin1String("json") ? cli::Format::Json
                       : text == QLatin1String("ics")  ? cli::Format::Ics
                                                       : cli::Format::Table;
    }
    bool withinOk = false;
    // toInt refuses fractions, empty text and numbers too large for an int. Zero is allowed;
    // negative numbers are turned down by the second condition.
    const int withinDays = parser.value(within).toInt(&withinOk);
    if (!withinOk || withinDays < 0) {
        return Fail(QStringLiteral("--within wants a number of days, not ") + parser.value(within));
    }

    cli::Context cx;
    // The settings file keeps the folders as they were typed: "~/cal" and a
    // relative name are in the home folder, as the main window reads them.
    LoadSettings(cx.calibrationDir, cx.stationDir);
    const std::string home = platform::HomeFolder();
    // Only the folders from the settings are resolved against the home folder. This has to happen
    // before the command line options are applied, whose values are taken as given.
    cx.calibrationDir = ResolveFolderText(TrimBlanks(cx.calibrationDir), home);
    cx.stationDir = ResolveFolderText(TrimBlanks(cx.stationDir), home);
    // A folder from the command line replaces the one from the settings and is not passed through
    // ResolveFolderText, so a relative name is not moved to the home folder. The globals are set
    // after both overrides, so they and the Context agree.
    if (parser.isSet(calDir)) {
        cx.calibrationDir = Path(parser.value(calDir));
    }
    if (parser.isSet(stationDir)) {
        cx.stationDir = Path(parser.value(stationDir));
        // Records that the folder was asked for explicitly. The help of due promises a mere note
        // for a missing station directory only when it was not given.
        cx.stationDirGiven = true;
    }
    // The data folders, as the main window publishes them: their listings
    // show only links that lead inside them.
    gCalibrationDir = cx.calibrationDir;
    gStationDir = cx.stationDir;
    cx.today = platform::CurrentClock().Today();
    if (parser.isSet(today)) {
        // An impossible date such as 2023-02-30 gives an invalid QDate and is refused instead of
        // being shifted to a neighbouring day.
        const QDate date = QDate::fromString(parser.value(today), Qt::ISODate);
        if (!date.isValid()) {
            return Fail(QStringLiteral("--today wants a date as YYYY-MM-DD, not ") +
                        parser.value(today));
        }
        cx.today = {date.year(), date.month(), date.day()};
    }

    // An argument that is absent gives an empty string instead of an access past the end. list and
    // check need this, since their model is optional; i counts from the command name at 0.
    const auto model = [&](qsizetype i) {
        return i < args.size() ? ToUpperAscii(args[i].toStdString()) : std::string();
    };
    // Stays an error if a command is in the table but has no branch below.
    int status = cli::kExitError;
    if (name == QLatin1String("due")) {
        status = cli::Due(cx, withinDays, chosenFormat, parser.isSet(needsAction));
    } else if (name == QLatin1String("list")) {
        status = cli::List(cx, model(1), chosenFormat);
    } else if (name == QLatin1String("show")) {
        status = cli::Show(cx, model(1), args[2].toStdString(), chosenFormat);
    } else if (name == QLatin1String("check") && parser.isSet(stations)) {
        // The table lets check have up to two arguments and both limits, so the combination with
        // --stations has to be refused here.
        if (extra > 0 || parser.isSet(cfLimit) || parser.isSet(dbLimit)) {
            return Fail(QStringLiteral("check --stations takes no model, serial number or limit"));
        }
        status = cli::CheckStations(cx);
    } else if (name == QLatin1String("check")) {
        // Holds the default limits until ReadLimit replaces those that were given.
        CheckLimits limits;
        if (!ReadLimit(parser, cfLimit, limits.factorPoints) ||
            !ReadLimit(parser, dbLimit, limits.decibels)) {
            return Fail(QStringLiteral("--cf-limit and --db-limit want a number above 0"));
        }
        // The serial number is passed only with two arguments: "check" sends an empty model and
        // serial number, "check M" a model alone.
        status =
            cli::Check(cx, model(1), extra == 2 ? args[2].toStdString() : std::string(), limits);
    } else if (name == QLatin1String("value")) {
        // The bounds of 3 and 3 guarantee args[3]. The frequency is a single argument, so "2.45
        // GHz" has to be quoted in a shell; unquoted it makes four arguments and fails the count
        // check.
        status = cli::Value(cx, model(1), args[2].toStdString(), args[3].toStdString(),
                            parser.isSet(setting) ? parser.value(setting).toStdString() : "",
                            chosenFormat);
    } else if (name == QLatin1String("history") || name == QLatin1String("diff") ||
               name == QLatin1String("drift")) {
        // An empty result means the arguments did not fit, and no history function has run. The
        // lambda reads --max-cf and --max-db into the limits; RunHistoryCommand calls it only for
        // diff.
        const std::optional<int> done =
            RunHistoryCommand(name, args, parser.isSet(station), parser.value(station),
                              chosenFormat, cx, [&](history::CompareLimits& limits) {
                                  return ReadLimit(parser, maxCf, limits.calFactorPoints) &&
                                         ReadLimit(parser, maxDb, limits.attenuationDb);
                              });
        if (!done) {
            return Fail(QStringLiteral("wrong arguments: ") + args.join(QLatin1Char(' ')) +
                        QStringLiteral("; see vantrel-cli help ") + name);
        }
        status = *done;
    }
    // Printed only after the command has finished, with all of stdout before stderr, so messages
    // do not land in the middle of a table, CSV or JSON output on a shared terminal.
    Write(stdout, cx.out);
    Write(stderr, cx.err);
    return status;
}
