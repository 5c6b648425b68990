// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window: the two working folders, the choice of work area, Start
// and Exit. Start checks (and on request creates) the folders, publishes them
// in gStationDir and gCalibrationDir and opens the chosen work area. Closing
// the window, by Exit, the menu entry or the close box, writes the settings
// file.

#include <QMainWindow>

class QAction;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmSplash;

class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);

    // The program's start: shows the splash for one second, fills in the
    // caption, the operating system line and the two folders from the
    // settings file, then shows the main window. `splash`: one the program
    // showed before it built this window (so the user sees it at once); the
    // time since it was shown counts towards its second.
    void StartUp(frmSplash* splash = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BrowseStationDir();
    void BrowseCalibrationDir();
    void Start();
    // The folder a box names ("~", "~/x" and relative names are in the home
    // folder); the box then shows that absolute path, which Start uses and
    // the settings file keeps. A text of blanks alone comes back unchanged.
    std::string TakeFolder(QLineEdit* box);
    // Checks one folder text as typed; asks to create a missing folder and
    // creates it. False when Start must stop.
    bool CheckFolder(const std::string& folder, const std::string& missingMessage);
    // Writes the folders back to the settings file (once).
    void Unload();

    QLabel* lblVersionString;
    QLabel* Label1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QPushButton* btnStart;
    QPushButton* btnExit;
    QLabel* Label2;
    QLabel* Label4;
    QLineEdit* txtStationDir;
    QPushButton* btnBrowseStationDir;
    QLabel* Label5;
    QLineEdit* txtCalibrationDir;
    QPushButton* btnBrowseCalibrationDir;
    QAction* mnuExit;
    QAction* mnuCalibrationDue = nullptr;
    bool unloaded_ = false;
};
