// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <optional>

#include "common/Dates.h"
#include "common/Text.h"
#include "overview/ui/frmDueOverview.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "platform/ui/Text.h"
#include "shell/WorkAreas.h"
#include "shell/frmSplash.h"
#include "store/FileIOCommon.h"
#include "store/FolderText.h"
#include "store/Globals.h"
#include "store/OSVersion.h"
#include "store/Settings.h"
#include "store/ui/BrowseForFolder.h"
#include "store/ui/Messages.h"
#include "widgets/Contrast.h"
#include "widgets/HelpKey.h"
#include "widgets/Mnemonics.h"

namespace {

// Builds the main window and carries the two folder texts between the settings file, the edit
// boxes and the globals gStationDir and gCalibrationDir. StartUp loads the settings into boxes and
// globals; after that the boxes are what the user edits, and the globals change only when Start,
// the due overview or closing copies the boxes into them. Start passes each folder through
// TakeFolder and CheckFolder before it publishes it, then opens the chosen work area. Each way of
// closing ends in closeEvent, which saves through Unload.
const char* const kCreateHint = "If you want to create new folder, then press Ok button.";

// The object name is set apart from the visible text, so the widget can still be found by name
// when its caption changes. The parent owns the button.
QPushButton* MakeButton(const char* name, const char* text, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel* MakeLabel(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    setWindowTitle(QString::fromLatin1(kAppTitle));

    mnuExit = menuBar()->addAction(QStringLiteral("Exit"));
    mnuExit->setObjectName("mnuExit");
    // The calibration due overview, in a menu of its own beside "Exit".
    QMenu* mnuOverview = menuBar()->addMenu(QStringLiteral("Overview"));
    mnuOverview->setObjectName("mnuOverview");
    mnuCalibrationDue = mnuOverview->addAction(QStringLiteral("Calibration Due..."));
    mnuCalibrationDue->setObjectName("mnuCalibrationDue");

    auto* central = new QWidget(this);
    setCentralWidget(central);

    lblVersionString = MakeLabel("lblVersionString", "", central);
    lblVersionString->setVisible(false);
    lblVersionString->setAlignment(Qt::AlignRight);
    // A quieter line than the rest, still readable on a light or dark palette.
    KeepReadable(lblVersionString, QPalette::WindowText, QPalette::Window,
                 [](const QPalette& p) { return p.color(QPalette::PlaceholderText); });

    Label1 = MakeLabel("Label1", "Main Menu", central);
    QFont heading = Label1->font();
    heading.setPointSizeF(heading.pointSizeF() * 1.6);
    heading.setBold(true);
    Label1->setFont(heading);

    // The work area: two option buttons in one group, neither chosen at first.
    auto* workArea = new QGroupBox(QStringLiteral("Work area"), central);
    Option1 = new QRadioButton(QStringLiteral("Station Data"), workArea);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton(QStringLiteral("Calibration Data"), workArea);
    Option2->setObjectName("Option2");
    auto* options = new QButtonGroup(this);
    options->addButton(Option1);
    options->addButton(Option2);
    auto* workLayout = new QVBoxLayout(workArea);
    workLayout->addWidget(Option1);
    workLayout->addWidget(Option2);

    btnStart = MakeButton("btnStart", "Start", central);
    btnExit = MakeButton("btnExit", "Exit", central);
    btnStart->setDefault(true);
    btnStart->setMinimumWidth(96);
    btnExit->setMinimumWidth(96);
    auto* actions = new QVBoxLayout;
    actions->addStretch();
    actions->addWidget(btnStart);
    actions->addWidget(btnExit);

    auto* top = new QHBoxLayout;
    top->addWidget(workArea, 1);
    top->addSpacing(12);
    top->addLayout(actions);

    // The two folders.
    auto* folders = new QGroupBox(QStringLiteral("Directories"), central);
    Label2 = MakeLabel("Label2", "Input the name of the directory below.", folders);
    Label4 = MakeLabel("Label4", "station data directory", folders);
    txtStationDir = new QLineEdit(folders);
    txtStationDir->setObjectName("txtStationDir");
    txtStationDir->setMinimumWidth(360);
    btnBrowseStationDir = MakeButton("btnBrowseStationDir", "Browse", folders);
    Label5 = MakeLabel("Label5", "Calibration data directory", folders);
    txtCalibrationDir = new QLineEdit(folders);
    txtCalibrationDir->setObjectName("txtCalibrationDir");
    txtCalibrationDir->setMinimumWidth(360);
    btnBrowseCalibrationDir = MakeButton("btnBrowseCalibrationDir", "Browse", folders);
    // A buddy receives the focus when its label's mnemonic key is pressed, since a line edit has
    // no caption to carry one.
    Label4->setBuddy(txtStationDir);
    Label5->setBuddy(txtCalibrationDir);

    auto* grid = new QGridLayout(folders);
    grid->addWidget(Label2, 0, 0, 1, 2);
    grid->setRowMinimumHeight(1, 6);
    grid->addWidget(Label4, 2, 0, 1, 2);
    grid->addWidget(txtStationDir, 3, 0);
    grid->addWidget(btnBrowseStationDir, 3, 1);
    grid->setRowMinimumHeight(4, 6);
    grid->addWidget(Label5, 5, 0, 1, 2);
    grid->addWidget(txtCalibrationDir, 6, 0);
    grid->addWidget(btnBrowseCalibrationDir, 6, 1);
    grid->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(lblVersionString);
    layout->addWidget(Label1);
    layout->addLayout(top);
    layout->addWidget(folders);
    layout->addStretch();

    // Exit closes the window rather than quitting the application, so that closeEvent runs and the
    // settings are saved. The Exit button below does the same.
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    // The overview lists the folders the window shows, read as Start reads
    // them, not those of the last Start; they become the working folders, as
    // with Start, since the editors it opens write into them.
    connect(mnuCalibrationDue, &QAction::triggered, this, [this] {
        // Reads a box without changing it: blanks are trimmed first, and an empty result stays
        // empty instead of being resolved against the home folder. Unlike Start, this neither
        // checks that the folder exists nor offers to create it.
        const auto shown = [](const QLineEdit* box) {
            const std::string typed = TrimBlanks(platform::ToPath(box->text()));
            return typed.empty() ? typed : ResolveFolderText(typed, platform::HomeFolder());
        };
        gCalibrationDir = shown(txtCalibrationDir);
        gStationDir = shown(txtStationDir);
        // The calibration folder comes first here, as in LoadSettings and SaveSettings. Both are
        // plain strings, so swapped arguments would still compile.
        OpenDueOverview(this, gCalibrationDir, gStationDir);
    });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(btnStart, &QPushButton::clicked, this, &frmMain::Start);
    connect(btnBrowseStationDir, &QPushButton::clicked, this, &frmMain::BrowseStationDir);
    connect(btnBrowseCalibrationDir, &QPushButton::clicked, this, &frmMain::BrowseCalibrationDir);

    // These two calls come after the menus, buttons and labels have been made, so they are given
    // the complete window.
    AddHelpKey(this, "Main window");
    AssignMnemonics(this);
    // Only the width has a floor: a size hint of 540 by 420 becomes 600 by 420.
    resize(sizeHint().expandedTo(QSize(600, 0)));
}

// Keeps the main window hidden until the splash is gone and the boxes are filled, so the user
// never sees it half set up. The event processing in between lets the hiding and the splash's
// painting take effect, because the application's normal event loop may not be running yet.
void frmMain::StartUp(frmSplash* shown) {
    hide();
    QApplication::processEvents();
    {
        // Holds a splash only when the caller passed none. It is destroyed at the end of this
        // block, after Unload has closed it; a splash passed in is closed here but stays the
        // caller's to destroy.
        std::optional<frmSplash> own;
        frmSplash* splash = shown;
        if (splash == nullptr) {
            splash = &own.emplace();
            splash->show();
            QApplication::processEvents();
        }
        // For a splash shown earlier, only the rest of the second is waited out; one made just
        // above stands for nearly all of it.
        splash->StandUntil(1.0);
        QApplication::processEvents();
        splash->Unload();
    }

    setWindowTitle(platform::FromFileText(AppCaption()));

    // Comes before gOSVersion and gOSPlatform are read for the label below.
    GetOSVersionText();
    lblVersionString->setVisible(true);
    lblVersionString->setText(
        platform::FromFileText("now worked on " + gOSVersion + "(" + gOSPlatform + ")"));

    std::string calibrationDir;
    std::string stationDir;
    LoadSettings(calibrationDir, stationDir);
    txtCalibrationDir->setText(platform::FromPath(calibrationDir));
    txtStationDir->setText(platform::FromPath(stationDir));
    // The globals take the loaded texts as they are, so they already have values before the first
    // Start. No check for existing folders is made here.
    gCalibrationDir = calibrationDir;
    gStationDir = stationDir;

    if (const QScreen* screen = this->screen()) {
        // Subtracting the window's own centre gives its top left corner. On an available area of
        // 1920 by 1040 the centre is (959, 519); a 600 by 400 window has its centre at (299, 199),
        // so it moves to (660, 320).
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
}

void frmMain::BrowseStationDir() {
    // The dialog is handed the box's present text. An empty answer means it was cancelled, and the
    // box keeps what it had. A chosen folder goes into the box only; the globals wait for Start,
    // the overview or closing.
    const std::string chosen = BrowseForFolder(this, platform::ToPath(txtStationDir->text()),
                                               "Browse for station data directory.");
    if (!chosen.empty()) {
        txtStationDir->setText(platform::FromPath(chosen));
    }
}

void frmMain::BrowseCalibrationDir() {
    const std::string chosen = BrowseForFolder(this, platform::ToPath(txtCalibrationDir->text()),
                                               "Browse for calibration data directory.");
    if (!chosen.empty()) {
        txtCalibrationDir->setText(platform::FromPath(chosen));
    }
}

std::string frmMain::TakeFolder(QLineEdit* box) {
    const std::string typed = platform::ToPath(box->text());
    // The blank text goes back unresolved so that Start can tell that no folder was named and
    // report it.
    if (TrimBlanks(typed).empty()) {
        return typed;
    }
    const std::string folder = ResolveFolderText(typed, platform::HomeFolder());
    // The box is rewritten only when resolving changed the text, because setText moves the cursor
    // and clears the undo history.
    if (folder != typed) {
        box->setText(platform::FromPath(folder));
    }
    return folder;
}

// An existing folder passes without a question. For a missing one the user must agree and the
// creation must succeed; a refusal ends quietly, while a failed creation is reported with its
// reason.
bool frmMain::CheckFolder(const std::string& folder, const std::string& missingMessage) {
    if (FolderExists(folder)) {
        return true;
    }
    if (!messages::AskOkCancel(this, messages::Lines({missingMessage, kCreateHint}),
                               platform::MsgIcon::Information)) {
        return false;
    }
    if (const platform::Result made = platform::MakeFolder(folder); !made) {
        messages::Fail(this, "Cannot make folder!", made);
        return false;
    }
    return true;
}

// Handles the station folder completely before it looks at the calibration folder. If the second
// one is blank, refused or cannot be created, gStationDir already holds the new folder, a station
// folder just created stays on disk, and no work area opens.
void frmMain::Start() {
    // The folders are tested and created as typed; only the globals are trimmed.
    // A text of blanks alone names no folder either: its trimmed global would be
    // empty, and every path the work areas build on it would start at the root.
    const std::string stationDir = TakeFolder(txtStationDir);
    if (TrimBlanks(stationDir).empty()) {
        messages::Inform(this, "Station directory does not set.");
        return;
    }
    if (!CheckFolder(stationDir, "Input station folder does not exist.")) {
        return;
    }
    gStationDir = TrimBlanks(stationDir);

    const std::string calibrationDir = TakeFolder(txtCalibrationDir);
    if (TrimBlanks(calibrationDir).empty()) {
        messages::Inform(this, "Calibration data directory does not set.");
        return;
    }
    if (!CheckFolder(calibrationDir, "Select calibration data folder is not exist.")) {
        return;
    }
    gCalibrationDir = TrimBlanks(calibrationDir);

    // The button group lets at most one option be checked. With neither checked, Start still
    // checks and publishes the folders but opens nothing.
    if (Option1->isChecked()) {
        OpenStationList(this);
    }
    if (Option2->isChecked()) {
        OpenCalibrationMenu(this);
    }
}

void frmMain::Unload() {
    // A window can receive more than one close event, and the settings are to be written once.
    if (unloaded_) {
        return;
    }
    // Set before saving, so a close event that arrives while the warning below is open does not
    // save again. It also means that a failed save is not retried.
    unloaded_ = true;
    // Takes the boxes as they stand, not the folders of the last Start, and neither trims nor
    // resolves them: "~/cal" typed but never started is saved as "~/cal".
    gCalibrationDir = platform::ToPath(txtCalibrationDir->text());
    gStationDir = platform::ToPath(txtStationDir->text());
    const platform::Result saved = SaveSettings(gCalibrationDir, gStationDir);
    if (!saved) {
        messages::Warn(this, "The settings could not be saved.", saved);
    }
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Saving comes first so that a warning still has a visible window as its owner. The close is
    // accepted even if saving failed, so an unwritable settings file cannot keep the program open.
    Unload();
    event->accept();
}
