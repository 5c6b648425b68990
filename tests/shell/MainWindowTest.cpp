// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "shell/WorkAreas.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "store/Globals.h"
#include "store/Settings.h"
#include "support/FakeClock.h"
#include "support/FileFaults.h"
#include "support/Overrides.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"
#include "support/ui_ScriptedDialogs.h"
#include "support/ui_WorkAreas.h"
#include "widgets/Mnemonics.h"

using platform::MessageRequest;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgDefault;
using platform::MsgIcon;
using testsupport::CrLf;
using testsupport::Exists;
using testsupport::ReadBytes;

namespace {

const std::string kTitle = "Norvale Vantrel";

// A notice with a single Ok button; whole requests are compared, so the title, icon and default
// button are checked along with the text.
MessageRequest Info(const std::string& text) {
    return {text, kTitle, MsgButtons::Ok, MsgIcon::Information, MsgDefault::First};
}
// The default is the second button, Cancel, so confirming without choosing does not create a
// folder.
MessageRequest Question(const std::string& text) {
    return {text, kTitle, MsgButtons::OkCancel, MsgIcon::Information, MsgDefault::Second};
}
const MessageRequest kNoStationDir = Info("Station directory does not set.");
const MessageRequest kNoCalibrationDir = Info("Calibration data directory does not set.");
const MessageRequest kCreateStationDir = Question(
    "Input station folder does not exist.\r\nIf you want to create new folder, then press Ok "
    "button.");
const MessageRequest kCreateCalibrationDir = Question(
    "Select calibration data folder is not exist.\r\nIf you want to create new folder, then press "
    "Ok button.");
// The folder's parent is missing: the reason follows on the second line.
MessageRequest CannotMakeFolder(const std::string& folder) {
    return {"Cannot make folder!\r\nThe parent folder of " + folder + " does not exist.", kTitle,
            MsgButtons::Ok, MsgIcon::Critical, MsgDefault::First};
}

// Builds the complete settings file, so tests can both seed it and compare the saved bytes
// exactly. The calibration folder comes first here, the reverse of the argument order of Start.
std::string IniText(const std::string& cal, const std::string& station) {
    return CrLf({";", ";  Vantrel    Ini file", ";", "[Vantrel]", "SysRevision=A.02.61", "",
                 "[Calfactors]", "Dir=" + cal, "", "[Stations]", "Dir=" + station});
}

// Runs a real main window against a temporary settings folder, with scripted answers for its
// dialogs and recorders in place of the two work areas. Tests drive it through its widgets, then
// check the globals, the messages shown, the folders on disk and the saved file.
class MainWindowTest : public ::testing::Test {
protected:
    // The window is built by now but not started: each test writes its settings file first, if it
    // wants one, and then calls StartUp.
    MainWindowTest() { dir_.MakeFolder("config"); }

    std::string IniPath() const { return dir_ / "config/vantrel.ini"; }

    // Starts a main window over a settings file naming these folders.
    frmMain& StartWith(const std::string& cal, const std::string& station) {
        dir_.Write("config/vantrel.ini", IniText(cal, station));
        window_.StartUp();
        // Messages and openings recorded during start-up are dropped, so a test sees only what its
        // own actions cause.
        dialogs_.Clear();
        opened_.clear();
        return window_;
    }

    template <typename T>
    T* Find(const char* name) {
        T* w = window_.findChild<T*>(QString::fromLatin1(name));
        // EXPECT does not end the test: a missing widget is reported by name here, and the null
        // pointer is still returned to the caller.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* StationBox() { return Find<QLineEdit>("txtStationDir"); }
    QLineEdit* CalibrationBox() { return Find<QLineEdit>("txtCalibrationDir"); }

    static void Type(QLineEdit* box, const std::string& text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QString::fromStdString(text));
    }
    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    // Clicks the option button on its indicator (its right part may be empty).
    void Choose(const char* option) {
        QRadioButton* button = Find<QRadioButton>(option);
        // Clicks 8 pixels from the left edge at half the height, which is where the indicator sits
        // in a left-to-right layout.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    // Types both folders, answers the questions in order and presses Start.
    void Start(const std::string& station, const std::string& cal,
               std::initializer_list<MsgAnswer> answers = {}) {
        Type(StationBox(), station);
        Type(CalibrationBox(), cal);
        for (MsgAnswer a : answers) {
            // Queued before the click, since the questions are asked while the click is being
            // handled.
            dialogs_.AnswerMessage(a);
        }
        Click("btnStart");
        // Catches a question that was expected but never asked; the tests compare messages() to
        // catch wrong or additional ones.
        EXPECT_TRUE(dialogs_.AllAnswersUsed());
    }

    // Gives only the names, in the order of opening; the owner widget is kept in opened_ for the
    // test that checks it.
    std::vector<std::string> Opened() const {
        std::vector<std::string> names;
        for (const auto& o : opened_) {
            names.push_back(o.first);
        }
        return names;
    }

    // Members are built from top to bottom and destroyed in reverse. dir_ comes first because
    // settings_ takes its path from it, and the overrides come before window_ so that they outlive
    // it.
    testsupport::TempDir dir_;
    testsupport::ScopedSettingsFolder settings_{dir_ / "config"};
    testsupport::ScopedOSVersion os_{true, {"6.1.0", "Linux"}};
    // The starting values match no folder used in the tests, so a global that start-up failed to
    // set would show up in a comparison.
    testsupport::ScopedDataFolders folders_{"untouched cal", "untouched station"};
    testsupport::ScriptedDialogs dialogs_;
    testsupport::FakeClock clock_{36000.0, 0.25};
    std::vector<std::pair<std::string, QWidget*>> opened_;
    testsupport::ScopedWorkAreaOpeners workAreas_{
        [this](QWidget* owner) {
            opened_.push_back({"station list", owner});
        },
        [this](QWidget* owner) {
            opened_.push_back({"calibration menu", owner});
        }};
    frmMain window_;  // last: destroyed first
};

TEST_F(MainWindowTest, StartUpFillsCaptionSystemLineAndFolders) {
    dir_.Write("config/vantrel.ini", IniText("/data/cal", "/data/st"));
    window_.StartUp();

    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(window_.windowTitle(), "Norvale Vantrel - A.02.61");
    QLabel* line = Find<QLabel>("lblVersionString");
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), "now worked on 6.1.0(Linux)");
    EXPECT_EQ(CalibrationBox()->text(), "/data/cal");
    EXPECT_EQ(StationBox()->text(), "/data/st");
    EXPECT_EQ(gCalibrationDir, "/data/cal");
    EXPECT_EQ(gStationDir, "/data/st");

    // The splash stood for one second of the clock and is gone again.
    EXPECT_GE(clock_.elapsed(), 1.0);
    // The upper bound catches a splash that waits longer than intended; the time is read from the
    // fake clock, not from the real one.
    EXPECT_LT(clock_.elapsed(), 2.0);
    // A splash object may still be among the top-level widgets, but it must not be visible.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<frmSplash*>(w) != nullptr && w->isVisible());
    }
    EXPECT_TRUE(dialogs_.messages().empty());
}

// The fixture makes the config folder but no vantrel.ini, so both the boxes and the globals have
// to come from the default functions.
TEST_F(MainWindowTest, StartUpWithoutSettingsFileShowsDefaults) {
    window_.StartUp();
    EXPECT_EQ(CalibrationBox()->text().toStdString(), DefaultCalibrationDir());
    EXPECT_EQ(StationBox()->text().toStdString(), DefaultStationDir());
    EXPECT_EQ(gCalibrationDir, DefaultCalibrationDir());
    EXPECT_EQ(gStationDir, DefaultStationDir());
}

TEST_F(MainWindowTest, FailedSystemQueryShowsFail) {
    // Laid over the fixture's os_ for this test only, and set before StartUp, which fills the
    // system line.
    const testsupport::ScopedOSVersion failing(false, {});
    window_.StartUp();
    // "now worked on " is 14 characters and "FAIL" is 4, so the first 18 are compared and whatever
    // follows is left open.
    EXPECT_EQ(Find<QLabel>("lblVersionString")->text().left(18), "now worked on FAIL");
}

TEST_F(MainWindowTest, ControlsCarryTheirNamesAndTexts) {
    StartWith("/c", "/s");
    const std::pair<const char*, const char*> labels[] = {
        {"Label1", "Main Menu"},
        {"Label2", "Input the name of the directory below."},
        {"Label4", "station data directory"},
        {"Label5", "Calibration data directory"},
    };
    for (const auto& [name, text] : labels) {
        // The mnemonic marker is removed before comparing, so a shortcut letter can change without
        // breaking this test.
        EXPECT_EQ(WithoutMnemonic(Find<QLabel>(name)->text()), text) << name;
    }
    const std::pair<const char*, const char*> buttons[] = {
        {"btnStart", "Start"},
        {"btnExit", "Exit"},
        {"btnBrowseStationDir", "Browse"},
        {"btnBrowseCalibrationDir", "Browse"},
    };
    for (const auto& [name, text] : buttons) {
        EXPECT_EQ(WithoutMnemonic(Find<QPushButton>(name)->text()), text) << name;
    }
    QRadioButton* station = Find<QRadioButton>("Option1");
    QRadioButton* calibration = Find<QRadioButton>("Option2");
    EXPECT_EQ(WithoutMnemonic(station->text()), "Station Data");
    EXPECT_EQ(WithoutMnemonic(calibration->text()), "Calibration Data");
    // Neither option is chosen at start-up, so pressing Start straight away is a real case;
    // StartOpensTheChosenWorkAreaOverTheMainWindow covers it.
    EXPECT_FALSE(station->isChecked());
    EXPECT_FALSE(calibration->isChecked());
    // Choosing the second option after the first must clear the first, which shows that the two
    // buttons exclude each other.
    Choose("Option1");
    Choose("Option2");
    EXPECT_FALSE(station->isChecked());
    EXPECT_TRUE(calibration->isChecked());

    QAction* exit = Find<QAction>("mnuExit");
    EXPECT_EQ(WithoutMnemonic(exit->text()), "Exit");
    // Exit is an action directly on the menu bar, not an entry inside a menu.
    EXPECT_TRUE(window_.menuBar()->actions().contains(exit));
}

TEST_F(MainWindowTest, SplashShowsRevisionAndRefusesItsCloseBox) {
    frmSplash splash;
    splash.show();
    EXPECT_EQ(splash.windowTitle(), "Norvale Vantrel - A.02.61");
    EXPECT_EQ(splash.findChild<QLabel*>("lblRevision")->text(), "Rev.A.02.61");
    EXPECT_EQ(splash.findChild<QLabel*>("Label1")->text(), "Norvale Vantrel");
    EXPECT_NE(splash.findChild<QLabel*>("Picture1"), nullptr);
    EXPECT_NE(splash.findChild<QLabel*>("Label2"), nullptr);
    // close() returns false when the widget refuses the close event; only Unload takes the splash
    // off the screen.
    EXPECT_FALSE(splash.close());
    EXPECT_TRUE(splash.isVisible());
    splash.Unload();
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(MainWindowTest, BrowseReplacesTheBoxUnlessCancelled) {
    StartWith("/c", "/s");
    // Answers are used in the order queued, two for each Browse button: a picked folder, then an
    // empty string that stands for Cancel.
    dialogs_.AnswerFolder("/picked/stations");
    dialogs_.AnswerFolder("");
    // The length is given because the text contains a NUL: 11 characters of path, 2 blanks, the
    // NUL and 4 of "junk" make 18. The box must show only the 11, so the text is cut at the NUL
    // and the blanks before it are dropped.
    dialogs_.AnswerFolder(std::string("/picked/cal  \0junk", 18));
    dialogs_.AnswerFolder("");
    Click("btnBrowseStationDir");
    EXPECT_EQ(StationBox()->text(), "/picked/stations");
    Click("btnBrowseStationDir");
    EXPECT_EQ(StationBox()->text(), "/picked/stations");
    Click("btnBrowseCalibrationDir");
    EXPECT_EQ(CalibrationBox()->text(), "/picked/cal");
    Click("btnBrowseCalibrationDir");
    EXPECT_EQ(CalibrationBox()->text(), "/picked/cal");
    EXPECT_EQ(
        dialogs_.folderPrompts(),
        (std::vector<std::string>{
            "Browse for station data directory.", "Browse for station data directory.",
            "Browse for calibration data directory.", "Browse for calibration data directory."}));
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(gStationDir, "/s");  // only Start publishes
}

TEST_F(MainWindowTest, StartOpensTheChosenWorkAreaOverTheMainWindow) {
    dir_.MakeFolder("st");
    dir_.MakeFolder("cal");
    StartWith("/c", "/s");

    // The globals are updated even though no work area opens, since the folder checks do not
    // depend on the option chosen.
    Start(dir_ / "st", dir_ / "cal");  // neither chosen: checks, opens nothing
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(gStationDir, dir_ / "st");
    EXPECT_EQ(gCalibrationDir, dir_ / "cal");

    Choose("Option1");
    Start(dir_ / "st", dir_ / "cal");
    Choose("Option2");
    Start(dir_ / "st", dir_ / "cal");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"station list", "calibration menu"}));
    for (const auto& o : opened_) {
        // The work area receives the main window itself as its owner.
        EXPECT_EQ(o.second, &window_);
    }
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(MainWindowTest, EmptyStationFolderStopsStart) {
    StartWith("/c", "/s");
    Choose("Option2");
    // Both boxes are empty but one answer is enough: the station folder is checked first and its
    // failure ends Start.
    Start("", "", {MsgAnswer::Ok});
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{kNoStationDir}));
    EXPECT_EQ(gStationDir, "/s");
    EXPECT_EQ(gCalibrationDir, "/c");
    EXPECT_TRUE(opened_.empty());
}

// The two folders are published one after the other, not together. A good station folder therefore
// reaches gStationDir even when the calibration folder then stops Start.
TEST_F(MainWindowTest, EmptyCalibrationFolderStopsAfterTheStationFolderIsSet) {
    dir_.MakeFolder("st");
    StartWith("/c", "/s");
    Choose("Option2");
    Start(dir_ / "st", "", {MsgAnswer::Ok});
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{kNoCalibrationDir}));
    EXPECT_EQ(gStationDir, dir_ / "st");
    EXPECT_EQ(gCalibrationDir, "/c");
    EXPECT_TRUE(opened_.empty());
}

TEST_F(MainWindowTest, CancelOnTheStationQuestionLeavesTheCalibrationFolderUnchecked) {
    StartWith("/c", "/s");
    Choose("Option2");
    // The calibration folder is missing too, yet nobody asks about it.
    Start(dir_ / "st", dir_ / "cal", {MsgAnswer::Cancel});
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{kCreateStationDir}));
    EXPECT_FALSE(Exists(dir_ / "st"));
    EXPECT_FALSE(Exists(dir_ / "cal"));
    EXPECT_EQ(gStationDir, "/s");
    EXPECT_EQ(gCalibrationDir, "/c");
    EXPECT_TRUE(opened_.empty());
}

// Cancelling the second question does not undo the first: the new station folder stays on disk and
// in gStationDir, while gCalibrationDir keeps its old value.
TEST_F(MainWindowTest, CancelOnTheCalibrationQuestionOpensNothing) {
    StartWith("/c", "/s");
    Choose("Option2");
    Start(dir_ / "st", dir_ / "cal", {MsgAnswer::Ok, MsgAnswer::Cancel});
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<MessageRequest>{kCreateStationDir, kCreateCalibrationDir}));
    EXPECT_TRUE(Exists(dir_ / "st"));
    EXPECT_FALSE(Exists(dir_ / "cal"));
    EXPECT_EQ(gStationDir, dir_ / "st");
    EXPECT_EQ(gCalibrationDir, "/c");
    EXPECT_TRUE(opened_.empty());
}

TEST_F(MainWindowTest, OkOnBothQuestionsCreatesBothFoldersAndOpens) {
    StartWith("/c", "/s");
    Choose("Option1");
    Start(dir_ / "st", dir_ / "cal", {MsgAnswer::Ok, MsgAnswer::Ok});
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<MessageRequest>{kCreateStationDir, kCreateCalibrationDir}));
    EXPECT_TRUE(testsupport::Exists(dir_ / "st"));
    EXPECT_TRUE(testsupport::Exists(dir_ / "cal"));
    EXPECT_EQ(gStationDir, dir_ / "st");
    EXPECT_EQ(gCalibrationDir, dir_ / "cal");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"station list"}));
}

TEST_F(MainWindowTest, FolderThatCannotBeMadeStopsStart) {
    dir_.MakeFolder("st");
    StartWith("/c", "/s");
    Choose("Option1");
    // The parent is missing: only one level is ever created.
    Start(dir_ / "no/such/st", dir_ / "cal", {MsgAnswer::Ok, MsgAnswer::Ok});
    // The first Ok accepts the question and the second closes the error message. Start then stops,
    // so the missing calibration folder is not asked about.
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{
                                       kCreateStationDir, CannotMakeFolder(dir_ / "no/such/st")}));
    // Not even the topmost missing folder may be left behind by the failed attempt.
    EXPECT_FALSE(Exists(dir_ / "no"));
    EXPECT_EQ(gStationDir, "/s");
    EXPECT_TRUE(opened_.empty());

    // Without this the messages of the first half would be part of the comparison below.
    dialogs_.Clear();
    Choose("Option2");
    Start(dir_ / "st", dir_ / "no/cal", {MsgAnswer::Ok, MsgAnswer::Ok});
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{
                                       kCreateCalibrationDir, CannotMakeFolder(dir_ / "no/cal")}));
    // "st" exists, so it is accepted without a question and published before the calibration
    // folder fails.
    EXPECT_EQ(gStationDir, dir_ / "st");
    EXPECT_EQ(gCalibrationDir, "/c");
    EXPECT_TRUE(opened_.empty());
}

TEST_F(MainWindowTest, FoldersAreTestedAsTypedAndStoredTrimmed) {
    dir_.MakeFolder("st");
    dir_.MakeFolder("cal");
    StartWith("/c", "/s");
    // "st" exists, but "st  " as typed does not: it is asked for and created.
    Start(dir_ / "st  ", dir_ / "cal", {MsgAnswer::Ok});
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{kCreateStationDir}));
    EXPECT_TRUE(Exists(dir_ / "st  "));
    // The trimmed global names the "st" made above, not the "st  " just created; on Linux trailing
    // blanks are part of a name, so these are two folders.
    EXPECT_EQ(gStationDir, dir_ / "st");
    EXPECT_EQ(gCalibrationDir, dir_ / "cal");
    // The boxes keep what was typed.
    EXPECT_EQ(StationBox()->text().toStdString(), dir_ / "st  ");
}

TEST_F(MainWindowTest, FolderTypedWithATrailingSeparatorIsCreated) {
    StartWith("/c", "/s");
    Start(dir_ / "st/", dir_ / "cal/", {MsgAnswer::Ok, MsgAnswer::Ok});
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<MessageRequest>{kCreateStationDir, kCreateCalibrationDir}));
    EXPECT_TRUE(testsupport::Exists(dir_ / "st"));
    EXPECT_TRUE(testsupport::Exists(dir_ / "cal"));
    // The separator is no obstacle to creating the folder, and it is kept: the global holds "st/"
    // as typed, since only blanks are trimmed.
    EXPECT_EQ(gStationDir, dir_ / "st/");
    EXPECT_EQ(gCalibrationDir, dir_ / "cal/");
}

// Blanks alone name no folder: the stored global would be empty.
TEST_F(MainWindowTest, FolderTextOfBlanksAloneCountsAsNotSet) {
    // A blank name is relative: anything made would land in the current folder.
    const testsupport::ScopedCurrentFolder here(dir_.path());
    ASSERT_TRUE(here.ok());
    dir_.MakeFolder("st");
    StartWith("/c", "/s");
    Choose("Option2");
    // The one answer closes the notice. No question about creating a folder may come up for a text
    // of blanks.
    Start("   ", dir_ / "cal", {MsgAnswer::Ok});
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{kNoStationDir}));
    EXPECT_EQ(gStationDir, "/s");

    dialogs_.Clear();
    Start(dir_ / "st", "  ", {MsgAnswer::Ok});
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{kNoCalibrationDir}));
    EXPECT_EQ(gStationDir, dir_ / "st");
    EXPECT_EQ(gCalibrationDir, "/c");
    EXPECT_TRUE(opened_.empty());
    // Looks for folders named by three and by two blanks, the texts typed above, in the folder
    // made current for this test.
    EXPECT_FALSE(Exists(dir_ / "   "));
    EXPECT_FALSE(Exists(dir_ / "  "));
}

TEST_F(MainWindowTest, EveryWayOutWritesTheFoldersAsTyped) {
    const char* ways[] = {"button", "menu", "close box"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        // Written anew for each way out, because the round before leaves "written elsewhere" in
        // the file.
        dir_.Write("config/vantrel.ini", IniText("/c", "/s"));
        // Each round needs a window of its own, since a closed one does not save again; the
        // fixture's window_ is never started here.
        frmMain window;
        window.StartUp();
        auto* station = window.findChild<QLineEdit*>("txtStationDir");
        auto* cal = window.findChild<QLineEdit*>("txtCalibrationDir");
        // The blanks around the path and the comma in the other one must survive saving. Neither
        // folder exists, yet leaving asks nothing, as the empty message list at the end confirms.
        Type(station, " /typed/st ");
        Type(cal, "/typed/missing,cal");
        if (std::string(way) == "button") {
            QTest::mouseClick(window.findChild<QPushButton*>("btnExit"), Qt::LeftButton);
        } else if (std::string(way) == "menu") {
            window.findChild<QAction*>("mnuExit")->trigger();
        } else {
            window.close();
        }
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(ReadBytes(IniPath()), IniText("/typed/missing,cal", " /typed/st "));
        // Leaving stores the text untrimmed in the globals, unlike Start, which trims it.
        EXPECT_EQ(gStationDir, " /typed/st ");
        EXPECT_EQ(gCalibrationDir, "/typed/missing,cal");
        // The file is written once: a second close request writes nothing.
        dir_.Write("config/vantrel.ini", "written elsewhere");
        // The marker text differs from anything the window would write, so a second save could not
        // go unnoticed.
        window.close();
        EXPECT_EQ(ReadBytes(IniPath()), "written elsewhere");
    }
    EXPECT_TRUE(dialogs_.messages().empty());
}

// Nothing is typed here: the defaults go from start-up through the boxes into a newly created
// file.
TEST_F(MainWindowTest, ExitRightAfterStartUpWritesWhatWasRead) {
    window_.StartUp();  // no settings file: the defaults
    window_.close();
    EXPECT_EQ(ReadBytes(IniPath()), IniText(DefaultCalibrationDir(), DefaultStationDir()));
}

TEST_F(MainWindowTest, SettingsThatCannotBeWrittenAreReportedAndTheWindowCloses) {
    StartWith("/c", "/s");
    const std::string old = ReadBytes(IniPath());
    // Set only after the settings file has been written and read back, so that the fault meets the
    // save made by Exit.
    testsupport::FileFault full(testsupport::FileStep::Write, ENOSPC);
    // Closes the one notice about the failed save; the window must then go on closing.
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    Click("btnExit");
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<MessageRequest>{{"The settings could not be saved.\r\nCannot write " +
                                                IniPath() + ": No space left on device",
                                            kTitle, MsgButtons::Ok, MsgIcon::Exclamation,
                                            MsgDefault::First}}));
    EXPECT_FALSE(window_.isVisible());
    // The failed save must leave the previous file as it was, byte for byte, neither emptied nor
    // half written.
    EXPECT_EQ(ReadBytes(IniPath()), old);
}

}  // namespace
