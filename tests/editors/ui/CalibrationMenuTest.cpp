// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration data menu driven as a user drives it: the real window
// offscreen over a temporary calibration data directory, lists clicked with
// the mouse, the "Add" menu's entries triggered, message boxes and the
// open-file dialog answered by script, and the editor that opens handled by
// a step that runs once it is up.

#include <unistd.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editors/ui/cFileDialog.h"
#include "editors/ui/frmCalDataInput.h"
#include "editors/ui/frmCalibrationMain.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "platform/ui/Text.h"
#include "store/CalStore.h"
#include "store/Globals.h"
#include "store/LastFolders.h"
#include "support/Overrides.h"
#include "support/TempDir.h"
#include "support/Tmpfs.h"
#include "support/ui_EditorWindow.h"
#include "support/ui_ScriptedDialogs.h"
#include "support/ui_WhenModal.h"
#include "widgets/Mnemonics.h"

using platform::MessageRequest;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgDefault;
using platform::MsgIcon;
using testsupport::CrLf;
using testsupport::Exists;
using testsupport::ReadBytes;
using testsupport::WhenModal;

namespace {

using Names = std::vector<std::string>;

// Builds the text of a sensor calibration file: six header lines and one frequency row, the lines
// joined by CrLf. Only model and serial vary. The serial list shows the serial from this text and
// not the file's name, so a file SN00003 made with "2702A00003" is expected in the list as
// 2702A00003.
std::string CalFile(const std::string& model, const std::string& serial) {
    return CrLf({"#MODEL_NO : " + model, "#SER_NO   : " + serial, "#CAL_DATE : 20050112",
                 "#CAL_NO   : C-1", "#DUE_DATE : 20060112", "#COMMENT  : test",
                 "*   50.000 MHz :  100.0 %"});
}

// Takes the form as an argument because the editor's buttons are pressed through it too. The
// click's handler runs inside the call, so a dialog it opens is answered before the call returns;
// scripted answers and a WhenModal step must be set up first. A failed ASSERT leaves only this
// helper, not the test that called it.
void ClickButton(QWidget* form, const char* name) {
    auto* button = form->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Fixture for one window over one temporary directory. A test writes its files under cal/, calls
// Open, queues the answers for the dialogs to come, clicks, and then checks the lists, the
// recorded dialogs and the files on disk. The window is declared last, so it is destroyed first,
// while the environment and the directory are still in place.
class CalibrationMenuTest : public testsupport::EditorWindowTest {
protected:
    // The body runs after the environment members are set, so "data" is created at the path
    // XDG_DATA_HOME already names. "desk" holds the kit files that tests import.
    CalibrationMenuTest() {
        tmp_.MakeFolder("desk");
        tmp_.MakeFolder("data");
    }

    // Files written before this call are what the model list shows at the start. Waiting for the
    // exposed window matters because the tests click at positions taken from the laid-out lists.
    // The reference is good only until form_ is reset or Open is called again.
    frmCalibrationMain& Open() {
        form_ = std::make_unique<frmCalibrationMain>();
        form_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        return *form_;
    }

    // findChild matches the object name exactly and gives null when nothing has it. The callers
    // use the result unchecked, so these strings must stay in step with the form's object names.
    QListWidget* Models() const { return form_->findChild<QListWidget*>("LstInstrment"); }
    QListWidget* Serials() const { return form_->findChild<QListWidget*>("lstSerialNumber"); }
    QPushButton* Button(const char* name) const {
        return form_->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Keeps the rows in list order, so comparing the result checks the sorting as well as the
    // contents.
    static Names Texts(const QListWidget* list) {
        Names out;
        for (int i = 0; i < list->count(); ++i) {
            out.push_back(list->item(i)->text().toStdString());
        }
        return out;
    }
    Names ModelTexts() const { return Texts(Models()); }
    Names SerialTexts() const { return Texts(Serials()); }

    // Picks the first row whose whole text matches. With two equal texts the second can't be
    // reached this way; the test with equal serials sets the row itself.
    static void ClickItem(QListWidget* list, const std::string& text) {
        const auto found = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text;
        // A row scrolled out of sight has a rectangle outside the viewport, and a click there
        // would miss it, so the row is brought into view before its rectangle is asked for. The
        // click goes to the viewport because visualItemRect uses viewport coordinates.
        list->scrollToItem(found.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.front()).center());
    }
    void ClickModel(const std::string& model) { ClickItem(Models(), model); }
    void ClickSerial(const std::string& serial) { ClickItem(Serials(), serial); }

    // Finds an entry by object name, "mnu" plus the model: PW20A gives mnuPW20A. Triggering the
    // action doesn't need the menu to be on screen, so most imports skip the Add button. The
    // result is null for a model without an entry.
    QAction* AddEntry(const std::string& model) const {
        return form_->AddMenu()->findChild<QAction*>(QString::fromStdString("mnu" + model));
    }

    // Gives the complete request for a plain notice, so that an equality check covers the title,
    // buttons, icon and default button along with the text.
    static MessageRequest Info(const std::string& text) {
        return {text, kAppTitle, MsgButtons::Ok, MsgIcon::Information, MsgDefault::First};
    }

    // The model serves both as folder name and as the header's model, while file name and serial
    // are independent. That lets a test give two files the same serial or vary the case of the
    // file names.
    void WriteCal(const std::string& model, const std::string& file, const std::string& serial) {
        tmp_.Write("cal/" + model + "/" + file, CalFile(model, serial));
    }
    std::string CalPath(const std::string& rel) const { return tmp_ / ("cal/" + rel); }

    // Lookups of the home folder land in the temporary directory. Both guards are declared before
    // the window, so they outlive it.
    testsupport::ScopedEnv home_{"HOME", tmp_.path()};
    // Deleted files go to a trash of this test's own, in a home on the same
    // volume (a file on another volume goes to that volume's trash).
    testsupport::ScopedEnv dataHome_{"XDG_DATA_HOME", tmp_ / "data"};
    // Empty until Open. A test that plays a second run resets it first, so that the old window is
    // gone before the new one is built.
    std::unique_ptr<frmCalibrationMain> form_;
};

TEST_F(CalibrationMenuTest, WindowTextsAndListingOrder) {
    // Written in the order 3, 1, 2 with mixed case. A plain byte order would give SN00003,
    // Sn00002, sn00001; the 1, 2, 3 expected further down comes out only when case is ignored.
    WriteCal("pw20a", "SN00003", "2702A00003");
    WriteCal("pw20a", "sn00001", "2702A00001");
    WriteCal("pw20a", "Sn00002", "2702A00002");
    WriteCal("AT50H", "SN00009", "3301A00009");
    WriteCal("KT500A", "SN00005", "KIT00005");
    tmp_.MakeFolder("cal/AT50G");           // empty: not listed
    WriteCal("AT50G.old", "SN1", "X");      // dotted: not listed
    WriteCal("XY99Z", "SN00007", "HAND7");  // made by hand
    frmCalibrationMain& form = Open();

    EXPECT_EQ(form.windowTitle().toStdString(), "Calibration Data Menu - Norvale Vantrel");
    EXPECT_EQ(WithoutMnemonic(form.findChild<QLabel*>("Label1")->text()).toStdString(),
              "Current  Modules Lists");
    EXPECT_EQ(WithoutMnemonic(Button("btnAdd")->text()), "Add");
    EXPECT_EQ(WithoutMnemonic(Button("btnEdit")->text()), "Edit");
    EXPECT_EQ(WithoutMnemonic(Button("btnDelete")->text()), "Delete");
    EXPECT_EQ(WithoutMnemonic(Button("btnReturn")->text()), "Return to Main");

    // The folder pw20a appears as PW20A, and a model without an entry in the Add menu, XY99Z, is
    // listed like the others. Nothing is chosen at the start, so the model text and the serial
    // list are empty.
    EXPECT_EQ(ModelTexts(), (Names{"AT50H", "KT500A", "PW20A", "XY99Z"}));
    EXPECT_EQ(form.ModelText(), "");
    EXPECT_TRUE(SerialTexts().empty());

    // The lower-case folder's files, in the folder's listing order.
    ClickModel("PW20A");
    EXPECT_EQ(SerialTexts(), (Names{"2702A00001", "2702A00002", "2702A00003"}));
    EXPECT_EQ(WithoutMnemonic(Button("btnEdit")->text()), "Edit");
    ClickModel("KT500A");
    EXPECT_EQ(SerialTexts(), Names{"KIT00005"});
    // The caption follows the chosen model: "Update" for a kit, whose data is replaced by
    // importing a file, and "Edit" for the others. The next model shows that it also changes back.
    EXPECT_EQ(WithoutMnemonic(Button("btnEdit")->text()), "Update");
    ClickModel("XY99Z");
    EXPECT_EQ(SerialTexts(), Names{"HAND7"});
    EXPECT_EQ(WithoutMnemonic(Button("btnEdit")->text()), "Edit");
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(CalibrationMenuTest, ClickingTheChosenModelAgainListsItsFilesAgain) {
    WriteCal("PW20A", "SN00001", "2702A00001");
    WriteCal("AT50H", "SN00009", "3301A00009");
    Open();
    ClickModel("PW20A");
    ClickSerial("2702A00001");
    // A file written behind the list's back, as an editor does when the
    // serial number is changed.
    WriteCal("PW20A", "SN00002", "2702A00002");
    // The clicked row is already the current one, so no change of row takes place. The files must
    // be read again all the same, and the earlier choice of a serial is dropped.
    ClickModel("PW20A");
    EXPECT_EQ(SerialTexts(), (Names{"2702A00001", "2702A00002"}));
    EXPECT_EQ(form_->SerialText(), "");
    EXPECT_EQ(WithoutMnemonic(Button("btnEdit")->text()), "Edit");
}

TEST_F(CalibrationMenuTest, AddPopsUpTheMenuWithItsElevenEntries) {
    frmCalibrationMain& form = Open();
    QMenu* menu = form.AddMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "mnuAdd");
    EXPECT_EQ(menu->title(), "Add");
    EXPECT_FALSE(menu->isVisible());
    QPushButton* add = Button("btnAdd");
    // The pointer is placed before the click because the menu's corner is compared with the
    // pointer's position afterwards.
    const QPoint pointer = add->mapToGlobal(add->rect().center());
    QCursor::setPos(pointer);
    ClickButton(&form, "btnAdd");
    EXPECT_TRUE(menu->isVisible());
    // At the pointer, not at the button or the window.
    EXPECT_EQ(menu->geometry().topLeft(), pointer);
    Names texts;
    Names names;
    for (QAction* a : menu->actions()) {
        texts.push_back(a->text().toStdString());
        names.push_back(a->objectName().toStdString());
    }
    // Compared as whole lists, so a missing, extra or moved entry fails. The object names below
    // must remain "mnu" plus the text, since AddEntry builds them that way.
    EXPECT_EQ(texts, (Names{"KT500A", "KT500B", "CS300A", "CS300C", "RS400A", "PW10D", "PW20A",
                            "PW30A", "PW10A", "AT50G", "AT50H"}));
    EXPECT_EQ(names,
              (Names{"mnuKT500A", "mnuKT500B", "mnuCS300A", "mnuCS300C", "mnuRS400A", "mnuPW10D",
                     "mnuPW20A", "mnuPW30A", "mnuPW10A", "mnuAT50G", "mnuAT50H"}));
    menu->hide();
}

TEST_F(CalibrationMenuTest, EditAndDeleteNeedASelection) {
    WriteCal("PW20A", "SN00001", "2702A00001");
    Open();
    // Queued before the click, as the box is answered while the click is being handled. The first
    // round has no model chosen, the second has a model but no serial; both must give the same
    // notice.
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    ClickButton(form_.get(), "btnEdit");
    ClickModel("PW20A");
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    ClickButton(form_.get(), "btnDelete");
    // Comparing the whole record also shows that Delete never got as far as its question.
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<MessageRequest>{Info("No calibration data is selected."),
                                           Info("No calibration data is selected.")}));
    EXPECT_TRUE(Exists(CalPath("PW20A/SN00001")));
}

TEST_F(CalibrationMenuTest, EditOpensTheSelectedFileFromTheListingShown) {
    WriteCal("PW20A", "SN00001", "2702A00001");
    WriteCal("PW20A", "SN00002", "2702A00002");
    WriteCal("AT50H", "SN00009", "3301A00009");
    Open();
    ClickModel("PW20A");
    // The second of two files is chosen, so that an editor opened on the first row would show
    // another serial and fail.
    ClickSerial("2702A00002");
    // Something else lists another model in between; Edit still opens the
    // file the user selected.
    ListSerialFiles(CalPath("AT50H"));
    std::string serialShown;
    // Runs while the click on Edit is still in progress. The serial is copied out here, while the
    // editor is up, and Cancel must be pressed or the modal editor would stay open and the click
    // would not return.
    WhenModal editor([&](QWidget* w) {
        serialShown = w->findChild<QLineEdit*>("txtSerial")->text().toStdString();
        ClickButton(w, "btnCancel");
    });
    ClickButton(form_.get(), "btnEdit");
    EXPECT_EQ(editor.seen, Names{"frmCalDataInput"});
    EXPECT_EQ(serialShown, "2702A00002");
    EXPECT_TRUE(dialogs_.messages().empty());
    // The menu hands its own listing to the editor and leaves the shared
    // table as the other listing left it.
    ASSERT_EQ(gCalList.size(), 1u);
    // The AT50H folder has one file and PW20A has two, so a table refilled for the editor would
    // already fail the size check before this line.
    EXPECT_EQ(gCalList[0].SerialNumber, "3301A00009");
}

TEST_F(CalibrationMenuTest, UnknownModelsOpenNothing) {
    WriteCal("XY99Z", "SN00007", "HAND7");
    const std::string before = ReadBytes(CalPath("XY99Z/SN00007"));
    Open();
    // Closes whatever opens, so an unexpected editor shows up as a failed check on the names seen
    // and doesn't leave the test waiting in a modal loop.
    WhenModal anything([](QWidget* w) { w->close(); });
    ClickModel("XY99Z");
    ASSERT_EQ(Serials()->count(), 1);
    ClickSerial("HAND7");
    ClickButton(form_.get(), "btnEdit");
    // Gives an opening that was only queued the chance to happen before the checks.
    QApplication::processEvents();
    EXPECT_TRUE(anything.seen.empty());
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(ReadBytes(CalPath("XY99Z/SN00007")), before);
}

TEST_F(CalibrationMenuTest, NewPowerSensorDataMakesTheFolderAndListsTheSerial) {
    WriteCal("AT50H", "SN00009", "3301A00009");
    Open();
    // Without this the later check on the folder would prove nothing, because the folder might
    // have been there from the start.
    ASSERT_FALSE(Exists(CalPath("PW20A")));
    bool folderMade = false;
    WhenModal editor([&](QWidget* w) {
        // Noted while the editor is up: the folder has to exist before anything is saved, not as a
        // result of saving.
        folderMade = Exists(CalPath("PW20A"));
        auto* serial = w->findChild<QLineEdit*>("txtSerial");
        // Typed keys are inserted into the text already in the field, so it is emptied first.
        serial->clear();
        QTest::keyClicks(serial, "2702A12345");
        ClickButton(w, "btnOk");
    });
    ClickButton(form_.get(), "btnAdd");
    AddEntry("PW20A")->trigger();
    EXPECT_FALSE(form_->AddMenu()->isVisible());
    EXPECT_EQ(editor.seen, Names{"frmCalDataInput"});
    EXPECT_TRUE(folderMade);
    // The file name comes from the serial typed in: 2702A12345 is stored as SN12345, "SN" and the
    // last five characters.
    EXPECT_TRUE(Exists(CalPath("PW20A/SN12345")));
    EXPECT_EQ(ModelTexts(), (Names{"AT50H", "PW20A"}));
    // After a save the lists are rebuilt with the new model chosen and its serials shown, although
    // no model had been clicked.
    EXPECT_EQ(form_->ModelText(), "PW20A");
    EXPECT_EQ(SerialTexts(), Names{"2702A12345"});
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(CalibrationMenuTest, NewDataCancelledLeavesTheEmptyFolderOut) {
    WriteCal("PW20A", "SN00001", "2702A00001");
    Open();
    ClickModel("PW20A");
    WhenModal editor([](QWidget* w) { ClickButton(w, "btnCancel"); });
    AddEntry("AT50G")->trigger();
    EXPECT_EQ(editor.seen, Names{"frmCalDataInput"});
    // The folder is made before the editor opens and stays after Cancel. Being empty it isn't
    // listed, and the PW20A choice made earlier is gone because the lists start afresh.
    EXPECT_TRUE(Exists(CalPath("AT50G")));
    EXPECT_EQ(ModelTexts(), Names{"PW20A"});
    EXPECT_EQ(form_->ModelText(), "");
    EXPECT_TRUE(SerialTexts().empty());
}

TEST_F(CalibrationMenuTest, DeleteAsksAndNoKeepsTheFile) {
    WriteCal("PW20A", "SN00001", "2702A00001");
    Open();
    ClickModel("PW20A");
    ClickSerial("2702A00001");
    dialogs_.AnswerMessage(MsgAnswer::No);
    ClickButton(form_.get(), "btnDelete");
    // The second button is the default, so the answer that deletes nothing is the one preset. The
    // question names both the model and the serial.
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<MessageRequest>{{"Are you sure you want to delete PW20A(2702A00001)?",
                                            kAppTitle, MsgButtons::YesNo, MsgIcon::Exclamation,
                                            MsgDefault::Second}}));
    EXPECT_TRUE(Exists(CalPath("PW20A/SN00001")));
    EXPECT_EQ(SerialTexts(), Names{"2702A00001"});
}

TEST_F(CalibrationMenuTest, DeletingTheOnlyFileRemovesTheModelAndSelectsTheFirst) {
    WriteCal("AT50H", "SN00009", "3301A00009");
    WriteCal("PW10A", "SN00001", "1101A00001");
    WriteCal("PW20A", "SN00002", "2702A00002");
    Open();
    // The model in the middle is chosen on purpose: after its removal the first one, AT50H, must
    // be selected, and not the neighbour PW20A that moves into its row.
    ClickModel("PW10A");
    ClickSerial("1101A00001");
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    ClickButton(form_.get(), "btnDelete");
    EXPECT_EQ(dialogs_.messageTexts(), Names{"Are you sure you want to delete PW10A(1101A00001)?"});
    EXPECT_FALSE(Exists(CalPath("PW10A/SN00001")));
    EXPECT_EQ(ModelTexts(), (Names{"AT50H", "PW20A"}));
    EXPECT_EQ(form_->ModelText(), "AT50H");
    EXPECT_EQ(SerialTexts(), Names{"3301A00009"});
}

TEST_F(CalibrationMenuTest, DeleteRemovesTheSelectedOfTwoEqualSerials) {
    WriteCal("PW20A", "SN00001", "SAME");
    WriteCal("PW20A", "SN00002", "SAME");
    Open();
    ClickModel("PW20A");
    ASSERT_EQ(SerialTexts(), (Names{"SAME", "SAME"}));
    // ClickItem would find the first "SAME", so the row is set directly. Row 1 is SN00002, and
    // only a delete that goes by row, not by serial text, removes the right file.
    Serials()->setCurrentRow(1);
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    ClickButton(form_.get(), "btnDelete");
    EXPECT_TRUE(Exists(CalPath("PW20A/SN00001")));
    EXPECT_FALSE(Exists(CalPath("PW20A/SN00002")));
}

TEST_F(CalibrationMenuTest, RefusedDeleteShowsTheMessageAndLeavesTheLists) {
    WriteCal("PW20A", "SN00001", "2702A00001");
    WriteCal("PW20A", "SN00002", "2702A00002");
    Open();
    ClickModel("PW20A");
    ClickSerial("2702A00002");
    // The file went away behind the window's back: the move is refused.
    QFile::remove(QString::fromStdString(CalPath("PW20A/SN00002")));
    // Two answers, used in order: Yes to the question, then Ok to the notice that the delete
    // failed.
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    ClickButton(form_.get(), "btnDelete");
    ASSERT_EQ(dialogs_.messages().size(), 2u);
    EXPECT_EQ(dialogs_.messages()[1], Info("Can't delete cal data"));
    // After a refusal the lists are not read again: the serial of the vanished file is still shown
    // and still selected.
    EXPECT_EQ(SerialTexts(), (Names{"2702A00001", "2702A00002"}));
    EXPECT_EQ(form_->SerialText(), "2702A00002");
    EXPECT_EQ(form_->ModelText(), "PW20A");
}

// A file named Trash where the trash folder belongs: nothing is deleted, the
// user is told, and the file stays listed where it was.
TEST_F(CalibrationMenuTest, DeleteWithoutATrashShowsTheMessageAndKeepsTheFile) {
    WriteCal("PW20A", "SN00001", "2702A00001");
    // Taken beforehand, so the check at the end covers the contents and not just the file's
    // existence.
    const std::string before = ReadBytes(CalPath("PW20A/SN00001"));
    // XDG_DATA_HOME points to data, so the trash folder would be data/Trash. An ordinary file of
    // that name keeps the folder from being made.
    tmp_.Write("data/Trash", "not a folder");
    Open();
    ClickModel("PW20A");
    ClickSerial("2702A00001");
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    ClickButton(form_.get(), "btnDelete");
    ASSERT_EQ(dialogs_.messages().size(), 2u);
    EXPECT_EQ(dialogs_.messages()[1], Info("Can't delete cal data"));
    EXPECT_EQ(ReadBytes(CalPath("PW20A/SN00001")), before);
    EXPECT_EQ(SerialTexts(), (Names{"2702A00001"}));
}

// The calibration folder on a volume that is full, for real: the trash of
// that volume cannot take the file's description, so the file is not moved
// at all; the user is told and the file stays listed.
TEST_F(CalibrationMenuTest, DeleteOnAFullVolumeShowsTheMessageAndKeepsTheFile) {
    // Mounted before the calibration file is written; a mount made later would hide the file
    // beneath it.
    const testsupport::TinyTmpfs fs(tmp_ / "cal", "64k");
    // Mounting isn't possible on every machine, so the test is skipped with the reason and not
    // failed.
    if (!fs.mounted()) {
        GTEST_SKIP() << fs.error();
    }
    WriteCal("PW20A", "SN00001", "2702A00001");
    const std::string before = ReadBytes(CalPath("PW20A/SN00001"));
    // The volume is filled only after the calibration file is on it, as there would be no room for
    // that file otherwise.
    ASSERT_TRUE(fs.Fill("filler"));
    Open();
    ClickModel("PW20A");
    ClickSerial("2702A00001");
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    ClickButton(form_.get(), "btnDelete");
    ASSERT_EQ(dialogs_.messages().size(), 2u);
    EXPECT_EQ(dialogs_.messages()[1], Info("Can't delete cal data"));
    EXPECT_EQ(ReadBytes(CalPath("PW20A/SN00001")), before);
    EXPECT_EQ(SerialTexts(), (Names{"2702A00001"}));
    // A volume apart from the home's has its trash at its own top, named after the user id: id
    // 1000 gives cal/.Trash-1000. Both subfolders must be empty, so neither a moved file nor a
    // half-written description is left behind.
    const std::string trash = CalPath(".Trash-" + std::to_string(::getuid()));
    EXPECT_TRUE(testsupport::AllNames(trash + "/files").empty());
    EXPECT_TRUE(testsupport::AllNames(trash + "/info").empty());
}

TEST_F(CalibrationMenuTest, KitImportCopiesByteForByteReplacingWithoutAsking) {
    // Chosen to show up any handling as text: mixed line ends, a tab, and a byte that isn't valid
    // UTF-8. The serial is on the second line, and its leading spaces are dropped for the list but
    // kept in the copy.
    const std::string kit = "QX KT500A\r\n  2702A12345\r\n15MAR2001\r\nraw,\tdata\n\xb5\r\n";
    tmp_.Write("desk/kit.dat", kit);
    // Lands under the same name as the import, SN12345, but has no second line to hold a serial.
    // With no other serial to name, it is replaced without a question.
    tmp_.Write("cal/KT500A/SN12345", "old file");
    Open();
    dialogs_.AnswerOpenFile(tmp_ / "desk/kit.dat");
    AddEntry("KT500A")->trigger();
    ASSERT_EQ(dialogs_.fileRequests().size(), 1u);
    const platform::OpenFileRequest& asked = dialogs_.fileRequests()[0];
    EXPECT_EQ(asked.title, "Choice KT500A Calibration Data File from Folder");
    EXPECT_EQ(asked.filters, (std::vector<std::pair<std::string, std::string>>{
                                 {"Calibration Data(*.dat)", "*.dat"}, {"All files(*.*)", "*.*"}}));
    EXPECT_EQ(asked.filterIndex, 1);
    // The expected start folder is worked out by the same class, so the check holds whether or not
    // the temporary home has a desktop folder.
    cFileDialog desktop;  // the desktop, or the home folder when there is none
    desktop.SetInitialDirToSpecialFolder(0);
    EXPECT_EQ(asked.initialDir, desktop.InitialDir());
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(ReadBytes(CalPath("KT500A/SN12345")), kit);
    EXPECT_EQ(form_->ModelText(), "KT500A");
    EXPECT_EQ(WithoutMnemonic(Button("btnEdit")->text()), "Update");
    EXPECT_EQ(SerialTexts(), Names{"2702A12345"});
}

TEST_F(CalibrationMenuTest, KitImportStartsInTheFolderOfTheLastKitFileAlsoInTheNextRun) {
    tmp_.Write("usb/a/kit.dat", "QX KT500A\r\n  2702A12345\r\n15MAR2001\r\n");
    tmp_.Write("usb/b/kit.dat", "QX KT500B\r\n  2702B12345\r\n15MAR2001\r\n");
    cFileDialog desktop;
    desktop.SetInitialDirToSpecialFolder(0);
    Open();
    dialogs_.AnswerOpenFile(tmp_ / "usb/a/kit.dat");
    AddEntry("KT500A")->trigger();
    dialogs_.AnswerOpenFile("");  // cancelled: the folder stays
    AddEntry("KT500B")->trigger();
    dialogs_.AnswerOpenFile(tmp_ / "usb/b/kit.dat");
    AddEntry("KT500B")->trigger();
    // The window goes first and the remembered folders after it, so the folder offered next can
    // only come from what was stored for a later run.
    form_.reset();
    ForgetLastFoldersForTests();  // the program started again
    Open();
    dialogs_.AnswerOpenFile("");
    AddEntry("KT500A")->trigger();
    std::vector<std::string> started;
    for (const platform::OpenFileRequest& r : dialogs_.fileRequests()) {
        started.push_back(r.initialDir);
    }
    // Four requests: the first has no remembered folder and starts at the desktop; the second
    // follows the import from usb/a; the third still has usb/a because the cancel changed nothing;
    // the fourth, after the restart, has usb/b. That last folder was set by a KT500B import and is
    // offered to KT500A, so both kits share it.
    EXPECT_EQ(started, (std::vector<std::string>{desktop.InitialDir(), tmp_ / "usb/a",
                                                 tmp_ / "usb/a", tmp_ / "usb/b"}));
    // An unused answer would mean that a dialog the script counted on never appeared.
    EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(CalibrationMenuTest, KitImportOverAnotherKitsFileAsksNamingBoth) {
    // ZZ12345 and KT-A12345 differ but end in the same five digits, so both belong in SN12345.
    // That clash is what brings up the question.
    const std::string other = "QX KT500A\r\nZZ12345\r\n01JAN2004\r\n";
    const std::string kit = "QX KT500A\r\nKT-A12345\r\n15MAR2001\r\n";
    tmp_.Write("cal/KT500A/SN12345", other);
    tmp_.Write("desk/kit.dat", kit);
    const MessageRequest asked{"The file " + CalPath("KT500A/SN12345") +
                                   " holds the calibration data of the serial number "
                                   "ZZ12345.\r\nReplace it with the data of the serial number "
                                   "KT-A12345?",
                               kAppTitle, MsgButtons::YesNo, MsgIcon::Exclamation,
                               MsgDefault::Second};
    Open();
    dialogs_.AnswerOpenFile(tmp_ / "desk/kit.dat");
    dialogs_.AnswerMessage(MsgAnswer::No);
    AddEntry("KT500A")->trigger();
    // After No the old bytes stay, and the list shows the old serial, because that is what the
    // file still holds.
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{asked});
    EXPECT_EQ(ReadBytes(CalPath("KT500A/SN12345")), other);
    EXPECT_EQ(SerialTexts(), Names{"ZZ12345"});

    // Drops the requests recorded so far, so the next comparison sees only the second round.
    dialogs_.Clear();
    dialogs_.AnswerOpenFile(tmp_ / "desk/kit.dat");
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    ClickSerial("ZZ12345");
    // The same question must come by this route as by the Add menu. After Yes the file name is
    // unchanged but its listed serial becomes KT-A12345.
    ClickButton(form_.get(), "btnEdit");  // "Update"
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{asked});
    EXPECT_EQ(ReadBytes(CalPath("KT500A/SN12345")), kit);
    EXPECT_EQ(SerialTexts(), Names{"KT-A12345"});

    // The same kit again: its own file is updated without asking.
    const std::string newer = "QX KT500A\r\nKT-A12345\r\n15MAR2002\r\n";
    tmp_.Write("desk/kit.dat", newer);
    dialogs_.Clear();
    dialogs_.AnswerOpenFile(tmp_ / "desk/kit.dat");
    ClickSerial("KT-A12345");
    ClickButton(form_.get(), "btnEdit");
    // Only the date line differs from the file in place. The serials are equal, so there is
    // nothing to ask.
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(ReadBytes(CalPath("KT500A/SN12345")), newer);
}

TEST_F(CalibrationMenuTest, UpdateOnTheOtherKitAsksWithItsCaptionAndCancelCopiesNothing) {
    tmp_.Write("cal/KT500B/SN00001", "QX KT500B\r\nB0001\r\n01JAN2004\r\n");
    tmp_.Write("desk/kit.dat", "QX KT500B\r\nB0002\r\n01JAN2005\r\n");
    Open();
    ClickModel("KT500B");
    ClickSerial("B0001");
    ASSERT_EQ(WithoutMnemonic(Button("btnEdit")->text()), "Update");
    dialogs_.AnswerOpenFile("");
    ClickButton(form_.get(), "btnEdit");
    ASSERT_EQ(dialogs_.fileRequests().size(), 1u);
    EXPECT_EQ(dialogs_.fileRequests()[0].title, "Choice KT500B Calibration Data File from Folder");
    // Still one file: B0002 would have been stored beside SN00001 as a second one had the copy
    // gone ahead.
    EXPECT_EQ(platform::ListFolder(CalPath("KT500B")).size(), 1u);
    EXPECT_EQ(form_->ModelText(), "KT500B");
    EXPECT_EQ(SerialTexts(), Names{"B0001"});
    EXPECT_TRUE(dialogs_.messages().empty());

    // Cancelled on a new kit: the folder is made but stays empty and unlisted.
    dialogs_.AnswerOpenFile("");
    AddEntry("KT500A")->trigger();
    EXPECT_TRUE(Exists(CalPath("KT500A")));
    EXPECT_TRUE(platform::ListFolder(CalPath("KT500A")).empty());
    // Here the lists are rebuilt, and the empty KT500A folder is passed over just like an empty
    // sensor folder.
    EXPECT_EQ(ModelTexts(), Names{"KT500B"});
}

TEST_F(CalibrationMenuTest, HostileSerialInAKitFileIsRefused) {
    tmp_.Write("desk/kit.dat", "QX KT500A\r\n../../../evil\r\n01JAN2005\r\n");
    Open();
    dialogs_.AnswerOpenFile(tmp_ / "desk/kit.dat");
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    AddEntry("KT500A")->trigger();
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    const MessageRequest& shown = dialogs_.messages()[0];
    // Looks for the serial and the key words only, leaving the rest of the wording free; the title
    // and buttons are checked separately.
    EXPECT_NE(shown.text.find("../../../evil"), std::string::npos) << shown.text;
    EXPECT_NE(shown.text.find("not imported"), std::string::npos) << shown.text;
    EXPECT_EQ(shown.title, kAppTitle);
    EXPECT_EQ(shown.buttons, MsgButtons::Ok);
    // The serial would become part of the file name, so it has to be turned down before anything
    // is copied. The folder itself may have been made by then, but it must hold nothing.
    EXPECT_TRUE(platform::ListFolder(CalPath("KT500A")).empty());
    EXPECT_FALSE(Exists(tmp_ / "evil"));
    EXPECT_FALSE(Exists(CalPath("evil")));
}

TEST_F(CalibrationMenuTest, ReturnClosesTheWindow) {
    Open();
    ClickButton(form_.get(), "btnReturn");
    EXPECT_FALSE(form_->isVisible());
    // Closing only hides the window; form_ still owns it, so its result can be read afterwards.
    EXPECT_EQ(form_->result(), QDialog::Rejected);
}

}  // namespace
