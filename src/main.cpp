// Vantrel: the calibration factor data editor.
#include <QApplication>

#include "shell/ProductPicture.h"
#include "shell/frmMain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantrel"));
    QApplication::setDesktopFileName(QStringLiteral("vantrel"));
    QApplication::setWindowIcon(ProductIcon());

    frmMain mainWindow;
    mainWindow.StartUp();
    return QApplication::exec();
}
