// SPDX-License-Identifier: GPL-3.0-or-later
// The main window reads folders the way Linux users type them.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "platform/SystemInfo.h"
#include "shell/WorkAreas.h"
#include "shell/frmMain.h"
#include "store/Globals.h"
#include "support/FakeClock.h"
#include "support/Overrides.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"
#include "support/ui_ScriptedDialogs.h"
#include "support/ui_WorkAreas.h"

using platform::MsgAnswer;
using testsupport::CrLf;
using testsupport::Exists;
using testsupport::ReadBytes;

namespace {

// The home folder inside a temporary folder, and the program started from
// another folder, for the length of one test.
class MainWindowPaths : public ::testing::Test {
protected:
    // All members are built before this body runs, so home_ and settings_ already name folders
    // that are only created here. current_ has to wait for its folder, and StartUp comes last,
    // once HOME, the settings folder and the current folder are all in place.
    MainWindowPaths() {
        dir_.MakeFolder("home");
        dir_.MakeFolder("started-here");
        dir_.MakeFolder("config");
        current_.emplace(dir_ / "started-here");
        EXPECT_TRUE(current_->ok());
        window_.StartUp();
    }

    QLineEdit* Box(const char* name) {
        return window_.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Goes through real key events on the box, so the old text has to be selected and deleted
    // first or the new text would be added to it.
    static void Type(QLineEdit* box, const std::string& text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QString::fromStdString(text));
    }
    // Answers are queued before the click because the message boxes come up while the click is
    // still being handled. An answer left over fails the test, so the list also states how many
    // messages are expected.
    void Start(const std::string& station, const std::string& cal,
               std::initializer_list<MsgAnswer> answers = {}) {
        Type(Box("txtStationDir"), station);
        Type(Box("txtCalibrationDir"), cal);
        for (MsgAnswer a : answers) {
            dialogs_.AnswerMessage(a);
        }
        QTest::mouseClick(window_.findChild<QPushButton*>("btnStart"), Qt::LeftButton);
        EXPECT_TRUE(dialogs_.AllAnswersUsed());
    }
    std::string Shown(const char* name) { return Box(name)->text().toStdString(); }
    std::string Home(const std::string& name) const { return dir_ / ("home/" + name); }

    testsupport::TempDir dir_;
    testsupport::ScopedEnv home_{"HOME", dir_ / "home"};
    std::optional<testsupport::ScopedCurrentFolder> current_;  // once the folder is made
    testsupport::ScopedSettingsFolder settings_{dir_ / "config"};
    testsupport::ScopedOSVersion os_{true, {"6.1.0", "Linux"}};
    testsupport::ScopedDataFolders folders_;
    testsupport::ScriptedDialogs dialogs_;
    testsupport::FakeClock clock_{36000.0, 0.25};
    // Declared before workAreas_, whose openers append to it through the captured this.
    std::vector<std::string> opened_;
    testsupport::ScopedWorkAreaOpeners workAreas_{
        [this](QWidget*) { opened_.push_back("station list"); },
        [this](QWidget*) { opened_.push_back("calibration menu"); }};
    frmMain window_;  // last: destroyed first
};

TEST_F(MainWindowPaths, TildeIsTheHomeFolder) {
    window_.findChild<QRadioButton*>("Option2")->setChecked(true);
    // "~" exists already (no question); "~/calfactors" is asked for and made there.
    Start("~", "~/calfactors", {MsgAnswer::Ok});
    // The one message is the question about "~/calfactors"; "~" alone resolves to the home folder
    // made by the fixture.
    EXPECT_EQ(dialogs_.messageTexts().size(), 1u);
    EXPECT_TRUE(Exists(Home("calfactors")));
    // A "~" taken literally would have been created in the current folder, which is why the
    // fixture starts elsewhere than home.
    EXPECT_FALSE(Exists(dir_ / "started-here/~"));
    EXPECT_EQ(gStationDir, dir_ / "home");
    EXPECT_EQ(gCalibrationDir, Home("calfactors"));
    EXPECT_EQ(Shown("txtStationDir"), dir_ / "home");
    EXPECT_EQ(Shown("txtCalibrationDir"), Home("calfactors"));
    EXPECT_EQ(opened_, std::vector<std::string>{"calibration menu"});
}

TEST_F(MainWindowPaths, RelativeFoldersAreInTheHomeFolderAndStoredAbsolute) {
    // The three answers go to the question about "relst", the question about "rel/cal", and the
    // error message that reports the failed creation.
    Start("relst", "rel/cal", {MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok});
    // "rel" does not exist and only one level is made: the second folder fails.
    EXPECT_TRUE(Exists(Home("relst")));
    EXPECT_FALSE(Exists(dir_ / "started-here/relst"));
    EXPECT_EQ(dialogs_.messageTexts().back(), "Cannot make folder!\r\nThe parent folder of " +
                                                  Home("rel/cal") + " does not exist.");
    dialogs_.Clear();

    // "relst" was created by the first Start, so this time only "relcal" needs an answer.
    Start("relst", "relcal", {MsgAnswer::Ok});
    EXPECT_TRUE(Exists(Home("relcal")));
    EXPECT_EQ(gStationDir, Home("relst"));
    EXPECT_EQ(gCalibrationDir, Home("relcal"));

    // The settings file keeps what the boxes show: the absolute folders.
    window_.close();
    // Read only after close(), because closing the window is what writes the settings file.
    const std::string ini = ReadBytes(dir_ / "config/vantrel.ini");
    EXPECT_NE(ini.find(CrLf({"Dir=" + Home("relcal")})), std::string::npos) << ini;
    EXPECT_NE(ini.find(CrLf({"Dir=" + Home("relst")})), std::string::npos) << ini;
}

// A blank text is not joined to the home folder: three blanks stay three blanks in the box, count
// as not set, and no folder with a blank name appears under home.
TEST_F(MainWindowPaths, AbsoluteFoldersAndBlankTextsAreLeftAsTyped) {
    dir_.MakeFolder("st");
    Start(dir_ / "st", "   ", {MsgAnswer::Ok});
    EXPECT_EQ(dialogs_.messageTexts(),
              std::vector<std::string>{"Calibration data directory does not set."});
    EXPECT_EQ(Shown("txtStationDir"), dir_ / "st");
    EXPECT_EQ(Shown("txtCalibrationDir"), "   ");
    EXPECT_FALSE(Exists(Home("   ")));
}

}  // namespace
