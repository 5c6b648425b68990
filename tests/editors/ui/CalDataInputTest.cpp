// SPDX-License-Identifier: GPL-3.0-or-later
// The single-table calibration editor driven as a user drives it: the real
// window offscreen on a temporary calibration directory, keys typed into the
// grid and the edit box, the point dialogs answered by script, message boxes
// by ScriptedDialogs, and the written file compared byte for byte.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "common/Dates.h"
#include "editors/PointEntry.h"
#include "editors/ui/TableGrid.h"
#include "editors/ui/frmCalDataInput.h"
#include "editors/ui/frmInputAT50H.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "store/CalStore.h"
#include "store/Globals.h"
#include "support/CaseNames.h"
#include "support/FileFaults.h"
#include "support/GridRows.h"
#include "support/Overrides.h"
#include "support/TempDir.h"
#include "support/ui_EditorWindow.h"
#include "support/ui_Messages.h"
#include "support/ui_ScriptedDialogs.h"
#include "widgets/DateFields.h"
#include "widgets/Mnemonics.h"
#include "widgets/UpDownSpinner.h"
#include "widgets/frmInput.h"

using platform::MessageRequest;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgDefault;
using platform::MsgIcon;
using testsupport::CrLf;
using testsupport::Info;
using testsupport::Question;
using testsupport::ReadBytes;

namespace {

const std::string kPwTail = "    0.0    :     0.0    :    0.0    :     0.0  ";
const std::string kPwRefTail = " (Ref.)    :     0.0    :    0.0    :     0.0  ";

// The dates go in as raw text and are not checked, so a caller can also build headers with an
// empty date, five zeros, or a month 13 such as 20051312.
std::string Header(const std::string& model, const std::string& serial, const std::string& cal,
                   const std::string& calNo, const std::string& due, const std::string& comment) {
    return platform::JoinCrLf(testsupport::HeaderLines(model, serial, cal, calNo, due, comment));
}

// Each row is passed without its line end, which is added here. A caller that packs several lines
// into one string has to cut the last CR LF itself, or a blank line would end up before "!End".
std::string PwBody(std::initializer_list<std::string> rows) {
    std::string out = CrLf({"!", "!", "!        :              : Reflection Coefficient",
                            "!FEQ(MHz): CAL FACTOR(%): Unc.(%)   : Magnitude  : Unc (%)   :   "
                            "Phase(deg)"});
    for (const std::string& r : rows) {
        out += r + "\r\n";
    }
    return out + "!End\r\n";
}

// A power sensor row line: frequency in 8, factor in 5 characters.
std::string PwRow(const std::string& freq, const std::string& factor, bool ref = false) {
    // Pads on the left up to the width w: "50" becomes six blanks and "50" in the frequency field
    // of 8. A text longer than the field is passed through uncut, which moves the rest of the line
    // to the right.
    auto right = [](const std::string& s, size_t w) {
        return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
    };
    return "*" + right(freq, 8) + ":    " + right(factor, 5) + "     :" +
           (ref ? kPwRefTail : kPwTail);
}

// The rows come as complete lines, because setting, frequency and value are already aligned in
// them. The extra "! 50M/1000MHz" line that the AT50H files of these tests carry is not written
// here, so those tests build their body themselves.
std::string AtBody(std::initializer_list<std::string> rows) {
    std::string out = CrLf({"!", "! Setting  /  Freq  /  CalData "});
    for (const std::string& r : rows) {
        out += r + "\r\n";
    }
    return out + "!End\r\n";
}

// The three frequencies leave room below, between and above them, so an added point has to find
// its place. The reference row sits in the middle. Many tests also compare the file on disk with
// this text to prove that nothing was written.
const std::string kPw20aFile =
    Header("PW20A", "2702A12345", "20050112", "C-0815", "20060112", "annual calibration") +
    PwBody({PwRow("0.1", "98.5"), PwRow("50", "100.0", true), PwRow("1000", "97.2")});

// Frequencies are in Hz with an exponent, so 5.00E07 is 50 MHz. Setting 10 appears twice, which
// lets the tests see rows ordered by setting first and by frequency within a setting.
const std::string kAt50gFile =
    Header("AT50G", "3318A00777", "20040301", "J-1", "20050301", "") +
    AtBody({"* 10  :   5.00E07   :  10.0123", "* 10  :   2.00E09   :  10.0456",
            "* 20  :   5.00E07   :  20.1000"});

// The fixture holds one window at a time in form_, and its helpers look up the window's widgets by
// object name whenever they are called. A test therefore has to open a window before it uses
// Child, Grid, Cell, Click or Rows.
class CalDataInputTest : public testsupport::EditorWindowTest {
protected:
    // Points the program at a template folder inside the temporary directory, the same one OpenNew
    // writes its "Temp" files to.
    CalDataInputTest() { templates_.Set({tmp_ / "templates"}); }

    std::string CalFile(const std::string& model, const std::string& name) const {
        return CalPath(model + "/" + name);
    }

    // Opens an existing calibration file, as the menu does: listed, then the
    // editor for its index.
    frmCalDataInput& OpenExisting(const std::string& model, const std::string& bytes,
                                  const std::string& name = "SN12345") {
        // The listing has to come first: index 0 passed to Open means the entry that was just
        // listed.
        ListOne(model, name, bytes);
        return Open(0, model);
    }

    // The template and the model folder must both exist before the window opens. kNewCalData takes
    // the place of a list index and makes the editor start from the template instead of a listed
    // file.
    frmCalDataInput& OpenNew(const std::string& model, const std::string& templ) {
        tmp_.Write("templates/Temp" + model, templ);
        tmp_.MakeFolder("cal/" + model);
        return Open(kNewCalData, model);
    }

    // The new window is created first and then replaces the one in form_, which is destroyed. A
    // reference returned by an earlier call dangles from then on, so tests that open several
    // windows in a row must fetch their pointers and references again each time.
    frmCalDataInput& Open(int index, const std::string& model) {
        form_ = OpenEditor<frmCalDataInput>(index, model);
        return *form_;
    }

    template <class T>
    T* Child(const char* name) const {
        // A missing child is reported by name but does not stop the test, and null is returned.
        // Callers use the result directly, so the name has to be the object name of a widget of
        // exactly this kind.
        T* w = form_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    TableGrid* Grid() const { return form_->Grid(); }
    QLineEdit* Cell() const { return Child<QLineEdit>("txtCell"); }
    void Click(const char* button) const { Child<QPushButton>(button)->click(); }

    // The table rows as "a|b|c" texts.
    std::vector<std::string> Rows() const { return testsupport::GridText(*Grid(), 1); }

    // Row 0 is the heading, so data rows count from 1. The edit is left open on return: the caller
    // decides whether Enter, Escape, an arrow key, a click elsewhere or a button ends it.
    void TypeInGrid(int row, int col, const QString& keys) const {
        Grid()->SetCurrentCell(row, col);
        Grid()->setFocus();
        // The first key goes to the grid and opens the edit box, which then
        // has the focus and takes the rest.
        QTest::keyClicks(Grid(), keys.left(1));
        QTest::keyClicks(Cell(), keys.mid(1));
    }

    std::unique_ptr<frmCalDataInput> form_;
};

// Answers the next modal dialog of type D once it is up.
template <class D>
void WhenDialogOpens(std::function<void(D&)> answer) {
    // A modal dialog blocks the click that opens it, so the answer has to be queued before that
    // click. The timer fires in the dialog's own event loop, when this function has long returned;
    // that is why the answer is captured by copy.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "expected dialog is not open";
            // Closes whatever dialog is up instead. Otherwise its event loop would go on waiting
            // for a user and the test would hang rather than fail.
            if (QWidget* other = QApplication::activeModalWidget()) {
                other->close();
            }
            return;
        }
        answer(*dialog);
    });
}

// What the dialog showed before it was answered. It is filled in while the click on the add button
// is running, so it must outlive that click and is read after it.
struct SeenInput {
    QString title, caption, unit;
    QStringList units;
};

// The presets are recorded before anything is changed. An empty unit leaves the preset unit, but
// the text is set in every case, so an empty text really is an empty entry. The pointer is copied
// into the delayed answer, not what it points to.
void AnswerInput(const QString& text, const QString& unit, SeenInput* seen = nullptr) {
    WhenDialogOpens<frmInput>([=](frmInput& d) {
        if (seen) {
            seen->title = d.windowTitle();
            seen->caption = WithoutMnemonic(d.lblCaption->text());
            seen->unit = d.cmbUnit->currentText();
            for (int i = 0; i < d.cmbUnit->count(); ++i) {
                seen->units << d.cmbUnit->itemText(i);
            }
        }
        d.txtText->setText(text);
        if (!unit.isEmpty()) {
            d.cmbUnit->setCurrentText(unit);
        }
        QTest::mouseClick(d.btnOk, Qt::LeftButton);
    });
}

// AnswerAt fills this with a braced list, so the order of the members matters: the four texts
// first, then the two counts.
struct SeenAt {
    QString title, caption, setting, freq;
    int settings = 0, freqs = 0;
};

// setting/freq empty: leave the preset; button "Ok", "Cancel" or "close".
void AnswerAt(const QString& setting, const QString& freq, const QString& button,
              SeenAt* seen = nullptr) {
    WhenDialogOpens<frmInputAT50H>([=](frmInputAT50H& d) {
        if (seen) {
            *seen = {d.windowTitle(),          d.lblCaption->text(),  d.cmbSetting->currentText(),
                     d.cmbFreq->currentText(), d.cmbSetting->count(), d.cmbFreq->count()};
        }
        if (!setting.isEmpty()) {
            d.cmbSetting->setCurrentText(setting);
        }
        if (!freq.isEmpty()) {
            d.cmbFreq->setCurrentText(freq);
        }
        // A text other than "Ok" or "Cancel" ends up closing the dialog by its window, as the
        // close box does.
        if (button == "Ok") {
            QTest::mouseClick(d.btnOk, Qt::LeftButton);
        } else if (button == "Cancel") {
            QTest::mouseClick(d.btnCancel, Qt::LeftButton);
        } else {
            d.close();
        }
    });
}

// --- opening ----------------------------------------------------------------

TEST_F(CalDataInputTest, OpeningAFileFillsFieldsGridAndTitle) {
    frmCalDataInput& form = OpenExisting("PW20A", kPw20aFile);
    // The title is compared letter by letter, spelling included. It holds the model and the serial
    // number, joined by a dash.
    EXPECT_EQ(form.windowTitle(), "Editing calibraition data (PW20A - 2702A12345)");
    EXPECT_EQ(Child<QLineEdit>("txtModel")->text(), "PW20A");
    EXPECT_TRUE(Child<QLineEdit>("txtModel")->isReadOnly());
    EXPECT_EQ(Child<QLineEdit>("txtSerial")->text(), "2702A12345");
    EXPECT_TRUE(Child<QLineEdit>("txtSerial")->isReadOnly());
    EXPECT_EQ(Child<QLineEdit>("txtCalNo")->text(), "C-0815");
    // The file's 20050112 is spread over three fields: 2005 in the year box, month 01 as JAN and
    // 12 in the day box.
    EXPECT_EQ(Child<QLineEdit>("txtCalYear")->text(), "2005");
    EXPECT_EQ(Child<QComboBox>("cmbCalMonth")->currentText(), "JAN");
    EXPECT_EQ(Child<QLineEdit>("txtCalDay")->text(), "12");
    EXPECT_EQ(Child<QLineEdit>("txtDueYear")->text(), "2006");
    EXPECT_EQ(Child<QComboBox>("cmbDueMonth")->currentText(), "JAN");
    EXPECT_EQ(Child<QLineEdit>("txtComment")->text(), "annual calibration");
    EXPECT_EQ(Grid()->TextMatrix(0, 0), "Frequency  [MHz]");
    EXPECT_EQ(Grid()->TextMatrix(0, 1), "Calibration factor[%]");
    // The grid shows just frequency and factor. The reference mark of the 50 MHz row and the zero
    // columns of the file do not appear, yet they have to survive until the file is saved.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0.1|98.5", "50|100.0", "1000|97.2"}));
    EXPECT_FALSE(Cell()->isVisible());
    EXPECT_EQ(Cell()->text(), "Input Cells");

    const std::pair<const char*, const char*> texts[] = {
        {"btnAddPoint", "Add Calibration Point"},
        {"btnDeletePoint", "Delete Calibration Point"},
        {"btnOk", "OK"},
        {"btnCancel", "Cancel"}};
    for (const auto& [name, text] : texts) {
        // Captions may carry a marker for their access key, so it is removed before the texts are
        // compared. The labels below are treated the same way.
        EXPECT_EQ(WithoutMnemonic(Child<QPushButton>(name)->text()), text);
    }
    QStringList labels;
    for (const QLabel* l : form.findChildren<QLabel*>()) {
        labels << WithoutMnemonic(l->text());
    }
    for (const char* text :
         {"Model Number", "Serial Number", "Calibration Number", "Calibration Date",
          "Calibration Due Date ", "Comment", "Calibration Data"}) {
        EXPECT_TRUE(labels.contains(text)) << text;
    }
    auto* months = Child<QComboBox>("cmbDueMonth");
    ASSERT_EQ(months->count(), 12);
    EXPECT_EQ(months->itemText(0), "JAN");
    EXPECT_EQ(months->itemText(11), "DEC");
    EXPECT_FALSE(months->isEditable());
    auto* udYear = form.findChild<UpDownSpinner*>("udCalYear");
    auto* udDay = form.findChild<UpDownSpinner*>("udDueDay");
    ASSERT_TRUE(udYear && udDay);
    EXPECT_EQ(udYear->Minimum(), 1904);
    EXPECT_EQ(udYear->Maximum(), 2037);
    EXPECT_EQ(udDay->Minimum(), 1);
    EXPECT_EQ(udDay->Maximum(), 31);
}

TEST_F(CalDataInputTest, NewDataTakesTheTemplateAndKeepsTheSerialEditable) {
    // The date is five zeros, too short for year, month and day. It must be accepted, because a
    // template may have no real date yet.
    frmCalDataInput& form =
        OpenNew("PW30A", Header("PW30A", "", "00000", "", "00000", "") + PwBody({}));
    EXPECT_FALSE(Child<QLineEdit>("txtSerial")->isReadOnly());
    EXPECT_EQ(form.windowTitle(), "Editing calibraition data (PW30A - )");
    EXPECT_EQ(Grid()->TextMatrix(0, 0), "Frequency  [GHz]");
    // Rows() counts the heading, so a table without any point has one row.
    EXPECT_EQ(Grid()->Rows(), 1);
    // Year 0, no month, day 0: shown as they are.
    EXPECT_EQ(Child<QLineEdit>("txtCalYear")->text(), "0");
    EXPECT_EQ(Child<QComboBox>("cmbCalMonth")->currentText(), "");
}

TEST_F(CalDataInputTest, TitleFollowsTheSerialBox) {
    frmCalDataInput& form = OpenNew("PW20A", Header("PW20A", "", "", "", "", "") + PwBody({}));
    auto* serial = Child<QLineEdit>("txtSerial");
    serial->setFocus();
    QTest::keyClicks(serial, "AB1");
    EXPECT_EQ(form.windowTitle(), "Editing calibraition data (PW20A - AB1)");
    QTest::keyClick(serial, Qt::Key_Backspace);
    EXPECT_EQ(form.windowTitle(), "Editing calibraition data (PW20A - AB)");
}

TEST_F(CalDataInputTest, SetupDatShowsModallyAndReturnsAfterOk) {
    tmp_.Write("templates/TempPW10A", Header("PW10A", "", "20000101", "", "20010101", "") +
                                          PwBody({PwRow("50", "100.0", true)}));
    tmp_.MakeFolder("cal/PW10A");
    bool wasModal = false;
    // SetupDat returns only after its window has closed, so the user's part is queued beforehand
    // and runs inside the window's event loop. Capturing by reference works here because SetupDat
    // keeps this scope alive meanwhile.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<frmCalDataInput*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        wasModal = form->isModal();
        form->findChild<QLineEdit*>("txtSerial")->setText("US0012345678");
        form->findChild<QPushButton*>("btnOk")->click();
    });
    frmCalDataInput form;
    form.SetupDat(kNewCalData, "PW10A");
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(form.Saved());
    // The file name is "SN" and the last five characters of the serial number: US0012345678 is
    // saved as SN45678.
    EXPECT_EQ(ReadBytes(CalFile("PW10A", "SN45678")),
              Header("PW10A", "US0012345678", "20000101", "", "20010101", "") +
                  PwBody({PwRow("50", "100.0", true)}));
}

// --- cell editing -----------------------------------------------------------

struct StartCase {
    const char* model;
    // The column tried in data row 1. Power sensor tables have two columns and attenuator tables
    // three; the value is in the last one.
    int col;
    int key;            // Qt key, or 0 for a double-click
    const char* typed;  // text typed when key is 0 and this is not empty
    bool starts;
    // Compared only when an edit starts. A typed character replaces the old value, while Space,
    // Enter, Backspace and a double-click take the cell's text over.
    const char* boxText;
};

// GoogleTest calls this to describe the parameter of a failed case. Without it the struct would be
// printed as raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.model << " col " << c.col << " key " << c.key << " \"" << c.typed << "\"";
}

class CellEditStart : public CalDataInputTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CellEditStart, WhichColumnsAndWhatTheBoxHolds) {
    const StartCase& c = GetParam();
    const std::string model = c.model;
    if (model == "AT50G") {
        OpenExisting("AT50G", kAt50gFile);
    } else {
        OpenExisting("PW20A", kPw20aFile);
    }
    Grid()->SetCurrentCell(1, c.col);
    Grid()->setFocus();
    if (c.key == 0 && std::string(c.typed).empty()) {
        // The mouse event goes to the viewport, so the cell's rectangle is asked for in the
        // viewport's coordinates. Further down it is asked for in those of the window, to match
        // the geometry of the edit box.
        const QRect r = Grid()->CellRect(1, c.col, Grid()->View()->viewport());
        QTest::mouseDClick(Grid()->View()->viewport(), Qt::LeftButton, {}, r.center());
    } else if (c.key == 0) {
        QTest::keyClicks(Grid(), c.typed);
    } else {
        QTest::keyClick(Grid(), static_cast<Qt::Key>(c.key));
    }
    EXPECT_EQ(Cell()->isVisible(), c.starts);
    if (c.starts) {
        EXPECT_EQ(Cell()->text(), c.boxText);
        // With the cursor at the end, further keys append to the text, whether it is the one typed
        // character or the old value.
        EXPECT_EQ(Cell()->cursorPosition(), Cell()->text().size());
        EXPECT_TRUE(Cell()->hasFocus());
        // Over the cell.
        const QRect cell = Grid()->CellRect(1, c.col, form_.get());
        EXPECT_EQ(Cell()->geometry(), cell);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, CellEditStart,
                         ::testing::Values(
                             // power sensors: only the calibration factor column
                             StartCase{"PW20A", 1, 0, "7", true, "7"},
                             StartCase{"PW20A", 1, Qt::Key_Space, "", true, "98.5"},
                             StartCase{"PW20A", 1, Qt::Key_Return, "", true, "98.5"},
                             StartCase{"PW20A", 1, Qt::Key_Backspace, "", true, "98.5"},
                             StartCase{"PW20A", 1, 0, "", true, "98.5"},  // double-click
                             StartCase{"PW20A", 0, 0, "7", false, ""},
                             StartCase{"PW20A", 0, Qt::Key_Space, "", false, ""},
                             StartCase{"PW20A", 0, 0, "", false, ""},
                             // attenuators: only the calibration value column
                             StartCase{"AT50G", 2, 0, "5", true, "5"},
                             StartCase{"AT50G", 2, Qt::Key_Space, "", true, "10.0123"},
                             StartCase{"AT50G", 1, 0, "5", false, ""},
                             StartCase{"AT50G", 1, 0, "", false, ""},
                             StartCase{"AT50G", 0, 0, "5", false, ""}),
                         [](const ::testing::TestParamInfo<StartCase>& param) {
                             // GoogleTest needs a distinct name for each case, and model, column
                             // and way of starting together give one. The Space case of the factor
                             // column reads "PW20A column 1 space" before CaseName turns it into a
                             // test name.
                             const StartCase& c = param.param;
                             const std::string how = c.key == Qt::Key_Space       ? "space"
                                                     : c.key == Qt::Key_Return    ? "return"
                                                     : c.key == Qt::Key_Backspace ? "backspace"
                                                     : std::string(c.typed).empty()
                                                         ? "double click"
                                                         : std::string("typed ") + c.typed;
                             return testsupport::CaseName(std::string(c.model) + " column " +
                                                          std::to_string(c.col) + " " + how);
                         });

TEST_F(CalDataInputTest, EnterStoresTheFormattedValueEscapeKeepsTheCell) {
    OpenExisting("PW20A", kPw20aFile);
    // The box keeps 97.46 as typed. Enter formats it for the power sensor table with one decimal,
    // so the cell gets 97.5.
    TypeInGrid(1, 1, "97.46");
    EXPECT_EQ(Cell()->text(), "97.46");
    QTest::keyClick(Cell(), Qt::Key_Return);
    EXPECT_FALSE(Cell()->isVisible());
    EXPECT_EQ(Grid()->TextMatrix(1, 1), "97.5");

    TypeInGrid(2, 1, "12");
    // Escape drops the typed 12 and gives the focus back to the grid. The OK further down commits
    // any open edit, so it would reveal a text that was hidden but not forgotten.
    QTest::keyClick(Cell(), Qt::Key_Escape);
    EXPECT_FALSE(Cell()->isVisible());
    EXPECT_EQ(Grid()->TextMatrix(2, 1), "100.0");
    EXPECT_TRUE(Grid()->hasFocus());
    // A later commit does not bring the abandoned text back.
    Click("btnOk");
    EXPECT_EQ(Grid()->TextMatrix(2, 1), "100.0");
}

TEST_F(CalDataInputTest, DownAndUpStoreAndMoveWithinTheTable) {
    OpenExisting("PW20A", kPw20aFile);
    // Row 2 is the middle one of three, so there is a row to move to. The stored text shows that
    // the value was formatted on the way: 1 becomes 1.0.
    TypeInGrid(2, 1, "1");
    QTest::keyClick(Cell(), Qt::Key_Down);
    EXPECT_EQ(Grid()->TextMatrix(2, 1), "1.0");
    EXPECT_EQ(Grid()->CurrentRow(), 3);

    // Down on the last row stores and stays.
    TypeInGrid(3, 1, "2");
    QTest::keyClick(Cell(), Qt::Key_Down);
    EXPECT_EQ(Grid()->TextMatrix(3, 1), "2.0");
    EXPECT_EQ(Grid()->CurrentRow(), 3);

    // From the middle row Up has row 1 to go to. From row 1 it must stop, because row 0 above it
    // is the heading and holds no value.
    TypeInGrid(2, 1, "3");
    QTest::keyClick(Cell(), Qt::Key_Up);
    EXPECT_EQ(Grid()->TextMatrix(2, 1), "3.0");
    EXPECT_EQ(Grid()->CurrentRow(), 1);

    // Up on row 1 stores and stays.
    TypeInGrid(1, 1, "4");
    QTest::keyClick(Cell(), Qt::Key_Up);
    EXPECT_EQ(Grid()->TextMatrix(1, 1), "4.0");
    EXPECT_EQ(Grid()->CurrentRow(), 1);
    EXPECT_EQ(Grid()->CurrentCol(), 1);
}

// An attenuator table long enough to scroll: settings 10 to 120 at two
// frequencies each.
std::string LongAt50hFile() {
    std::vector<std::string> lines = {"!", "! Setting  /  Freq  /  CalData ",
                                      "! 50M/1000MHz are calibration points."};
    // Twelve settings at two frequencies give 24 points, enough to make the vertical scroll bar
    // appear.
    for (int s = 10; s <= 120; s += 10) {
        char buf[64];
        for (const char* f : {"5.00E07", "1.00E09"}) {
            // The value equals the setting, so setting 10 gives "* 10  :   5.00E07   :  10.0000".
            // Adding 0.0 turns the integer into the double that the %f format needs; passing the
            // int itself would be undefined.
            std::snprintf(buf, sizeof buf, "*%3d  :   %s   :  %7.4f", s, f, s + 0.0);
            lines.push_back(buf);
        }
    }
    lines.push_back("!End");
    std::string body;
    for (const std::string& l : lines) {
        body += l + "\r\n";
    }
    return Header("AT50H", "3318A00777", "20000101", "", "20010101", "") + body;
}

TEST_F(CalDataInputTest, TheDeleteKeyStartsNoEdit) {
    // Some platforms give the Delete key the character DEL (127); it types
    // nothing into a cell. It asks to delete the point instead.
    OpenExisting("PW20A", kPw20aFile);
    Grid()->SetCurrentCell(1, 1);
    Grid()->setFocus();
    dialogs_.AnswerMessage(MsgAnswer::No);
    // The event is built by hand so that it carries the character 127 as its text, whatever the
    // platform running the test would supply. sendEvent delivers it at once and does not take
    // ownership, so it can live on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(Grid(), &press);
    EXPECT_FALSE(Cell()->isVisible());
    EXPECT_EQ(Grid()->TextMatrix(1, 1), "98.5");
    EXPECT_EQ(dialogs_.messageTexts(), (std::vector<std::string>{"Are you want delete? (0.1MHz)"}));
}

TEST_F(CalDataInputTest, ColumnsFitTheGridOfALongTable) {
    // With the vertical scroll bar showing, the columns the models size from
    // the grid's width still fit: no horizontal scroll bar.
    for (const char* model : {"AT50H", "AT50G", "PW20A"}) {
        std::string file = LongAt50hFile();
        if (std::string(model) == "AT50G") {
            // Both model names are five characters long and the first match is the one in the
            // header, so just the model number changes and the table stays as it was.
            file.replace(file.find("AT50H"), 5, "AT50G");
        } else if (std::string(model) == "PW20A") {
            std::string rows;
            for (int f = 1; f <= 30; ++f) {
                // All 30 rows are gathered in one string. PwBody ends each row it gets with CR LF,
                // so the last two characters are cut off below before the string is passed as a
                // single row.
                rows += PwRow(std::to_string(f * 100), "99.0") + "\r\n";
            }
            file = Header("PW20A", "2702A12345", "20050112", "", "20060112", "") +
                   PwBody({rows.substr(0, rows.size() - 2)});
        }
        OpenExisting(model, file);
        // Lets pending layout events run, so that the scroll bars and column widths have settled
        // before they are measured.
        QApplication::processEvents();
        QTableView* view = Grid()->View();
        ASSERT_TRUE(view->verticalScrollBar()->isVisible()) << model;
        int sum = 0;
        for (int c = 0; c < Grid()->Cols(); ++c) {
            sum += view->columnWidth(c);
        }
        EXPECT_LE(sum, view->viewport()->width()) << model;
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << model;
    }
}

TEST_F(CalDataInputTest, AnEditOfACellOutOfSightScrollsItIntoView) {
    OpenExisting("AT50H", LongAt50hFile());
    QApplication::processEvents();
    const int last = Grid()->Rows() - 1;
    Grid()->SetCurrentCell(last, 2);
    // This has to follow SetCurrentCell, which may itself scroll to the cell. Afterwards the last
    // row is current but out of sight, the very state the first typed key must deal with.
    Grid()->View()->scrollToTop();
    Grid()->setFocus();
    QTest::keyClicks(Grid(), "7");
    ASSERT_TRUE(Cell()->isVisible());
    const QWidget* viewport = Grid()->View()->viewport();
    // The edit box reports its geometry in the window's coordinates, so the viewport's corner is
    // mapped there before the two rectangles are compared.
    const QRect view(viewport->mapTo(form_.get(), QPoint(0, 0)), viewport->size());
    EXPECT_TRUE(view.contains(Cell()->geometry()))
        << Cell()->geometry().y() << " " << view.bottom();
    EXPECT_EQ(Cell()->geometry(), Grid()->CellRect(last, 2, form_.get()));
    QTest::keyClick(Cell(), Qt::Key_Return);
    // Attenuator values are stored with four decimals, so 7 becomes 7.0000; power sensor factors
    // get one.
    EXPECT_EQ(Grid()->TextMatrix(last, 2), "7.0000");
}

TEST_F(CalDataInputTest, ClickingAnotherCellCommitsIntoTheEditedOne) {
    OpenExisting("AT50G", kAt50gFile);
    TypeInGrid(1, 2, "9.87654");
    Child<QLineEdit>("txtComment")->setFocus();  // the box stays open
    EXPECT_TRUE(Cell()->isVisible());
    // The click goes to row 3 while row 1 is being edited. By the time the edit is committed the
    // grid may already have moved its current cell, so the value must go to the cell where the
    // edit began.
    const QRect other = Grid()->CellRect(3, 2, Grid()->View()->viewport());
    QTest::mouseClick(Grid()->View()->viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_FALSE(Cell()->isVisible());
    EXPECT_EQ(Grid()->TextMatrix(1, 2), "9.8765");
    // The clicked cell keeps its own value. A commit into the current cell instead of the edited
    // one would have written 9.8765 here.
    EXPECT_EQ(Grid()->TextMatrix(3, 2), "20.1000");
}

// --- month choice -----------------------------------------------------------

struct MonthCase {
    const char* year;
    const char* day;
    int monthIndex;  // 0 = JAN
    // The upper limit of the day spinner once the month has been picked.
    int maxDay;
    // The text in the day box afterwards. It is lowered only when it exceeds the limit: 31 becomes
    // 28 in February 2001, but 15 stays 15.
    const char* dayAfter;
};

void PrintTo(const MonthCase& c, std::ostream* os) {
    *os << c.year << "-" << c.monthIndex + 1 << "-" << c.day;
}

class MonthChoice : public CalDataInputTest, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(MonthChoice, LimitsTheDay) {
    const MonthCase& c = GetParam();
    frmCalDataInput& form = OpenExisting("PW20A", kPw20aFile);
    // The calibration date and the due date have their own sets of widgets, named alike except for
    // this prefix, and must behave the same.
    for (const char* prefix : {"Cal", "Due"}) {
        const std::string p = prefix;
        auto* year = Child<QLineEdit>(("txt" + p + "Year").c_str());
        auto* day = Child<QLineEdit>(("txt" + p + "Day").c_str());
        auto* month = Child<QComboBox>(("cmb" + p + "Month").c_str());
        auto* udDay = form.findChild<UpDownSpinner*>(QString::fromStdString("ud" + p + "Day"));
        // Year and day are filled in before the month is picked, because it is the pick that
        // limits the day and it needs the year: February allows 29 days in 2000 but 28 in 1900.
        year->setText(c.year);
        day->setText(c.day);
        // Pick with the keyboard, as the user does: from the neighbour.
        month->setFocus();
        // January has no month before it, so it is reached from February with Up. In the 2001 case
        // the day must still be 31 afterwards, so setting the index from code must not cut it to
        // 28 on the way.
        if (c.monthIndex == 0) {
            month->setCurrentIndex(1);
            QTest::keyClick(month, Qt::Key_Up);
        } else {
            month->setCurrentIndex(c.monthIndex - 1);
            QTest::keyClick(month, Qt::Key_Down);
        }
        ASSERT_EQ(month->currentIndex(), c.monthIndex);
        EXPECT_EQ(udDay->Maximum(), c.maxDay) << p;
        EXPECT_EQ(day->text(), c.dayAfter) << p;
        // Where the day was cut, the spinner must stand at the new day as well. Otherwise its next
        // step would start from the old one.
        if (std::stoi(c.day) > c.maxDay) {
            EXPECT_EQ(udDay->Position(), c.maxDay);
        }
    }
}

// February is tried in the leap years 2004 and 2000 (divisible by 400), in 1900 (divisible by 100
// but not by 400, so no leap year) and in 2001. April and January stand for months of 30 and 31
// days.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonthChoice,
    ::testing::Values(MonthCase{"2000", "31", 1, 29, "29"}, MonthCase{"1900", "31", 1, 28, "28"},
                      MonthCase{"2001", "30", 1, 28, "28"}, MonthCase{"2004", "29", 1, 29, "29"},
                      MonthCase{"2001", "15", 1, 28, "15"}, MonthCase{"2001", "31", 3, 30, "30"},
                      MonthCase{"2001", "31", 0, 31, "31"}),
    [](const ::testing::TestParamInfo<MonthCase>& param) {
        const MonthCase& c = param.param;
        // GetMonthName counts months from 1, the combo box from 0.
        return testsupport::CaseName(std::string("day ") + c.day + " of " +
                                     GetMonthName(static_cast<std::int16_t>(c.monthIndex + 1)) +
                                     " " + c.year);
    });

TEST_F(CalDataInputTest, SpinnersStepTheBoxWithinTheirRange) {
    frmCalDataInput& form = OpenExisting("PW20A", kPw20aFile);
    auto* udYear = form.findChild<UpDownSpinner*>("udCalYear");
    auto* year = Child<QLineEdit>("txtCalYear");
    QTest::mouseClick(udYear->UpButton(), Qt::LeftButton);
    EXPECT_EQ(year->text(), "2006");
    // The box is set directly to an end of the range. The next click must leave it there and
    // neither pass the limit nor wrap round to the other end.
    year->setText("2037");
    QTest::mouseClick(udYear->UpButton(), Qt::LeftButton);
    EXPECT_EQ(year->text(), "2037");
    year->setText("1904");
    QTest::mouseClick(udYear->DownButton(), Qt::LeftButton);
    EXPECT_EQ(year->text(), "1904");
}

// --- add and delete ---------------------------------------------------------

TEST_F(CalDataInputTest, AddPowerSensorPointsInOrder) {
    OpenExisting("PW20A", kPw20aFile);
    SeenInput seen;
    AnswerInput("2", "GHz", &seen);
    Click("btnAddPoint");
    EXPECT_EQ(seen.title, "Input calibration point...");
    EXPECT_EQ(seen.caption, "Input calibration Point");
    EXPECT_EQ(seen.unit, "MHz");
    EXPECT_EQ(seen.units, (QStringList{"GHz", "MHz", "KHz"}));

    AnswerInput("18", "GHz");
    Click("btnAddPoint");
    AnswerInput("10", "MHz");  // between
    Click("btnAddPoint");
    AnswerInput("50", "KHz");  // above all? no: 0.05 MHz, below all
    Click("btnAddPoint");
    // Entries are converted to MHz and placed by value: 2 GHz becomes 2000.00, 18 GHz becomes
    // 18000.0 and 50 KHz becomes 0.05. New points start with a factor of 100.0, and the rows read
    // from the file keep their text.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0.05|100.0", "0.1|98.5", "10.00|100.0", "50|100.0",
                                                "1000|97.2", "2000.00|100.0", "18000.0|100.0"}));
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(CalDataInputTest, AddToAnEmptyPw30aTable) {
    OpenNew("PW30A", Header("PW30A", "", "", "", "", "") + PwBody({}));
    SeenInput seen;
    AnswerInput("500", "", &seen);  // left at the preset: GHz
    Click("btnAddPoint");
    EXPECT_EQ(seen.unit, "GHz");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"500.0000|100.0"}));
    AnswerInput("500", "MHz");
    Click("btnAddPoint");
    // This table is in GHz, so 500 MHz becomes 0.5000 and goes before the 500 GHz added first. The
    // same typed number with another unit is another point, not a duplicate.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0.5000|100.0", "500.0000|100.0"}));
}

TEST_F(CalDataInputTest, PowerSensorEntriesThatAddNothing) {
    OpenExisting("PW20A", kPw20aFile);
    const auto before = Rows();
    // Zero, nothing, no number and a negative number are all confirmed with OK. None adds a row,
    // and none brings up a message, as the last check shows.
    for (const char* entry : {"0", "", "abc", "-50"}) {
        AnswerInput(entry, "MHz");
        Click("btnAddPoint");
        EXPECT_EQ(Rows(), before) << entry;
    }
    // The close box is an empty entry, whatever was typed.
    WhenDialogOpens<frmInput>([](frmInput& d) {
        d.txtText->setText("300");
        d.close();
    });
    Click("btnAddPoint");
    EXPECT_EQ(Rows(), before);
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(CalDataInputTest, DuplicatePointsAreRefusedWithTheMessage) {
    OpenExisting("PW20A", kPw20aFile);
    // The answer has to be in place before the click, because the message box comes up while the
    // click is still being handled.
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    AnswerInput("0.05", "GHz");  // 50 MHz
    Click("btnAddPoint");
    // Points are compared by frequency and not by text: 0.05 GHz is 50 MHz, so it clashes with the
    // row that reads 50.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0.1|98.5", "50|100.0", "1000|97.2"}));
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0], Info("Cannot add to same calibration point"));

    OpenExisting("AT50G", kAt50gFile);
    // Forgets the message of the first half, so that the count below covers the attenuator alone.
    dialogs_.Clear();
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    AnswerAt("10", "5.00E07", "Ok");
    Click("btnAddPoint");
    EXPECT_EQ(Rows().size(), 3u);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0], Info("Cannot add to same calibration point"));
}

TEST_F(CalDataInputTest, AddAttenuatorPointsBySettingThenFrequency) {
    OpenExisting("AT50G", kAt50gFile);
    SeenAt seen;
    AnswerAt("", "", "Ok", &seen);  // the presets: 0 at 1.00E05
    Click("btnAddPoint");
    EXPECT_EQ(seen.title, "Select calibration point...");
    EXPECT_EQ(seen.caption, "Select calibration point and calibration frequency");
    EXPECT_EQ(seen.setting, "0");
    EXPECT_EQ(seen.freq, "1.00E05");
    EXPECT_EQ(seen.settings, 13);
    EXPECT_EQ(seen.freqs, 9);
    EXPECT_EQ(gPointDialogResult, "OK");

    AnswerAt("10", "1.00E05", "Ok");
    Click("btnAddPoint");
    AnswerAt("10", "1.00E09", "Ok");
    Click("btnAddPoint");
    AnswerAt("120", "6.9925E09", "Ok");
    Click("btnAddPoint");
    // Rows are ordered by the numeric setting and then by frequency, so 120 comes after 20. A new
    // point starts with its setting as the value: 10 gives 10.0000.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0|1.00E05|0.0000", "10|1.00E05|10.0000",
                                                "10|5.00E07|10.0123", "10|1.00E09|10.0000",
                                                "10|2.00E09|10.0456", "20|5.00E07|20.1000",
                                                "120|6.9925E09|120.0000"}));
}

TEST_F(CalDataInputTest, At50hPresetsItsOwnFrequency) {
    // The body is spelled out because AtBody does not write the third comment line that goes with
    // this model.
    OpenNew("AT50H", Header("AT50H", "", "", "", "", "") +
                         CrLf({"!", "! Setting  /  Freq  /  CalData ",
                               "! 50M/1000MHz are calibration points.", "!End"}));
    SeenAt seen;
    AnswerAt("", "", "Ok", &seen);
    Click("btnAddPoint");
    // The preset depends on the model: 50 MHz here, against 1.00E05 for the AT50G above.
    EXPECT_EQ(seen.freq, "5.00E07");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0|5.00E07|0.0000"}));
}

TEST_F(CalDataInputTest, CancelInTheAttenuatorDialogAddsNothing) {
    OpenExisting("AT50G", kAt50gFile);
    const auto before = Rows();
    AnswerAt("30", "3.00E09", "Cancel");
    Click("btnAddPoint");
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(gPointDialogResult, "CANCEL");

    // The close box counts as Cancel, also after an Ok.
    gPointDialogResult = "OK";
    AnswerAt("30", "3.00E09", "close");
    Click("btnAddPoint");
    EXPECT_EQ(Rows(), before);

    // A fresh dialog afterwards adds.
    AnswerAt("30", "3.00E09", "Ok");
    Click("btnAddPoint");
    EXPECT_EQ(Rows().back(), "30|3.00E09|30.0000");
}

TEST_F(CalDataInputTest, DeleteAsksAndNoKeepsTheRow) {
    OpenExisting("PW20A", kPw20aFile);
    // Row 2 is the 50 MHz point, which the question has to name.
    Grid()->SetCurrentCell(2, 1);
    dialogs_.AnswerMessage(MsgAnswer::No);
    Click("btnDeletePoint");
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    // The whole request is compared, including that the second button, No, is the default, so that
    // a hasty Enter deletes nothing.
    EXPECT_EQ(dialogs_.messages()[0],
              (MessageRequest{"Are you want delete? (50MHz)", kAppTitle, MsgButtons::YesNo,
                              MsgIcon::Exclamation, MsgDefault::Second}));
    EXPECT_EQ(Rows().size(), 3u);

    // The row is not selected again: after No the current cell has stayed where it was, so the
    // second click deletes the 50 MHz point.
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    Click("btnDeletePoint");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0.1|98.5", "1000|97.2"}));
}

TEST_F(CalDataInputTest, DeleteQuestionsOfTheOtherModels) {
    OpenExisting("PW30A", Header("PW30A", "X", "", "", "", "") +
                              PwBody({PwRow("0.05", "100.0", true), PwRow("18", "90.0")}));
    Grid()->SetCurrentCell(2, 0);
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    Click("btnDeletePoint");
    EXPECT_EQ(dialogs_.messageTexts().back(), "Are you want delete? (18GHz)");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0.05|100.0"}));

    OpenExisting("AT50G", kAt50gFile);
    // The frequency is shown in a readable unit instead of the table's notation: 2.00E09 becomes
    // 2GHz and 5.00E07 becomes 50MHz.
    const std::pair<int, const char*> cases[] = {{2, "Are you want delete? (10dB, 2GHz)"},
                                                 {1, "Are you want delete? (10dB, 50MHz)"}};
    for (const auto& [row, text] : cases) {
        Grid()->SetCurrentCell(row, 2);
        dialogs_.AnswerMessage(MsgAnswer::No);
        Click("btnDeletePoint");
        EXPECT_EQ(dialogs_.messageTexts().back(), text);
    }
}

TEST_F(CalDataInputTest, DeleteWithTheHeadingRowCurrentDoesNothing) {
    OpenExisting("PW20A", kPw20aFile);
    Grid()->SetCurrentCell(0, 0);
    ASSERT_EQ(Grid()->CurrentRow(), 0);
    Click("btnDeletePoint");  // no question: ScriptedDialogs fails on any
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_TRUE(dialogs_.messages().empty());
}

// --- OK and Cancel ----------------------------------------------------------

TEST_F(CalDataInputTest, FullRoundTripWritesTheExpectedFile) {
    frmCalDataInput& form = OpenExisting("PW20A", kPw20aFile);
    // 99.06 is stored as 99.1. Down then moves to row 2, so the Space that follows edits the 50
    // MHz factor without any further selection.
    TypeInGrid(1, 1, "99.06");
    QTest::keyClick(Cell(), Qt::Key_Down);
    // Space edits the value in place: 100 -> 1005 -> 100.5
    QTest::keyClick(Grid(), Qt::Key_Space);
    QTest::keyClicks(Cell(), "5");
    AnswerInput("2", "GHz");
    Click("btnAddPoint");  // commits the running edit first
    // With 2 GHz added the rows are 0.1, 50, 1000 and 2000.00, so row 3 is the 1000 MHz point.
    Grid()->SetCurrentCell(3, 0);
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    Click("btnDeletePoint");  // 1000
    Child<QLineEdit>("txtCalNo")->setText("C-0901");
    Child<QLineEdit>("txtComment")->setText("re-calibrated, see log: 7");
    Child<QLineEdit>("txtCalYear")->setText("2006");
    auto* month = Child<QComboBox>("cmbCalMonth");
    month->setFocus();
    QTest::keyClick(month, Qt::Key_Down);  // FEB
    Child<QLineEdit>("txtDueDay")->setText("3");
    Click("btnOk");

    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Saved());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The dates are put together from their boxes with leading zeros: 2006, FEB and 12 give
    // 20060212, and day 3 gives 20060103. The reference mark is still on the 50 MHz row although
    // the grid never showed it.
    EXPECT_EQ(
        ReadBytes(CalFile("PW20A", "SN12345")),
        Header("PW20A", "2702A12345", "20060212", "C-0901", "20060103",
               "re-calibrated, see log: 7") +
            PwBody({PwRow("0.1", "99.1"), PwRow("50", "1005.0", true), PwRow("2000.00", "100.0")}));
    // The one message is the delete question. Saving asked nothing, because the file had not
    // changed since it was opened.
    EXPECT_TRUE(dialogs_.messages().size() == 1u);
}

TEST_F(CalDataInputTest, AttenuatorRoundTrip) {
    OpenExisting(
        "AT50H",
        Header("AT50H", "A1", "20040301", "", "20050301", "") +
            CrLf({"!", "! Setting  /  Freq  /  CalData ", "! 50M/1000MHz are calibration points.",
                  "* 10  :   5.00E07   :  10.0123", "!End"}),
        "SN00A1");
    TypeInGrid(1, 2, "-0.01");
    AnswerAt("110", "1.00E09", "Ok");
    Click("btnAddPoint");
    Click("btnOk");
    // The data was opened from SN00A1, but the name of the saved file comes from the serial
    // number. A1 has fewer than five characters and is used whole, which gives SNA1.
    EXPECT_EQ(
        ReadBytes(CalFile("AT50H", "SNA1")),
        Header("AT50H", "A1", "20040301", "", "20050301", "") +
            CrLf({"!", "! Setting  /  Freq  /  CalData ", "! 50M/1000MHz are calibration points.",
                  "* 10  :   5.00E07   :  -0.0100", "*110  :   1.00E09   :  110.0000", "!End"}));
}

TEST_F(CalDataInputTest, SavesIntoAModelFolderMadeInLowerCase) {
    // A folder made by hand as "pw20a" is the PW20A folder: OK replaces the
    // file there instead of starting a second folder beside it.
    ListOne("pw20a", "SN12345", kPw20aFile);
    Open(0, "PW20A");
    Child<QLineEdit>("txtCalNo")->setText("C-1");
    Click("btnOk");
    EXPECT_TRUE(form_->Saved());
    // On a file system that tells upper from lower case, "PW20A" would be a second folder. Its
    // absence shows that the existing one was used.
    EXPECT_FALSE(testsupport::Exists(tmp_ / "cal/PW20A"));
    EXPECT_NE(ReadBytes(tmp_ / "cal/pw20a/SN12345").find("#CAL_NO   : C-1\r\n"), std::string::npos);
}

TEST_F(CalDataInputTest, OkWithAnEmptySerialKeepsTheWindowOpen) {
    // Blanks alone are no serial number either: the file would list with an
    // empty serial number, which can be neither chosen nor deleted.
    for (const char* serial : {"", "   "}) {
        frmCalDataInput& form = OpenNew("PW20A", Header("PW20A", "", "", "", "", "") + PwBody({}));
        Child<QLineEdit>("txtSerial")->setText(serial);
        // The recorder of messages outlives the window of each pass, so it is emptied to compare
        // just this pass's message.
        dialogs_.Clear();
        dialogs_.AnswerMessage(MsgAnswer::Ok);
        Click("btnOk");
        EXPECT_EQ(dialogs_.messages(),
                  (std::vector<MessageRequest>{Info("Please input serial number")}))
            << "'" << serial << "'";
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.Saved());
        EXPECT_TRUE(platform::ListFolder(tmp_ / "cal/PW20A").empty());
    }
}

TEST_F(CalDataInputTest, SerialNumbersThatMakeNoFileNameAreRefused) {
    // A dot would give the file an extension: saved, but never listed.
    for (const char* serial : {"A12/45", "12:45", "x\\y*z", "ab?<>", "AB12.345", "1.2"}) {
        frmCalDataInput& form = OpenNew("PW20A", Header("PW20A", "", "", "", "", "") + PwBody({}));
        Child<QLineEdit>("txtSerial")->setText(serial);
        dialogs_.Clear();
        dialogs_.AnswerMessage(MsgAnswer::Ok);
        Click("btnOk");
        // Stops here when no message came, because the next lines read the first one.
        ASSERT_EQ(dialogs_.messages().size(), 1u) << serial;
        EXPECT_EQ(dialogs_.messages()[0].title, kAppTitle);
        EXPECT_NE(dialogs_.messages()[0].text.find("serial number"), std::string::npos);
        EXPECT_TRUE(form.isVisible()) << serial;
        EXPECT_TRUE(platform::ListFolder(tmp_ / "cal/PW20A").empty()) << serial;
        // The folder above is checked too. A serial number with a slash or backslash in it could
        // otherwise have led to something being created outside the model folder.
        EXPECT_TRUE(platform::ListFolder(tmp_ / "cal").size() == 1u) << serial;
    }
}

TEST_F(CalDataInputTest, YearAndDayMustBeWholeNumbers) {
    const std::pair<const char*, const char*> cases[] = {
        {"txtCalYear", "The year of the Calibration Date must be a whole number"},
        {"txtCalDay", "The day of the Calibration Date must be a whole number"},
        {"txtDueYear", "The year of the Calibration Due Date must be a whole number"},
        {"txtDueDay", "The day of the Calibration Due Date must be a whole number"}};
    for (const auto& [box, message] : cases) {
        // "99999" is a whole number as well, but it is refused with the same message as the
        // others. Each of the four boxes gets each text in a fresh window, so the message must
        // name the box that was changed.
        for (const char* text : {"20x5", "", "1.5", "99999"}) {
            frmCalDataInput& form = OpenExisting("PW20A", kPw20aFile);
            Child<QLineEdit>(box)->setText(text);
            dialogs_.Clear();
            dialogs_.AnswerMessage(MsgAnswer::Ok);
            Click("btnOk");
            EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{Info(message)}))
                << box << " " << text;
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(ReadBytes(CalFile("PW20A", "SN12345")), kPw20aFile);
        }
    }
    // Blanks around a whole number are fine.
    OpenExisting("PW20A", kPw20aFile);
    Child<QLineEdit>("txtCalDay")->setText(" 7 ");
    Click("btnOk");
    // The blanks are dropped and the day is written with two digits: " 7 " becomes the 07 in
    // 20050107.
    EXPECT_NE(ReadBytes(CalFile("PW20A", "SN12345")).find("#CAL_DATE : 20050107\r\n"),
              std::string::npos);
}

// --- someone else's data ------------------------------------------------------

std::string ChangedQuestion(const std::string& path) {
    // The text must match the program's question exactly, including the CR LF between its two
    // sentences.
    return "The file " + path +
           " has been changed or removed by someone else since it was opened here.\r\n"
           "Replace it with the data of this window?";
}

TEST_F(CalDataInputTest, TwoEditorsOnOneFileTheSecondOkAsksBeforeReplacing) {
    const std::string path = CalFile("PW20A", "SN12345");
    OpenExisting("PW20A", kPw20aFile);
    frmCalDataInput first;
    // PrepareDat loads the data and returns without waiting for the user, unlike SetupDat. So both
    // windows can be open at once, each having read the same original file.
    ASSERT_TRUE(first.PrepareDat(0, "PW20A", {gCalList[0]}));
    first.findChild<QLineEdit*>("txtComment")->setText("first engineer");
    first.findChild<QPushButton*>("btnOk")->click();
    ASSERT_TRUE(first.Saved());
    const std::string firstSaved = ReadBytes(path);
    ASSERT_NE(firstSaved.find("first engineer"), std::string::npos);

    // The second window was open all along: its OK asks, No keeps it with
    // its edits and leaves the first engineer's file.
    TypeInGrid(1, 1, "91");
    Child<QLineEdit>("txtComment")->setText("second engineer");
    dialogs_.AnswerMessage(MsgAnswer::No);
    Click("btnOk");
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{Question(ChangedQuestion(path))}));
    EXPECT_TRUE(form_->isVisible());
    EXPECT_FALSE(form_->Saved());
    // The 91 was still in the edit box when OK was clicked. OK commits an open edit before it
    // asks, so the cell holds 91.0 even though the answer was No.
    EXPECT_EQ(Grid()->TextMatrix(1, 1), "91.0");
    EXPECT_EQ(Child<QLineEdit>("txtComment")->text(), "second engineer");
    EXPECT_EQ(ReadBytes(path), firstSaved);

    // Yes replaces it.
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    // The earlier No is not remembered as a decision. The file still differs from what this window
    // opened, so OK asks again and this time replaces it.
    Click("btnOk");
    EXPECT_TRUE(form_->Saved());
    EXPECT_NE(ReadBytes(path).find("#COMMENT  : second engineer\r\n"), std::string::npos);
    EXPECT_NE(ReadBytes(path).find(PwRow("0.1", "91.0")), std::string::npos);
}

TEST_F(CalDataInputTest, AWriteByAnotherProgramOrARemovalIsAskedAbout) {
    const std::string path = CalFile("PW20A", "SN12345");
    // With sh -c the argument after the script becomes $0, so the path reaches the shell as an
    // argument and needs no quoting in the script text. A separate process makes the change really
    // come from outside the program.
    for (const char* writer : {"printf 'other program\\r\\n' > \"$0\"", "rm \"$0\""}) {
        OpenExisting("PW20A", kPw20aFile);
        ASSERT_EQ(QProcess::execute("/bin/sh", {"-c", writer, QString::fromStdString(path)}), 0);
        dialogs_.Clear();
        dialogs_.AnswerMessage(MsgAnswer::Yes);
        Click("btnOk");
        EXPECT_EQ(dialogs_.messages(),
                  (std::vector<MessageRequest>{Question(ChangedQuestion(path))}))
            << writer;
        EXPECT_TRUE(form_->Saved()) << writer;
        // rfind with position 0 can match only at the start, so this checks that the file begins
        // with the model line. After the removal it also shows that Yes created the file anew.
        EXPECT_EQ(ReadBytes(path).rfind("#MODEL_NO : PW20A\r\n", 0), 0u) << writer;
    }
}

TEST_F(CalDataInputTest, TheSameBytesWrittenAgainAreNoChange) {
    const std::string path = CalFile("PW20A", "SN12345");
    OpenExisting("PW20A", kPw20aFile);
    // The copy is moved over the original, so the path leads to a different file with the same
    // bytes. No question may come up, which means that the contents decide and not the identity of
    // the file.
    ASSERT_EQ(QProcess::execute("/bin/sh", {"-c", "cp \"$0\" \"$0.x\" && mv \"$0.x\" \"$0\"",
                                            QString::fromStdString(path)}),
              0);
    Click("btnOk");
    EXPECT_TRUE(form_->Saved());
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(CalDataInputTest, NewDataOverAnotherSerialsFileAsksNamingBoth) {
    const std::string zz =
        Header("PW20A", "ZZ45678", "20040101", "", "20050101", "") + PwBody({PwRow("50", "99.0")});
    // ZZ45678 and MY12345678 end in the same five characters, so both lead to the file name
    // SN45678. That is how new data can meet another instrument's file.
    tmp_.Write("cal/PW20A/SN45678", zz);
    const std::string path = CalFile("PW20A", "SN45678");
    const MessageRequest asked = Question(
        "The file " + path +
        " holds the calibration data of the serial number ZZ45678.\r\nReplace it with the data "
        "of the serial number MY12345678?");

    OpenNew("PW20A", Header("PW20A", "", "20000101", "", "20010101", "") + PwBody({}));
    Child<QLineEdit>("txtSerial")->setText("MY12345678");
    dialogs_.AnswerMessage(MsgAnswer::No);
    Click("btnOk");
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{asked}));
    EXPECT_TRUE(form_->isVisible());
    EXPECT_FALSE(form_->Saved());
    EXPECT_EQ(ReadBytes(path), zz);

    dialogs_.Clear();
    dialogs_.AnswerMessage(MsgAnswer::Yes);
    Click("btnOk");
    EXPECT_EQ(dialogs_.messages(), (std::vector<MessageRequest>{asked}));
    EXPECT_TRUE(form_->Saved());
    EXPECT_NE(ReadBytes(path).find("#SER_NO   : MY12345678\r\n"), std::string::npos);

    // New data of the same serial number replaces its own file unasked.
    OpenNew("PW20A", Header("PW20A", "", "20000101", "", "20010101", "") + PwBody({}));
    Child<QLineEdit>("txtSerial")->setText("MY12345678");
    dialogs_.Clear();
    Click("btnOk");
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_TRUE(form_->Saved());
}

TEST_F(CalDataInputTest, FailedSaveKeepsTheWindowTheEditsAndTheOldFile) {
    frmCalDataInput& form = OpenExisting("PW20A", kPw20aFile);
    TypeInGrid(1, 1, "91");
    QTest::keyClick(Cell(), Qt::Key_Return);
    // Writing fails with "disk full" after 20 bytes, in the middle of the file. It is held by a
    // pointer so that the failure can be lifted further down while the same window stays open.
    auto full = std::make_unique<testsupport::FileFault>(testsupport::FileStep::Write, ENOSPC, 20);
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    Click("btnOk");
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].title, kAppTitle);
    EXPECT_EQ(dialogs_.messages()[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(dialogs_.messages()[0].icon, MsgIcon::Critical);
    // Only the beginning is compared, since the text goes on with the reason.
    EXPECT_EQ(dialogs_.messages()[0].text.rfind("The calibration data could not be saved.", 0), 0u);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.Saved());
    EXPECT_EQ(Grid()->TextMatrix(1, 1), "91.0");
    EXPECT_EQ(ReadBytes(CalFile("PW20A", "SN12345")), kPw20aFile);

    // Once the disk has room again the same window saves.
    full.reset();
    Click("btnOk");
    EXPECT_TRUE(form.Saved());
    EXPECT_NE(ReadBytes(CalFile("PW20A", "SN12345")).find(PwRow("0.1", "91.0")), std::string::npos);
}

// A released calibration file marked read-only, and new data whose file
// name someone took with a link to a file of the user's home: OK replaces
// neither, says why naming the file, and keeps the window with its edits.
TEST_F(CalDataInputTest, AReadOnlyFileOrAPlantedLinkIsNotReplacedAndTheWindowStays) {
    tmp_.Write("home/.profile", "export PATH=/usr/bin\n");
    frmCalDataInput& released = OpenExisting("PW20A", kPw20aFile);
    // This changes the mode but not the bytes, so the question about a changed file does not come
    // up and the refusal is the only message.
    ASSERT_EQ(::chmod(CalFile("PW20A", "SN12345").c_str(), 0444), 0);
    TypeInGrid(1, 1, "91");
    QTest::keyClick(Cell(), Qt::Key_Return);
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    Click("btnOk");
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].text, "The calibration data could not be saved.\r\n" +
                                               CalFile("PW20A", "SN12345") +
                                               " is read-only, so it was not replaced.");
    EXPECT_EQ(dialogs_.messages()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(released.isVisible());
    EXPECT_FALSE(released.Saved());
    EXPECT_EQ(Grid()->TextMatrix(1, 1), "91.0");
    EXPECT_EQ(ReadBytes(CalFile("PW20A", "SN12345")), kPw20aFile);

    // The link's target holds no serial number, so nothing is asked first.
    ASSERT_EQ(::symlink((tmp_ / "home/.profile").c_str(), CalFile("PW20A", "SN00042").c_str()), 0);
    // OpenNew replaces the window in form_, so the reference to the released file's window must
    // not be used after this.
    frmCalDataInput& fresh =
        OpenNew("PW20A", Header("PW20A", "", "20000101", "", "20010101", "") + PwBody({}));
    Child<QLineEdit>("txtSerial")->setText("2702A00042");
    dialogs_.Clear();
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    Click("btnOk");
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].text, "The calibration data could not be saved.\r\n" +
                                               CalFile("PW20A", "SN00042") +
                                               " is a link, so it was not replaced.");
    EXPECT_TRUE(fresh.isVisible());
    EXPECT_FALSE(fresh.Saved());
    EXPECT_EQ(Child<QLineEdit>("txtSerial")->text(), "2702A00042");
    // Writing through the link would have overwritten the file it points to, so that file is
    // checked as well.
    EXPECT_EQ(ReadBytes(tmp_ / "home/.profile"), "export PATH=/usr/bin\n");
}

TEST_F(CalDataInputTest, SaveIntoAMissingModelFolderIsReported) {
    frmCalDataInput& form = OpenNew("PW20A", Header("PW20A", "", "", "", "", "") + PwBody({}));
    // The folder is removed only now because OpenNew creates it. The serial number set next is
    // needed too: with an empty one the save would stop at that message and never reach the
    // folder.
    QDir(QString::fromStdString(tmp_ / "cal/PW20A")).removeRecursively();
    Child<QLineEdit>("txtSerial")->setText("S1");
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    Click("btnOk");
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(CalDataInputTest, UnknownMonthShowsEmptyAndIsWrittenAsZero) {
    // Months 13 and 00 both lie outside the list and show as empty. On saving, an empty month
    // becomes 00, so 20051312 turns into 20050012 while year and day are kept; 20060012 comes out
    // unchanged.
    const std::string file = Header("PW20A", "2702A12345", "20051312", "", "20060012", "") +
                             PwBody({PwRow("50", "100.0", true)});
    OpenExisting("PW20A", file);
    EXPECT_EQ(Child<QComboBox>("cmbCalMonth")->currentIndex(), -1);
    EXPECT_EQ(Child<QComboBox>("cmbCalMonth")->currentText(), "");
    EXPECT_EQ(Child<QComboBox>("cmbDueMonth")->currentText(), "");
    Click("btnOk");
    EXPECT_EQ(ReadBytes(CalFile("PW20A", "SN12345")),
              Header("PW20A", "2702A12345", "20050012", "", "20060012", "") +
                  PwBody({PwRow("50", "100.0", true)}));
}

TEST(MonthChooser, OnlyTheTwelveUpperCaseNamesAreShown) {
    QComboBox chooser;
    FillMonthChooser(&chooser);
    const std::pair<const char*, int> cases[] = {
        {"JAN", 0}, {"DEC", 11}, {"jan", -1}, {"Feb", -1}, {"", -1}, {"JANUARY", -1}, {"00", -1}};
    for (const auto& [text, index] : cases) {
        // Starting from a chosen month shows that an unknown text clears the choice. From an empty
        // box, a call that did nothing would look the same.
        chooser.setCurrentIndex(5);
        SetMonthText(&chooser, text);
        EXPECT_EQ(chooser.currentIndex(), index) << text;
    }
}

TEST_F(CalDataInputTest, CancelClosesWithoutSaving) {
    frmCalDataInput& form = OpenExisting("PW20A", kPw20aFile);
    TypeInGrid(1, 1, "1");
    // The edit is committed to the grid first, so Cancel has to discard a finished change and not
    // just an open edit box.
    QTest::keyClick(Cell(), Qt::Key_Return);
    Child<QLineEdit>("txtComment")->setText("changed");
    Click("btnCancel");
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Saved());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(ReadBytes(CalFile("PW20A", "SN12345")), kPw20aFile);
}

TEST_F(CalDataInputTest, AFileThatCannotBeReadIsReportedAndNotOpened) {
    CalListEntry entry;
    // The path names a file that was never written. The list is filled by hand because ListOne
    // takes the file's contents along with its name.
    entry.Path = tmp_ / "cal/PW20A/SNGONE";
    gCalList = {entry};
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    frmCalDataInput form;
    EXPECT_FALSE(form.PrepareDat(0, "PW20A"));
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].title, kAppTitle);

    dialogs_.AnswerMessage(MsgAnswer::Ok);
    frmCalDataInput outOfList;
    // The list has one entry, so index 5 lies beyond its end. It must be turned down like an
    // unreadable file instead of being looked up.
    EXPECT_FALSE(outOfList.PrepareDat(5, "PW20A"));
}

}  // namespace
