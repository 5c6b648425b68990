// SPDX-License-Identifier: GPL-3.0-or-later
// The station list driven as a user drives it: the real window offscreen over
// a temporary station data directory, the input dialog and the station
// editor answered as they open, message boxes answered by script.

#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "StationUi.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "shell/WorkAreas.h"
#include "shell/frmMain.h"
#include "station/ui/frmStationMain.h"
#include "station/ui/frmStationModelList.h"
#include "support/FakeClock.h"
#include "support/Overrides.h"
#include "support/ui_ScriptedDialogs.h"
#include "widgets/Mnemonics.h"
#include "widgets/frmInput.h"

using platform::MessageRequest;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgDefault;
using platform::MsgIcon;
using stationtest::Click;
using stationtest::ClickEntry;
using stationtest::Find;
using stationtest::Info;
using stationtest::ModalSteps;
using stationtest::Names;
using stationtest::Texts;
using testsupport::CrLf;
using testsupport::Exists;
using testsupport::ReadBytes;

namespace {

// Drives the station list form through its buttons and compares three results: the entries shown,
// the message boxes asked for, and the files and folders left on disk. A test fills the station
// folder, opens the form, queues its answers and then clicks. The order matters because a modal
// window runs inside the click that opens it, so an answer queued afterwards would come too late.
// Real windows are answered by queued steps, message boxes by queued answers, and both keep a
// record for the checks. Folder contents are compared in the order the platform listing gives.
Names FolderNames(const std::string& folder) {
    Names names;
    for (const platform::DirEntry& e : platform::ListFolder(folder)) {
        names.push_back(e.name);
    }
    return names;
}

class StationListTest : public stationtest::StationFixture {
protected:
    // Station folders a test needs go in place before this call, since the list is read right
    // after it. The exposure check is an EXPECT because gtest's ASSERT macros need a function
    // returning void, and this one returns the form.
    frmStationMain& Open() {
        form_ = std::make_unique<frmStationMain>();
        form_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        return *form_;
    }
    QListWidget* List() const { return Find<QListWidget>(form_.get(), "lstStation"); }
    // Queues one Ok for each message box the coming clicks should raise.
    void Ok(int n = 1) {
        for (int i = 0; i < n; ++i) {
            dialogs_.AnswerMessage(MsgAnswer::Ok);
        }
    }

    // Presses Add and types `name` into the input dialog (set as one text,
    // so control characters arrive as they are), then Ok.
    void Add(const QString& name) {
        // `name` is captured by value because the step is stored and run later, from the timer of
        // ModalSteps, while the click below is still waiting for the dialog to close.
        steps_.Then([this, name](QWidget* w) {
            auto* input = qobject_cast<frmInput*>(w);
            ASSERT_NE(input, nullptr);
            inputTitle_ = input->windowTitle().toStdString();
            inputPrompt_ = WithoutMnemonic(input->lblCaption->text()).toStdString();
            // isHidden() reports the unit box's own state, so the result does not depend on
            // whether its parents are on screen.
            unitHidden_ = input->cmbUnit->isHidden();
            // Has to be read before the setText below, which would make the box non-empty whatever
            // the dialog started with.
            inputStartedEmpty_ = input->txtText->text().isEmpty();
            input->txtText->setText(name);
            QTest::mouseClick(input->btnOk, Qt::LeftButton);
        });
        Click(form_.get(), "btnAdd");
    }

    testsupport::ScriptedDialogs dialogs_;
    ModalSteps steps_;
    // Declared after dialogs_ and steps_, so it is destroyed before them, and before the temporary
    // folders and globals of the base fixture: the form never outlives what it works on.
    std::unique_ptr<frmStationMain> form_;
    std::string inputTitle_;
    std::string inputPrompt_;
    bool unitHidden_ = false;
    bool inputStartedEmpty_ = false;
};

TEST_F(StationListTest, ControlsAndCaption) {
    tmp_.MakeFolder("st/LINE1");
    frmStationMain& f = Open();
    EXPECT_EQ(f.windowTitle().toStdString(), "Station Data Edit - Norvale Vantrel");
    EXPECT_EQ(WithoutMnemonic(Find<QLabel>(&f, "Label1")->text()), "Station Name");
    EXPECT_EQ(WithoutMnemonic(Find<QPushButton>(&f, "btnAdd")->text()), "Add");
    EXPECT_EQ(WithoutMnemonic(Find<QPushButton>(&f, "btnEdit")->text()), "Edit");
    EXPECT_EQ(WithoutMnemonic(Find<QPushButton>(&f, "btnDelete")->text()), "Delete");
    EXPECT_EQ(WithoutMnemonic(Find<QPushButton>(&f, "btnReturn")->text()), "Return to Main");
}

TEST_F(StationListTest, EmptyDirectoryShowsThePlaceholderDisabled) {
    tmp_.Write("st/INDEX", "old\r\n");
    // Neither the INDEX file nor a folder with a dot in its name counts as a station, so the list
    // is empty despite two entries on disk.
    tmp_.MakeFolder("st/has.dot");
    frmStationMain& f = Open();
    EXPECT_EQ(Texts(List()), Names{"No Stations"});
    EXPECT_FALSE(List()->isEnabled());
    // One answer for each click: both buttons still respond while the list is disabled, and each
    // raises its own note.
    Ok(2);
    Click(&f, "btnEdit");
    Click(&f, "btnDelete");
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{Info("No station is selected."),
                                                                Info("No stations is selected.")}));
    // Return with the placeholder writes an empty index.
    Click(&f, "btnReturn");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ReadBytes(St("INDEX")), "");
    // Together with the check above: the old line is gone, but the file itself remains.
    EXPECT_TRUE(Exists(St("INDEX")));
}

TEST_F(StationListTest, StationsInListingOrderAndReturnWritesTheIndex) {
    // Made out of order and in mixed case to pin the sorting. Byte order would give LINE1, Line3,
    // line2; folding the case gives LINE1, line2, Line3.
    for (const char* name : {"line2", "LINE1", "Line3"}) {
        tmp_.MakeFolder(std::string("st/") + name);
    }
    // An empty index beside three folders shows that the list comes from the folders and not from
    // the index.
    tmp_.Write("st/INDEX", "");
    frmStationMain& f = Open();
    EXPECT_EQ(Texts(List()), (Names{"LINE1", "line2", "Line3"}));
    EXPECT_TRUE(List()->isEnabled());
    Click(&f, "btnReturn");
    EXPECT_EQ(ReadBytes(St("INDEX")), CrLf({"LINE1", "line2", "Line3"}));
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(StationListTest, AddThroughTheInputDialog) {
    frmStationMain& f = Open();
    Add(" LINE 1");
    EXPECT_EQ(inputTitle_, "Add Station directory");
    EXPECT_EQ(inputPrompt_, "Input station name");
    EXPECT_TRUE(unitHidden_);
    EXPECT_TRUE(inputStartedEmpty_);
    // Created as typed, the leading blank kept; the placeholder is gone.
    EXPECT_TRUE(platform::IsFolder(St(" LINE 1")));
    EXPECT_EQ(Texts(List()), Names{" LINE 1"});
    EXPECT_TRUE(List()->isEnabled());

    // One Ok each for the blank name, the empty name and the duplicate. Blanks alone count as no
    // input, although a leading blank before other text is kept.
    Ok(3);
    Add("   ");
    Add("");
    Add(" LINE 1");
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<MessageRequest>{Info("Station name is no input."),
                                           Info("Station name is no input."),
                                           Info("This station name was already exist.")}));
    EXPECT_EQ(FolderNames(St("")), Names{" LINE 1"});
    // The close box of the input dialog is no entry.
    steps_.Then([](QWidget* w) { w->close(); });
    Ok();
    Click(&f, "btnAdd");
    // The three earlier notes are still recorded, so the newest is taken from the end.
    EXPECT_EQ(dialogs_.messageTexts().back(), "Station name is no input.");
    // Five presses of Add queued five steps; none left over and no unexpected window means each
    // press opened exactly one dialog.
    EXPECT_TRUE(steps_.AllUsed());
    EXPECT_TRUE(steps_.unexpected.empty());
}

TEST_F(StationListTest, NoStationsIsADuplicateWhileThePlaceholderShows) {
    Open();
    Ok();
    Add("No Stations");
    EXPECT_EQ(dialogs_.messages(),
              std::vector<MessageRequest>{Info("This station name was already exist.")});
    // The station folder is empty here, so the refusal comes from the placeholder entry in the
    // list and not from a folder on disk.
    EXPECT_FALSE(Exists(St("No Stations")));
}

// Beside real stations "No Stations" is a name like any other: it is made,
// opened and written to the index.
TEST_F(StationListTest, NoStationsBesideRealStationsIsAStation) {
    tmp_.MakeFolder("st/LINE1");
    frmStationMain& f = Open();
    Add("No Stations");
    EXPECT_EQ(Texts(List()), (Names{"LINE1", "No Stations"}));
    std::string station;
    steps_.Then([&](QWidget* w) {
        // Copied before the close, while the editor is sure to exist; the check runs after the
        // click has returned.
        station = qobject_cast<frmStationModelList*>(w)->stStationName;
        w->close();
    });
    ClickEntry(List(), "No Stations");
    Click(&f, "btnEdit");
    EXPECT_EQ(station, "No Stations");
    Click(&f, "btnReturn");
    EXPECT_EQ(ReadBytes(St("INDEX")), CrLf({"LINE1", "No Stations"}));
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(StationListTest, HostileNamesAreRefusedAndCreateNothing) {
    tmp_.MakeFolder("st/LINE1");
    tmp_.Write("st/INDEX", "LINE1\r\n");
    Open();
    // A snapshot of the folder above "st", where a name such as "../escape" would land; the
    // station folder is checked separately.
    const Names before = FolderNames(tmp_.path());
    // The names fall into groups: path separators and dot names that lead out of the folder, INDEX
    // in any case, which would clash with the index file, characters a Windows share rejects, and
    // a dotted name, which the list would not show.
    for (const QString& name :
         {QStringLiteral("../escape"), QStringLiteral("a/b"), QStringLiteral(".."),
          QStringLiteral("."), QStringLiteral("INDEX"), QStringLiteral("index"),
          QStringLiteral("Index"), QStringLiteral("tab\there"), QStringLiteral("c:x"),
          QStringLiteral("a\\b"), QStringLiteral("what?"), QStringLiteral("LINE.2"),
          QStringLiteral("/abs"),
          // A Windows share drops blanks at the end: the index file there.
          QStringLiteral("INDEX "), QStringLiteral("index  ")}) {
        // Starts the record afresh, so each name must produce exactly one message.
        dialogs_.Clear();
        Ok();
        Add(name);
        EXPECT_EQ(dialogs_.messages(),
                  std::vector<MessageRequest>{Info("Can't make a new station")})
            << name.toStdString();
    }
    EXPECT_EQ(FolderNames(St("")), (Names{"INDEX", "LINE1"}));
    EXPECT_EQ(FolderNames(tmp_.path()), before);
    EXPECT_EQ(ReadBytes(St("INDEX")), "LINE1\r\n");
    EXPECT_FALSE(Exists("/abs"));
    EXPECT_EQ(Texts(List()), Names{"LINE1"});
}

TEST_F(StationListTest, DeleteAsksThenMovesTheStationToTheTrash) {
    tmp_.Write("st/LINE1/PW20A", "record");
    tmp_.MakeFolder("st/LINE2");
    frmStationMain& f = Open();
    ClickEntry(List(), "LINE1");
    dialogs_.AnswerMessage(MsgAnswer::Cancel);
    Click(&f, "btnDelete");
    // The second button of OkCancel is Cancel, so the default choice keeps the data.
    const MessageRequest question{"Are you sure you want to delete \"LINE1\" station data?",
                                  "Norvale Vantrel", MsgButtons::OkCancel, MsgIcon::Exclamation,
                                  MsgDefault::Second};
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{question});
    EXPECT_TRUE(Exists(St("LINE1/PW20A")));

    dialogs_.AnswerMessage(MsgAnswer::Ok);
    // LINE1 is still selected after the cancelled attempt, so no new click on the list is needed.
    Click(&f, "btnDelete");
    EXPECT_FALSE(Exists(St("LINE1")));
    // The fixture points XDG_DATA_HOME at "data", which puts the trash there; the record inside
    // shows that the folder moved with its contents.
    EXPECT_EQ(ReadBytes(tmp_ / "data/Trash/files/LINE1/PW20A"), "record");
    EXPECT_EQ(Texts(List()), Names{"LINE2"});
    EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(StationListTest, EditOpensTheStationsInstruments) {
    tmp_.MakeFolder("st/LINE1");
    // A second station, picked below, tells "opens the selected one" from "opens the first one".
    tmp_.MakeFolder("st/LINE2");
    frmStationMain& f = Open();
    std::string caption;
    std::string station;
    steps_.Then([&](QWidget* w) {
        auto* editor = qobject_cast<frmStationModelList*>(w);
        ASSERT_NE(editor, nullptr);
        caption = editor->windowTitle().toStdString();
        station = editor->stStationName;
        w->close();
    });
    ClickEntry(List(), "LINE2");
    Click(&f, "btnEdit");
    EXPECT_EQ(station, "LINE2");
    EXPECT_EQ(caption, "LINE2 - Station Data Edit - Norvale Vantrel");
    EXPECT_TRUE(steps_.AllUsed());
    // Closing the editor by its close box writes no index.
    EXPECT_FALSE(Exists(St("LINE2/INDEX")));
}

TEST_F(StationListTest, AFailedIndexWriteIsReportedWithTheReason) {
    tmp_.MakeFolder("st/LINE1");
    tmp_.MakeFolder("st/INDEX");  // a folder where the index goes
    frmStationMain& f = Open();
    Ok();
    Click(&f, "btnReturn");
    // ASSERT, because the next line takes element 0.
    ASSERT_EQ(dialogs_.messages().size(), 1U);
    const MessageRequest& m = dialogs_.messages()[0];
    // rfind with position 0 can match only at the start, so this is a prefix test; the reason
    // after the line break is left open.
    EXPECT_EQ(m.text.rfind("The station index file could not be written.\r\n", 0), 0U) << m.text;
    // The fixed first line spells "index" in small letters, so this match must lie in the reason.
    EXPECT_NE(m.text.find("INDEX"), std::string::npos);
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_EQ(m.title, "Norvale Vantrel");
}

// Someone who may write into the shared station folder made its index a link
// to a file of the user's home: Return writes nothing through it and says so.
TEST_F(StationListTest, AnIndexPlantedAsALinkIsNotWrittenThrough) {
    tmp_.MakeFolder("st/LINE1");
    // The link's target exists with known content, so a write through the link would show as
    // changed bytes.
    tmp_.Write("home/.profile", "export PATH=/usr/bin\n");
    ASSERT_EQ(::symlink((tmp_ / "home/.profile").c_str(), St("INDEX").c_str()), 0);
    frmStationMain& f = Open();
    Ok();
    Click(&f, "btnReturn");
    ASSERT_EQ(dialogs_.messages().size(), 1U);
    EXPECT_EQ(dialogs_.messages()[0].text, "The station index file could not be written.\r\n" +
                                               St("INDEX") + " is a link, so it was not replaced.");
    EXPECT_EQ(ReadBytes(tmp_ / "home/.profile"), "export PATH=/usr/bin\n");
}

// Start of the main window with "Station Data" chosen opens the station list.
TEST_F(StationListTest, StartOfTheMainWindowOpensTheStationList) {
    tmp_.MakeFolder("config");
    const testsupport::ScopedSettingsFolder settings(tmp_ / "config");
    tmp_.MakeFolder("st/LINE1");
    // Holds one list per opening, so a second opening would fail the comparison below.
    std::vector<Names> listed;
    steps_.Then([&](QWidget* w) {
        listed.push_back(Texts(Find<QListWidget>(w, "lstStation")));
        Click(w, "btnReturn");
    });
    {
        // The inner block destroys the main window before the checks run and while the settings
        // folder is still in force.
        frmMain window;
        window.show();
        Find<QLineEdit>(&window, "txtStationDir")->setText(QString::fromStdString(St("")));
        Find<QLineEdit>(&window, "txtCalibrationDir")->setText(QString::fromStdString(Cal("")));
        auto* option = Find<QRadioButton>(&window, "Option1");
        // A radio button reacts to clicks on its indicator and text, and the centre of a wide one
        // can miss both; 8 pixels from the left edge at half height aims at the indicator.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        ASSERT_TRUE(option->isChecked());
        // Returns once the queued step has pressed btnReturn in the station list, so the index is
        // written by then.
        Click(&window, "btnStart");
        window.close();
    }
    EXPECT_EQ(steps_.seen, Names{"frmStationMain"});
    EXPECT_EQ(listed, std::vector<Names>{Names{"LINE1"}});
    EXPECT_EQ(ReadBytes(St("INDEX")), CrLf({"LINE1"}));
    EXPECT_TRUE(dialogs_.messages().empty());
}

}  // namespace
