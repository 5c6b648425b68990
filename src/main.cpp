// Vantrel: the calibration factor data editor.
#include <QApplication>

#include "app/ui/ProductPicture.h"
#include "app/ui/frmMain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantrel"));
    QApplication::setDesktopFileName(QStringLiteral("vantrel"));
    QApplication::setWindowIcon(ProductIcon());

    // Declared after app because widgets need a live QApplication; reverse destruction order also
    // takes the window down before app.
    frmMain mainWindow;
    mainWindow.StartUp();
    return QApplication::exec();
}
