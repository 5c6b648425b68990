// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the program's start-up: the least any program doing its job
// shows. The same splash (the program's own window) for one second, then a
// main window with a menu bar; nothing is read, no icon is made.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include "shell/frmSplash.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    frmSplash splash;
    splash.show();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vantrel"));
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.resize(640, 480);
    QTimer::singleShot(1000, [&] {
        splash.Unload();
        window.show();
    });
    return QApplication::exec();
}
