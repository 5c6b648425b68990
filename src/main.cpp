// SPDX-License-Identifier: GPL-3.0-or-later
// Vantrel: the calibration factor data editor.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstring>

#include "shell/ProductPicture.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "store/Globals.h"

namespace {

// True when the command line asks only for the help or the version text,
// which need no display (the manual page is made from them at build time).
bool AsksForInfo(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0) {
                return true;
            }
        }
    }
    return false;
}

// Prints the help or the version text and ends the program.
int ShowInfo(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantrel"));
    QCoreApplication::setApplicationVersion(QString::fromStdString(VersionString()));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Norvale Vantrel, the calibration factor data editor: the calibration data of\n"
        "measurement standards (power sensors, step attenuators, standard capacitor and\n"
        "resistor sets, performance-test kits), one text file per serial number, and\n"
        "the instrument lists of test stations.\n"
        "\n"
        "The program opens its main window; the working folders are chosen there and\n"
        "kept in the settings file. It needs a graphical session (X11 or Wayland).\n"
        "It also takes Qt's standard options, such as -style NAME or -platform NAME."));
    parser.addHelpOption();
    parser.addVersionOption();
    // Qt's own options (-style, -platform, ...) are not the parser's; they
    // are no error beside --help.
    static_cast<void>(parser.parse(QCoreApplication::arguments()));
    if (parser.isSet(QStringLiteral("version"))) {
        parser.showVersion();
    }
    parser.showHelp(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (AsksForInfo(argc, argv)) {
        return ShowInfo(argc, argv);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantrel"));
    QApplication::setDesktopFileName(QStringLiteral("vantrel"));
    // The splash first, so the program shows at once; the window icon (which
    // the desktop is handed at every size it offers) and the main window are
    // made while it stands.
    frmSplash splash;
    splash.show();
    QApplication::processEvents();
    QApplication::setWindowIcon(ProductIcon());
    frmMain mainWindow;
    mainWindow.StartUp(&splash);
    return QApplication::exec();
}
