// SPDX-License-Identifier: GPL-3.0-or-later
// The tabbed calibration editor driven as a user drives it: the real window
// offscreen on a temporary calibration directory, tabs and cells clicked with
// the mouse, keys typed into the grid and the edit box, message boxes answered
// by ScriptedDialogs, and the written files compared byte for byte with the
// expected files in tests/editors/data/tabbed/.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editors/ui/TableGrid.h"
#include "editors/ui/frmCalDataTabInput.h"
#include "editors/ui/frmCalibrationMain.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "store/CalStore.h"
#include "store/Globals.h"
#include "support/FileFaults.h"
#include "support/Overrides.h"
#include "support/TempDir.h"
#include "support/ui_EditorWindow.h"
#include "support/ui_Messages.h"
#include "support/ui_ScriptedDialogs.h"
#include "support/ui_WhenModal.h"
#include "widgets/Mnemonics.h"

using platform::MessageRequest;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgDefault;
using platform::MsgIcon;
using testsupport::Info;
using testsupport::ReadBytes;
using testsupport::WhenModal;

namespace {

using Texts = std::vector<std::string>;

// The expected files beside this test's sources.
std::string Fixture(const std::string& name) {
    // __FILE__ is cut after its last slash and the data folder is reached from there, so the
    // source tree must be readable from the test's working directory under the path it was
    // compiled with.
    std::string here = __FILE__;
    here.erase(here.find_last_of('/') + 1);
    const std::string bytes = ReadBytes(here + "../data/tabbed/" + name);
    // An empty result is reported here by name, which is easier to read than a later byte
    // comparison against nothing. EXPECT is used because ASSERT needs a function that returns
    // void.
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

// `bytes` with the line `from` (without its CR LF) replaced by `to`, which
// must occur exactly once.
std::string ReplaceLine(std::string bytes, const std::string& from, const std::string& to) {
    // The line break in front and the CR LF behind make this match whole lines only, never a part
    // of a longer line. The very first line of a file has no break before it and so cannot be
    // replaced.
    const std::string whole = "\n" + from + "\r\n";
    const size_t at = bytes.find(whole);
    EXPECT_NE(at, std::string::npos) << from;
    // If the first search failed, `at + 1` wraps to 0 and this search merely repeats it, so only
    // the failure above is reported.
    EXPECT_EQ(bytes.find(whole, at + 1), std::string::npos) << from;
    if (at != std::string::npos) {
        // Position `at` is the line break before the line; `at + 1` leaves that break in place,
        // and the CR LF behind is not part of the replaced length.
        bytes.replace(at + 1, from.size(), to);
    }
    return bytes;
}

size_t Count(const std::string& bytes, const std::string& part) {
    size_t n = 0;
    // The search goes on one character after each hit, so overlapping occurrences would count too.
    // The tests pass "!END\r\n", which cannot overlap itself and stands once for each written
    // page.
    for (size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + 1)) {
        ++n;
    }
    return n;
}

const char* const kProtocolSerialRefused =
    "A page serial number cannot be \"*\" or \"/\". The 10 uF capacitor is switched on and off "
    "with \"Opt 001 (Add 10uF)\".";

// The user's hands on an open tabbed editor.
class Hands {
public:
    // The form is not owned and must outlive this object. Widgets are looked up at each call and
    // not kept.
    explicit Hands(QWidget* form) : form_(form) {}

    // Finds a widget by type and object name together, so a widget of that name but another class
    // counts as not found and is reported with the name.
    template <class T>
    T* Child(const char* name) const {
        T* w = form_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    TableGrid* Grid() const { return Child<TableGrid>("grid"); }
    QTabBar* Tabs() const { return Child<QTabBar>("tTab"); }
    QLineEdit* Cell() const { return Child<QLineEdit>("txtCell"); }
    QComboBox* Units() const { return Child<QComboBox>("txtCellCmb"); }
    QLineEdit* PageSerial() const { return Child<QLineEdit>("txtTabSerial"); }
    QCheckBox* Option() const { return Child<QCheckBox>("chkCheck"); }

    Texts TabTexts() const {
        Texts out;
        for (int i = 0; i < Tabs()->count(); ++i) {
            out.push_back(Tabs()->tabText(i).toStdString());
        }
        return out;
    }
    // Tab k counted from 1, as the user sees them.
    void ClickTab(int tab) const {
        // The tab strip counts from 0: tab 4 for the user is rectangle 3 here and page 3 in
        // CurrentPage().
        QTest::mouseClick(Tabs(), Qt::LeftButton, {}, Tabs()->tabRect(tab - 1).center());
    }
    void ClickCell(int row, int col) const {
        QTableView* view = Grid()->View();
        // Scrolling comes first, since a click on a row outside the viewport would miss it. Grid
        // row 0 is the heading, which the model does not count, so grid row 25 is model row 24.
        view->scrollTo(view->model()->index(row - 1, col));
        // The rectangle is asked for in the viewport's coordinates because the click is sent to
        // the viewport and not to the view around it.
        const QRect r = Grid()->CellRect(row, col, view->viewport());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Starts an edit with the first key and types the rest into the box; the
    // edit is left running.
    void Type(int row, int col, const QString& keys) const {
        ClickCell(row, col);
        // The first key goes to the grid, which opens the edit box. The rest must go to the box,
        // since keys sent to the grid would not land in the running edit.
        QTest::keyClicks(Grid(), keys.left(1));
        // Where the cell starts no edit, the remaining keys are dropped and not typed into a
        // hidden box.
        if (Cell()->isVisible()) {
            QTest::keyClicks(Cell(), keys.mid(1));
        }
    }
    void TypeAndEnter(int row, int col, const QString& keys) const {
        Type(row, col, keys);
        QTest::keyClick(Cell(), Qt::Key_Return);
    }
    void SetText(const char* box, const QString& text) const {
        QLineEdit* edit = Child<QLineEdit>(box);
        edit->selectAll();
        // Typing replaces the selected text. With an empty `text` no key is sent and the old
        // content stays, so the comparison below then clears the box directly.
        QTest::keyClicks(edit, text);
        if (edit->text() != text) {
            edit->setText(text);
        }
    }
    // Text that has no key on the test keyboard, put in as a paste does.
    void Paste(const char* box, const QString& text) const {
        QLineEdit* edit = Child<QLineEdit>(box);
        edit->selectAll();
        // Inserting over the selection replaces the whole content, as a paste does, and needs no
        // key for characters such as a line break or a Chinese sign.
        edit->insert(text);
    }
    void Click(const char* button) const {
        QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton);
    }
    void ClickOption() const {
        QCheckBox* box = Option();
        // The click lands near the left edge, on the box and its label. The middle of a wide check
        // box can lie beyond the label, where a click does not toggle it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    // Row 0 gives the column headings and data begins at row 1, as in ClickCell.
    std::string Text(int row, int col) const { return Grid()->TextMatrix(row, col); }

private:
    QWidget* form_;
};

class TabbedEditorTest : public testsupport::EditorWindowTest {
protected:
    // The fixtures' files, named as the editor saves them.
    static std::string FileOf(const std::string& model) {
        return model == "CS300A" ? "SN01422" : model == "CS300C" ? "SN00311" : "SN00815";
    }
    // Opens an existing file as the menu does: listed, then the editor for
    // its index.
    frmCalDataTabInput& OpenExisting(const std::string& model, const std::string& bytes) {
        ListOne(model, FileOf(model), bytes);
        return Open(0, model);
    }
    frmCalDataTabInput& OpenNew(const std::string& model) {
        tmp_.MakeFolder("cal/" + model);
        return Open(kNewCalData, model);
    }
    frmCalDataTabInput& Open(int index, const std::string& model) {
        form_ = OpenEditor<frmCalDataTabInput>(index, model);
        hands_ = std::make_unique<Hands>(form_.get());
        return *form_;
    }
    const Hands& H() const { return *hands_; }

    std::unique_ptr<frmCalibrationMain> menu_;
    std::unique_ptr<frmCalDataTabInput> form_;
    std::unique_ptr<Hands> hands_;
};

// --- new data from the menu -------------------------------------------------

TEST_F(TabbedEditorTest, NewCs300aFromTheMenuSavesEveryPageAsLastShown) {
    // A template whose pages carry serial numbers, so that the first page's
    // serial shows.
    tmp_.Write("templates/TempCS300A", Fixture("TempCS300A"));
    templates_.Set({tmp_ / "templates"});
    menu_ = std::make_unique<frmCalibrationMain>();
    menu_->show();

    Texts tabs;
    std::string firstSerial, afterTrip, title;
    bool optionShown = true;
    WhenModal editor([&](QWidget* w) {
        const Hands h(w);
        tabs = h.TabTexts();
        firstSerial = h.PageSerial()->text().toStdString();
        optionShown = h.Option()->isVisible();
        h.SetText("txtSerial", "2207A01422");
        title = w->windowTitle().toStdString();
        // An edit left running while another tab is clicked.
        h.Type(1, 1, "1.0000123");
        h.ClickTab(2);
        h.TypeAndEnter(8, 3, "0.000021");
        h.ClickTab(1);
        afterTrip = h.Text(1, 1);
        // Typed on the current page, saved without a tab change.
        h.SetText("txtTabSerial", "C1-778");
        h.Click("btnOk");
    });
    menu_->AddMenu()->findChild<QAction*>("mnuCS300A")->trigger();

    EXPECT_EQ(editor.seen, Texts{"frmCalDataTabInput"});
    EXPECT_EQ(tabs, (Texts{"CS301A", "CS302A", "CS303A", "CS304A"}));
    EXPECT_EQ(firstSerial, "T-301");
    EXPECT_FALSE(optionShown);
    EXPECT_EQ(title, "Editing calibraition data (CS300A - 2207A01422)");
    EXPECT_EQ(afterTrip, "1.000012pF");
    EXPECT_EQ(ReadBytes(CalPath("CS300A/SN01422")), Fixture("CS300A-new-saved"));
    auto* serials = menu_->findChild<QListWidget*>("lstSerialNumber");
    ASSERT_EQ(serials->count(), 1);
    EXPECT_EQ(serials->item(0)->text(), "2207A01422");
    EXPECT_EQ(menu_->ModelText(), "CS300A");
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(TabbedEditorTest, EditFromTheMenuOpensTheSelectedFile) {
    tmp_.Write("cal/RS400A/SN00815", Fixture("RS400A"));
    menu_ = std::make_unique<frmCalibrationMain>();
    menu_->show();
    auto* models = menu_->findChild<QListWidget*>("LstInstrment");
    auto* serials = menu_->findChild<QListWidget*>("lstSerialNumber");
    // The serial numbers belong to the selected model, so the model row has to be chosen before
    // the second list holds anything.
    models->setCurrentRow(0);
    ASSERT_EQ(serials->count(), 1);
    serials->setCurrentRow(0);
    std::string serial;
    bool serialLocked = false;
    WhenModal editor([&](QWidget* w) {
        const Hands h(w);
        serial = h.Child<QLineEdit>("txtSerial")->text().toStdString();
        // The serial number of an existing file is read-only here, in contrast to new data, where
        // the test above types one.
        serialLocked = h.Child<QLineEdit>("txtSerial")->isReadOnly();
        h.Click("btnCancel");
    });
    QTest::mouseClick(menu_->findChild<QPushButton*>("btnEdit"), Qt::LeftButton);
    EXPECT_EQ(editor.seen, Texts{"frmCalDataTabInput"});
    EXPECT_EQ(serial, "41127A00815");
    EXPECT_TRUE(serialLocked);
    // Opening and cancelling must not write the file back, not even with the same content.
    EXPECT_EQ(ReadBytes(CalPath("RS400A/SN00815")), Fixture("RS400A"));
}

// --- the CS300C option ------------------------------------------------------

TEST_F(TabbedEditorTest, Cs300cOptionFollowsTheFileAtOpening) {
    OpenExisting("CS300C", Fixture("CS300C"));
    EXPECT_TRUE(H().Option()->isVisible());
    EXPECT_EQ(WithoutMnemonic(H().Option()->text()), "Opt 001 (Add 10uF)");
    EXPECT_TRUE(H().Option()->isChecked());
    EXPECT_EQ(H().TabTexts(), (Texts{"CS305A", "CS306A", "CS307A", "CS308A"}));

    OpenExisting("CS300C", Fixture("CS300C-three-saved"));
    EXPECT_FALSE(H().Option()->isChecked());
    EXPECT_EQ(H().TabTexts(), (Texts{"CS305A", "CS306A", "CS307A"}));
}

TEST_F(TabbedEditorTest, ClearingTheOptionOnTheFourthTabStoresItsPageAndSavesThree) {
    frmCalDataTabInput& form = OpenExisting("CS300C", Fixture("CS300C"));
    H().ClickTab(4);
    // The fourth tab is page index 3.
    ASSERT_EQ(form.CurrentPage(), 3);
    EXPECT_EQ(H().PageSerial()->text(), "P1004");
    // An edit running while the option is cleared.
    H().Type(2, 1, "1.5");
    // The running edit has to be ended before its page goes away; otherwise the box would stay
    // open over a cell of the third page.
    H().ClickOption();
    EXPECT_FALSE(H().Cell()->isVisible());
    EXPECT_EQ(H().TabTexts(), (Texts{"CS305A", "CS306A", "CS307A"}));
    // With the fourth tab gone, the last remaining one becomes current, and strip, page number,
    // grid and serial box must all agree on it.
    EXPECT_EQ(H().Tabs()->currentIndex(), 2);
    EXPECT_EQ(form.CurrentPage(), 2);
    // The heading and first row show that the grid was filled again from the third page, and does
    // not still hold the fourth page's cells.
    EXPECT_EQ(H().Text(0, 1), "Capacitance[uF]");
    EXPECT_EQ(H().Text(1, 1), "1.00003uF");
    EXPECT_EQ(H().PageSerial()->text(), "P1003");
    // Switching the option off puts "*" in place of the fourth page's serial number in the data.
    // This is why a user may not type "*" there, as a later test checks.
    EXPECT_EQ(form.CalData()->GetCalPageSerial(3), "*");
    H().Click("btnOk");
    EXPECT_TRUE(form.Saved());
    const std::string saved = ReadBytes(CalPath("CS300C/SN00311"));
    // Each written page ends with one "!END" line, so three of them mean that the fourth page was
    // left out.
    EXPECT_EQ(Count(saved, "!END\r\n"), 3u);
    EXPECT_EQ(saved, Fixture("CS300C-three-saved"));
}

TEST_F(TabbedEditorTest, TickingTheOptionAgainBringsTheFourthTabBackWithItsSerial) {
    frmCalDataTabInput& form = OpenExisting("CS300C", Fixture("CS300C"));
    H().ClickTab(4);
    H().Type(2, 1, "1.5");
    // The first click clears the option while 1.5 is still in the edit box, and the second ticks
    // it again. The value must survive both.
    H().ClickOption();
    H().ClickOption();
    EXPECT_TRUE(H().Option()->isChecked());
    EXPECT_EQ(H().TabTexts(), (Texts{"CS305A", "CS306A", "CS307A", "CS308A"}));
    // The tab comes back, but the user stays on the third page and is not moved to it.
    EXPECT_EQ(form.CurrentPage(), 2);
    H().ClickTab(4);
    // The data held "*" for this page while the option was off, so the earlier serial number has
    // to be put back when it is ticked.
    EXPECT_EQ(H().PageSerial()->text(), "P1004");
    // The edit was stored before the page was hidden, in this page's four decimals: 1.5 becomes
    // 1.5000uF.
    EXPECT_EQ(H().Text(2, 1), "1.5000uF");
    H().Click("btnOk");
    const std::string saved = ReadBytes(CalPath("CS300C/SN00311"));
    EXPECT_EQ(Count(saved, "!END\r\n"), 4u);
    // Only the edited line may differ. Its value stays right-aligned, so the shorter 1.5000uF has
    // one more blank in front than 10.0005uF.
    EXPECT_EQ(saved, ReplaceLine(Fixture("CS300C"),
                                 "*          120 :        10.0005uF :    0.0008 :            "
                                 "1.03120 :   1.03240",
                                 "*          120 :         1.5000uF :    0.0008 :            "
                                 "1.03120 :   1.03240"));
}

// --- the unit chooser -------------------------------------------------------

TEST_F(TabbedEditorTest, UnitChooserOnlyInTheNamedCells) {
    struct Case {
        const char* model;
        int tab, col;
        bool chooser;
    };
    // Tabs count from 1 and columns from 0. The column with units is not the same on every page:
    // for RS400A it is column 3 on the first tab and column 2 on tabs 3 and 7.
    const Case cases[] = {
        {"CS300A", 1, 2, true},  {"CS300A", 4, 2, true},  {"CS300A", 1, 1, false},
        {"CS300A", 2, 3, false}, {"RS400A", 1, 3, true},  {"RS400A", 1, 2, false},
        {"RS400A", 2, 2, false}, {"RS400A", 3, 2, true},  {"RS400A", 7, 2, true},
        {"RS400A", 3, 1, false}, {"RS400A", 5, 4, false},
    };
    for (const Case& c : cases) {
        OpenExisting(c.model, Fixture(c.model));
        H().ClickTab(c.tab);
        H().ClickCell(1, c.col);
        QTest::keyClick(H().Grid(), Qt::Key_Space);
        // ASSERT and not EXPECT: if the edit did not start, a hidden chooser would say nothing
        // about the column.
        ASSERT_TRUE(H().Cell()->isVisible()) << c.model << " tab " << c.tab << " col " << c.col;
        EXPECT_EQ(H().Units()->isVisible(), c.chooser)
            << c.model << " tab " << c.tab << " col " << c.col;
        // Ends the edit without storing it, so the next case does not open its file over a running
        // one.
        QTest::keyClick(H().Cell(), Qt::Key_Escape);
    }
}

TEST_F(TabbedEditorTest, UnitChooserBesideTheBoxPresetToTheCellsUnit) {
    OpenExisting("CS300A", Fixture("CS300A"));
    // Grid row 1 of the first page holds 4 ppm.
    ASSERT_EQ(H().Text(1, 2), "4 ppm");
    H().ClickCell(1, 2);
    QTest::keyClick(H().Grid(), Qt::Key_Space);
    // Asked for in the form's coordinates, because the edit box and the chooser are compared by
    // their own geometry in the window.
    const QRect cell = H().Grid()->CellRect(1, 2, form_.get());
    // Box and chooser each take half of the cell by whole-number division: a cell 101 wide gives
    // two parts of 50, with one pixel left over.
    EXPECT_EQ(H().Cell()->geometry(), QRect(cell.x(), cell.y(), cell.width() / 2, cell.height()));
    EXPECT_EQ(H().Units()->geometry(),
              QRect(cell.x() + cell.width() / 2, cell.y(), cell.width() / 2, cell.height()));
    // The cell's text "4 ppm" is split when the edit begins: the number goes into the box and the
    // unit into the chooser.
    EXPECT_EQ(H().Cell()->text(), "4");
    EXPECT_EQ(H().Units()->currentText(), "ppm");
    Texts units;
    for (int i = 0; i < H().Units()->count(); ++i) {
        units.push_back(H().Units()->itemText(i).toStdString());
    }
    EXPECT_EQ(units, (Texts{"ppm", "%"}));

    // Another unit, then a click on another cell stores the value in it.
    H().Units()->setCurrentIndex(1);
    H().Cell()->setFocus();
    // Picking a unit leaves the number in the box, so it is selected first. Otherwise the typed
    // digits would be added to the 4.
    H().Cell()->selectAll();
    QTest::keyClicks(H().Cell(), "0.0051");
    H().ClickCell(3, 3);
    EXPECT_FALSE(H().Cell()->isVisible());
    EXPECT_FALSE(H().Units()->isVisible());
    // Number and chosen unit are joined again when the edit is stored, although the click on
    // another cell did not touch the chooser.
    EXPECT_EQ(H().Text(1, 2), "0.0051 %");

    // Escape hides both and keeps the cell.
    H().ClickCell(2, 2);
    // A digit starts the edit in place of the old value, so Escape has something to discard: the
    // cell must go back to 0.020 % and not keep the 9.
    QTest::keyClick(H().Grid(), Qt::Key_9);
    ASSERT_TRUE(H().Units()->isVisible());
    QTest::keyClick(H().Cell(), Qt::Key_Escape);
    EXPECT_FALSE(H().Cell()->isVisible());
    EXPECT_FALSE(H().Units()->isVisible());
    EXPECT_EQ(H().Text(2, 2), "0.020 %");

    // Column 0 starts nothing.
    H().ClickCell(2, 0);
    // Both ways of starting an edit are tried, a digit and the space bar, since either alone could
    // be blocked while the other still worked.
    QTest::keyClick(H().Grid(), Qt::Key_5);
    QTest::keyClick(H().Grid(), Qt::Key_Space);
    EXPECT_FALSE(H().Cell()->isVisible());
    EXPECT_FALSE(H().Units()->isVisible());
    EXPECT_EQ(H().Text(2, 0), "120");
}

// From the keyboard alone: Tab from the edit box to the unit chooser, an arrow
// key picks the unit, Enter stores the edit; Escape there abandons it.
TEST_F(TabbedEditorTest, UnitChosenWithTheKeyboardIsStoredByEnterInTheChooser) {
    OpenExisting("CS300A", Fixture("CS300A"));
    // The focus checks below need an active window; without one, focusWidget() returns null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    H().Type(1, 2, "7");
    QTest::keyClick(H().Cell(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), H().Units());
    // The chooser begins at the cell's own unit, ppm, and the list is ppm then %, so one step down
    // reaches %.
    QTest::keyClick(H().Units(), Qt::Key_Down);
    EXPECT_EQ(H().Units()->currentText(), "%");
    QTest::keyClick(H().Units(), Qt::Key_Return);
    EXPECT_FALSE(H().Cell()->isVisible());
    EXPECT_FALSE(H().Units()->isVisible());
    // The value is not converted between units: 7 typed with % chosen is stored as 7 %, shown with
    // four decimals.
    EXPECT_EQ(H().Text(1, 2), "7.0000 %");
    // The focus goes back to the grid, so the user can move on to the next cell without the mouse.
    EXPECT_EQ(QApplication::focusWidget(), H().Grid()->View());

    H().Type(2, 2, "9");
    QTest::keyClick(H().Cell(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), H().Units());
    QTest::keyClick(H().Units(), Qt::Key_Escape);
    EXPECT_FALSE(H().Cell()->isVisible());
    EXPECT_FALSE(H().Units()->isVisible());
    EXPECT_EQ(H().Text(2, 2), "0.020 %");
    // Escape in the chooser ends only the edit. It must not go on to the window and close it with
    // all its pages.
    EXPECT_TRUE(form_->isVisible());
}

TEST_F(TabbedEditorTest, AUnitTheListLacksIsShownAndKeptByAnUnchangedCommit) {
    // A hand-edited file: a ninth frequency on the 10 ohm page, beyond the
    // rows the formats are laid out for, with its uncertainty in "PPM".
    const std::string extra =
        "*      200 :     1.08 ohm :   5.0 PPM :       1.08 ohm :    1.08 ohm";
    std::string file = Fixture("RS400A");
    const std::string last100 =
        "*      100 :     1.07 ohm :   0.00120 % :       1.07 ohm :    1.07 ohm\r\n";
    // The row goes in directly behind the last row of the first section that holds this line: the
    // position found plus the line's length is the start of the next line.
    file.insert(file.find(last100) + last100.size(), extra + "\r\n");
    frmCalDataTabInput& form = OpenExisting("RS400A", file);
    H().ClickTab(3);
    ASSERT_EQ(H().Text(8, 2), "5.0 PPM");
    H().ClickCell(8, 2);
    // Return starts the edit on the present value, which appears as the plain number 5 and without
    // its decimal.
    QTest::keyClick(H().Grid(), Qt::Key_Return);
    EXPECT_EQ(H().Cell()->text(), "5");
    Texts units;
    for (int i = 0; i < H().Units()->count(); ++i) {
        units.push_back(H().Units()->itemText(i).toStdString());
    }
    // The comparison of units minds upper and lower case: "PPM" is not taken for "ppm" but added
    // behind the two usual units, for this cell.
    EXPECT_EQ(units, (Texts{"ppm", "%", "PPM"}));
    EXPECT_EQ(H().Units()->currentText(), "PPM");
    H().ClickCell(8, 1);
    // A commit with nothing changed must leave the text alone. Built again from the box, which
    // shows 5, the cell could lose its ".0".
    EXPECT_EQ(H().Text(8, 2), "5.0 PPM");
    static_cast<void>(form);
}

// --- the resistor set -------------------------------------------------------

TEST_F(TabbedEditorTest, Rs400aRoundTripChangesOnlyTheEditedLines) {
    frmCalDataTabInput& form = OpenExisting("RS400A", Fixture("RS400A"));
    EXPECT_FALSE(H().PageSerial()->isVisible());
    // This caption is itself a QLineEdit in the form, so it is looked up by that type.
    EXPECT_FALSE(H().Child<QLineEdit>("lblTabSerial")->isVisible());
    EXPECT_FALSE(H().Option()->isVisible());
    EXPECT_EQ(H().TabTexts(), (Texts{"DC Registance", "Indactance / Parallel Capacitance",
                                     "HF Calibration at 10ohm", "HF Calibration at 100ohm",
                                     "HF Calibration at 1kohm", "HF Calibration at 10kohm",
                                     "HF Calibration at 100kohm"}));
    // The cell keeps three decimals, so 10.0041 is stored as 10.004, as the expected line below
    // shows.
    H().TypeAndEnter(2, 2, "10.0041");
    H().ClickTab(5);
    H().ClickCell(3, 2);
    // The edit begins with 0, the unit is changed in the middle, and ".02" follows. The box must
    // keep the 0 through the change, to give 0.02 %.
    QTest::keyClick(H().Grid(), Qt::Key_0);
    H().Units()->setCurrentText("%");
    QTest::keyClicks(H().Cell(), ".02");
    // The edit on the fifth tab is still running, so OK has to store it before writing the file.
    H().Click("btnOk");
    EXPECT_TRUE(form.Saved());
    // The expected bytes are built from the original by exchanging two lines, which shows that no
    // other line changed.
    std::string expected =
        ReplaceLine(Fixture("RS400A"), "*   RS402A :       10 mohm :     10.002  mohm : 0.00010 %",
                    "*   RS402A :       10 mohm :     10.004  mohm : 0.00010 %");
    expected = ReplaceLine(
        expected, "*      0.5 :   1.0408 kohm :   0.00100 % :         1.0 uS :      1.0 uS",
        "*      0.5 :   1.0408 kohm :      0.02 % :         1.0 uS :      1.0 uS");
    EXPECT_EQ(ReadBytes(CalPath("RS400A/SN00815")), expected);
    // Comparing with the stored file as well ties that file to the two-line change, so the
    // failed-save test can rely on it.
    EXPECT_EQ(ReadBytes(CalPath("RS400A/SN00815")), Fixture("RS400A-edited"));
}

// --- what the editor refuses --------------------------------------------------

TEST_F(TabbedEditorTest, FailedSaveKeepsTheWindowEveryPageAndTheOldFile) {
    frmCalDataTabInput& form = OpenExisting("RS400A", Fixture("RS400A"));
    H().TypeAndEnter(2, 2, "10.0041");
    H().ClickTab(5);
    H().ClickCell(3, 2);
    QTest::keyClick(H().Grid(), Qt::Key_0);
    H().Units()->setCurrentText("%");
    QTest::keyClicks(H().Cell(), ".02");
    // The disk fills up within the header.
    auto full = std::make_unique<testsupport::FileFault>(testsupport::FileStep::Write, ENOSPC, 100);
    // The answer is queued before the click, since the message comes up during the save and needs
    // its reply then.
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    H().Click("btnOk");
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].icon, MsgIcon::Critical);
    // rfind with position 0 looks only at the start of the text, so this is a "begins with" check.
    // What follows may depend on the system's error.
    EXPECT_EQ(dialogs_.messages()[0].text.rfind("The calibration data could not be saved.", 0), 0u);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.Saved());
    // The write failed after part of the header, yet the old file is complete: the failed attempt
    // must not have touched it.
    EXPECT_EQ(ReadBytes(CalPath("RS400A/SN00815")), Fixture("RS400A"));
    // OK had already stored the running edit before the write failed, and it must still be there,
    // so that the user can try again.
    EXPECT_EQ(H().Text(3, 2), "0.02 %");
    H().ClickTab(1);
    EXPECT_EQ(H().Text(2, 2), "10.004  mohm");

    // Shows that the write really met the fault, so the message above did not come from something
    // else. It is read before the fault is removed.
    EXPECT_GT(full->failures(), 0);
    full.reset();
    // Nothing is typed again. The second OK writes the same edits from both pages, now that there
    // is room.
    H().Click("btnOk");
    EXPECT_TRUE(form.Saved());
    EXPECT_EQ(ReadBytes(CalPath("RS400A/SN00815")), Fixture("RS400A-edited"));
}

TEST_F(TabbedEditorTest, SerialNumbersAndDatesOkRefuses) {
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    };
    // A null message stands for the refusals whose text is checked only at its beginning. The year
    // "20O5" holds the letter O, not a zero.
    const Case cases[] = {
        {"txtSerial", "", "Please input serial number"},
        {"txtSerial", "   ", "Please input serial number"},
        {"txtSerial", "22/07", nullptr},
        {"txtSerial", "A.123", nullptr},
        {"txtCalYear", "20O5", "The year of the Calibration Date must be a whole number"},
        {"txtDueDay", "1.5", "The day of the Calibration Due Date must be a whole number"},
    };
    // Each case starts with a new editor, so a refused value cannot influence the next one.
    for (const Case& c : cases) {
        frmCalDataTabInput& form = OpenNew("CS300A");
        // The serial number and a cell are filled in properly first, so the box under test is the
        // only reason for a refusal.
        H().SetText("txtSerial", "2207A01422");
        H().TypeAndEnter(1, 1, "2");
        H().SetText(c.box, c.text);
        // Drops the messages of the previous case, since exactly one is expected after the click.
        dialogs_.Clear();
        dialogs_.AnswerMessage(MsgAnswer::Ok);
        H().Click("btnOk");
        ASSERT_EQ(dialogs_.messages().size(), 1u) << c.box << " '" << c.text << "'";
        if (c.message != nullptr) {
            EXPECT_EQ(dialogs_.messages()[0], Info(c.message));
        } else {
            EXPECT_EQ(dialogs_.messages()[0].text.rfind("This serial number cannot be used", 0),
                      0u);
        }
        EXPECT_TRUE(form.isVisible());
        // The typed 2 is still in the grid, in six decimals: a refusal must not cost the user any
        // input.
        EXPECT_EQ(H().Text(1, 1), "2.000000pF");
        // The folder must be empty, so a refused save leaves no half-written file either.
        EXPECT_TRUE(platform::ListFolder(CalPath("CS300A")).empty()) << c.box;
    }
}

TEST_F(TabbedEditorTest, OptionSerialTextsAreRefusedAsPageSerials) {
    frmCalDataTabInput& form = OpenExisting("CS300C", Fixture("CS300C"));
    // On the option page: "*" typed and another tab clicked would switch the
    // option off behind the tab strip's back.
    H().ClickTab(4);
    H().SetText("txtTabSerial", "*");
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    H().ClickTab(1);
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{Info(kProtocolSerialRefused)});
    EXPECT_EQ(form.CalData()->GetCalPageCount(), 4);
    EXPECT_EQ(form.CalData()->GetCalPageSerial(3), "P1004");
    EXPECT_EQ(H().Tabs()->count(), 4);
    EXPECT_TRUE(H().Option()->isChecked());
    // The option page stays, with the text typed selected for correction.
    EXPECT_EQ(H().Tabs()->currentIndex(), 3);
    EXPECT_EQ(H().PageSerial()->text(), "*");
    EXPECT_EQ(H().PageSerial()->selectedText(), "*");
    EXPECT_TRUE(H().PageSerial()->hasFocus());
    H().SetText("txtTabSerial", "P1004");

    // "/" on the current page at OK: refused, the text stays for correction
    // and nothing is saved.
    H().SetText("txtTabSerial", "/");
    dialogs_.Clear();
    dialogs_.AnswerMessage(MsgAnswer::Ok);
    H().Click("btnOk");
    EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{Info(kProtocolSerialRefused)});
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.Saved());
    EXPECT_EQ(H().PageSerial()->selectedText(), "/");
    EXPECT_EQ(ReadBytes(CalPath("CS300C/SN00311")), Fixture("CS300C"));

    H().SetText("txtTabSerial", "P1004");
    H().Click("btnOk");
    EXPECT_TRUE(form.Saved());
    EXPECT_EQ(ReadBytes(CalPath("CS300C/SN00311")), Fixture("CS300C"));
}

TEST_F(TabbedEditorTest, APageSerialOutsideLatin1OrWithALineBreakIsRefused) {
    const std::string refused =
        "The Serial Number of CS301A holds the character \"\u4e2d\", which calibration files "
        "cannot store: they hold Latin-1 text only. Please replace it.";
    // Left by a tab change, and typed on the page shown at OK.
    for (const bool atOk : {false, true}) {
        frmCalDataTabInput& form = OpenExisting("CS300A", Fixture("CS300A"));
        H().Paste("txtTabSerial", QString::fromUtf8("P1\u4e2d"));
        dialogs_.Clear();
        dialogs_.AnswerMessage(MsgAnswer::Ok);
        if (atOk) {
            H().Click("btnOk");
        } else {
            H().ClickTab(2);
        }
        EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{Info(refused)}) << atOk;
        EXPECT_EQ(form.CalData()->GetCalPageSerial(0), "P1001");
        // The first page stays, the text typed in its box, selected, for
        // correction.
        EXPECT_EQ(H().Tabs()->currentIndex(), 0) << atOk;
        EXPECT_EQ(H().PageSerial()->text(), QString::fromUtf8("P1\u4e2d")) << atOk;
        EXPECT_EQ(H().PageSerial()->selectedText(), QString::fromUtf8("P1\u4e2d")) << atOk;
        EXPECT_TRUE(H().PageSerial()->hasFocus()) << atOk;
        EXPECT_FALSE(form.Saved());
        EXPECT_EQ(ReadBytes(CalPath("CS300A/SN01422")), Fixture("CS300A"));
    }
    H().Paste("txtTabSerial", QStringLiteral("P1001"));

    // A line break (a pasted spreadsheet cell) would split the page line: a
    // row of the paste would become the page's first row.
    const std::string lineBreak =
        "The Serial Number of CS301A holds a line break or another control character, which "
        "a line of a calibration file cannot hold. Please remove it.";
    for (const char* pasted : {"P7\r\n* 99999 : 1.0pF : 1 : 2 : 3", "P7\r\n", "P7\t"}) {
        H().Paste("txtTabSerial", QString::fromLatin1(pasted));
        dialogs_.Clear();
        dialogs_.AnswerMessage(MsgAnswer::Ok);
        H().Click("btnOk");
        EXPECT_EQ(dialogs_.messages(), std::vector<MessageRequest>{Info(lineBreak)}) << pasted;
        // What was pasted stays in the box, selected, for correction.
        EXPECT_TRUE(H().PageSerial()->text().startsWith(QStringLiteral("P7"))) << pasted;
        EXPECT_EQ(H().PageSerial()->selectedText(), H().PageSerial()->text()) << pasted;
        EXPECT_FALSE(form_->Saved());
        EXPECT_EQ(ReadBytes(CalPath("CS300A/SN01422")), Fixture("CS300A"));
    }

    H().Paste("txtTabSerial", QString::fromUtf8("P1\u00e9"));
    dialogs_.Clear();
    H().Click("btnOk");
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(ReadBytes(CalPath("CS300A/SN01422")),
              ReplaceLine(Fixture("CS300A"), "#CS301A    :     P1001", "#CS301A    :     P1\xe9"));
}

// A page serial line written by hand with a tab in its value opens and saves
// back as it was; only a control character the user brings in is refused.
TEST_F(TabbedEditorTest, APageSerialWithATabFromTheFileSavesBackAsItWas) {
    const std::string file =
        ReplaceLine(Fixture("CS300A"), "#CS301A    :     P1001", "#CS301A    :     P1\t001");
    frmCalDataTabInput& form = OpenExisting("CS300A", file);
    dialogs_.Clear();
    // Going away and back makes the editor store the page serial from the box once before OK does
    // so again. Unchanged text must pass both times in spite of its tab.
    H().ClickTab(2);
    H().ClickTab(1);
    H().Click("btnOk");
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_TRUE(form.Saved());
    EXPECT_EQ(ReadBytes(CalPath("CS300A/SN01422")), file);
}

// Tab goes top to bottom, left to right: the header, the option box, the page
// serial, the tab strip, the grid, OK and Cancel; hidden boxes are passed over.
TEST_F(TabbedEditorTest, FocusStartsOnTheFirstFieldTheUserCanChangeAndTabGoesInVisualOrder) {
    auto walk = [](size_t count) {
        Texts names;
        for (size_t i = 0; i < count; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            names.push_back(focus != nullptr ? focus->objectName().toStdString() : "(none)");
        }
        return names;
    };

    OpenNew("CS300C");
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    EXPECT_EQ(QApplication::focusWidget(), H().Child<QLineEdit>("txtSerial"));
    // After the grid: the checks, the plot's controls, the buttons (Undo and
    // Redo while there is nothing to undo are passed over; the interpolation
    // limit is the single table's).
    Texts expected = {"txtCalNo",   "txtCalYear",         "cmbCalMonth",   "txtCalDay",
                      "txtDueYear", "cmbDueMonth",        "txtDueDay",     "txtComment",
                      "chkCheck",   "txtTabSerial",       "tTab",          "gridView",
                      "lstChecks",  "chkLogFrequency",    "btnExportPlot", "chkPlot",
                      "btnHistory", "btnComparePrevious", "btnOk",         "btnCancel",
                      "txtSerial"};
    EXPECT_EQ(walk(expected.size()), expected);

    // An existing file: the serial number cannot change and is passed over.
    OpenExisting("RS400A", Fixture("RS400A"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    EXPECT_EQ(QApplication::focusWidget(), H().Child<QLineEdit>("txtCalNo"));
    // The resistors of the DC page stand on no frequency axis: no scale to
    // choose.
    expected = {"txtCalYear",    "cmbCalMonth", "txtCalDay",  "txtDueYear",         "cmbDueMonth",
                "txtDueDay",     "txtComment",  "tTab",       "gridView",           "lstChecks",
                "btnExportPlot", "chkPlot",     "btnHistory", "btnComparePrevious", "btnOk",
                "btnCancel",     "txtCalNo"};
    EXPECT_EQ(walk(expected.size()), expected);
}

// The window grows: the grid takes the room (more than ten rows show), its
// columns keep their shares, the tab strip spans it; the next editor opens at
// that size.
TEST_F(TabbedEditorTest, EditorGrowsWithTheGridAndKeepsItsSizeForTheNextOpening) {
    std::string bytes = Fixture("RS400A");
    // A DC section of 30 resistors.
    std::string rows;
    for (int i = 10; i < 40; ++i) {
        rows +=
            "*   RS4" + std::to_string(i) + "A :        1 kohm :     1.00000 kohm : 0.00030 %\r\n";
    }
    // The first "!END" closes the first section, so the rows put in before it belong to the DC
    // page shown at opening.
    const size_t end = bytes.find("!END\r\n");
    ASSERT_NE(end, std::string::npos);
    bytes.insert(end, rows);
    OpenExisting("RS400A", bytes);
    QTableView* view = H().Grid()->View();
    auto visibleRows = [view] {
        // Counts from the row at the top edge to the row at the bottom edge, so rows that are only
        // partly visible count too.
        return view->rowAt(view->viewport()->height() - 1) - view->rowAt(0) + 1;
    };
    const QSize before = form_->size();
    const QSize gridBefore = view->size();
    const int col0 = view->columnWidth(0);
    const int col3 = view->columnWidth(3);
    EXPECT_LE(visibleRows(), 12);

    const QSize bigger = before + QSize(300, 400);
    form_->resize(bigger);
    // Lets the layout finish before the sizes are read.
    QApplication::processEvents();
    EXPECT_EQ(form_->size(), bigger);
    // The grid grows by exactly what the window gained, so no other widget takes a part of the new
    // room.
    EXPECT_EQ(view->size(), gridBefore + QSize(300, 400));
    EXPECT_EQ(H().Tabs()->width(), H().Grid()->width());
    EXPECT_GT(visibleRows(), 20);
    // Columns are expected to grow by the same factor as the view. One pixel of tolerance allows
    // for rounding to whole widths.
    const double grow = static_cast<double>(view->width()) / gridBefore.width();
    EXPECT_NEAR(view->columnWidth(0), col0 * grow, 1.0);
    EXPECT_NEAR(view->columnWidth(3), col3 * grow, 1.0);
    // The edit box still lies over its cell.
    H().Type(25, 2, "5");
    const QRect cell = H().Grid()->CellRect(25, 2, form_.get());
    EXPECT_EQ(H().Cell()->geometry().topLeft(), cell.topLeft());
    H().Click("btnCancel");

    OpenNew("RS400A");
    // This is a new window opened on new data, so the size was remembered outside the editor that
    // was resized.
    EXPECT_EQ(form_->size(), bigger);
    // Back to the first size, so the editors of later tests open as usual.
    form_->resize(before);
    QApplication::processEvents();
    EXPECT_EQ(H().Grid()->View()->size(), gridBefore);
    H().Click("btnCancel");
}

// A page serial longer than a text box holds by default, from a file written
// elsewhere: shown whole, and OK without a change writes the file back as it was.
TEST_F(TabbedEditorTest, ALongPageSerialFromAFileIsSavedWhole) {
    // With 40004 characters the text is longer than the 32767 a QLineEdit holds unless told
    // otherwise. The "-end" makes a cut tail visible.
    const std::string serial = std::string(40000, 'S') + "-end";
    const std::string bytes =
        ReplaceLine(Fixture("CS300A"), "#CS302A    :     P1002", "#CS302A    :     " + serial);
    frmCalDataTabInput& form = OpenExisting("CS300A", bytes);
    H().ClickTab(2);
    EXPECT_EQ(H().PageSerial()->text().size(), static_cast<qsizetype>(serial.size()));
    // Leaving the page stores its serial number from the box, so a box that had shortened the text
    // would damage it here.
    H().ClickTab(1);
    H().Click("btnOk");
    EXPECT_TRUE(form.Saved());
    EXPECT_EQ(ReadBytes(CalPath("CS300A/SN01422")), bytes);
}

// A line break pasted into a header box (a spreadsheet cell copies with one)
// would split its header line, the rest read as a line of its own.
TEST_F(TabbedEditorTest, HeaderBoxesWithALineBreakAreRefusedNamingTheField) {
    const struct {
        const char* box;
        const char* field;
    } cases[] = {
        {"txtSerial", "Serial Number"},
        {"txtCalNo", "Calibration Number"},
        {"txtComment", "Comment"},
    };
    for (const auto& c : cases) {
        OpenNew("CS300A");
        // A usable serial number is set first, so the calibration number and comment cases are not
        // refused for an empty one. In the first case the paste replaces it.
        H().SetText("txtSerial", "2207A01422");
        H().Paste(c.box, QStringLiteral("AB\r\nCDEFG"));
        dialogs_.Clear();
        dialogs_.AnswerMessage(MsgAnswer::Ok);
        H().Click("btnOk");
        EXPECT_EQ(dialogs_.messages(),
                  std::vector<MessageRequest>{
                      Info(std::string("The ") + c.field +
                           " holds a line break or another control character, which a line of a "
                           "calibration file cannot hold. Please remove it.")})
            << c.box;
        EXPECT_FALSE(form_->Saved());
        EXPECT_TRUE(platform::ListFolder(CalPath("CS300A")).empty()) << c.box;
    }
}

TEST_F(TabbedEditorTest, AFileAnotherProgramWroteIsAskedAboutBeforeOkReplacesIt) {
    frmCalDataTabInput& form = OpenExisting("CS300A", Fixture("CS300A"));
    const std::string path = CalPath("CS300A/SN01422");
    // An edit is made before the file changes on disk, so the test can see that answering No keeps
    // it.
    H().TypeAndEnter(1, 1, "3");
    // Written by another process after the editor has read the file. The path is passed as the
    // shell's $0 and not put into the command text, so no character in it needs quoting; 0 means
    // the shell ran and succeeded.
    ASSERT_EQ(QProcess::execute(
                  "/bin/sh", {"-c", "printf 'other\\r\\n' > \"$0\"", QString::fromStdString(path)}),
              0);
    dialogs_.AnswerMessage(MsgAnswer::No);
    H().Click("btnOk");
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs_.messages()[0].text.rfind("The file " + path + " has been changed", 0), 0u);
    EXPECT_TRUE(form.isVisible());
    // After No, the other program's bytes stay on disk and the window stays open with the edit, so
    // nothing from either side is lost.
    EXPECT_EQ(ReadBytes(path), "other\r\n");
    EXPECT_EQ(H().Text(1, 1), "3.000000pF");
}

TEST_F(TabbedEditorTest, CancelDiscardsEveryPage) {
    frmCalDataTabInput& form = OpenExisting("CS300A", Fixture("CS300A"));
    // This edit is stored in the first page, while the serial number typed below is still only in
    // its box. Cancel has to drop both kinds.
    H().TypeAndEnter(1, 1, "3");
    H().ClickTab(3);
    H().SetText("txtTabSerial", "NEW-3");
    H().Click("btnCancel");
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Saved());
    EXPECT_EQ(ReadBytes(CalPath("CS300A/SN01422")), Fixture("CS300A"));
    // Exactly one file remains, so cancelling wrote no second one beside the original.
    EXPECT_EQ(platform::ListFolder(CalPath("CS300A")).size(), 1u);
}

}  // namespace
