// SPDX-License-Identifier: GPL-3.0-or-later
// The editors' pieces on their own, as other windows will use them: a date
// with other ranges and an empty month, and the in-cell edit box with a unit
// chooser beside it on a paged grid.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "editors/ui/CellEditor.h"
#include "editors/ui/TableGrid.h"
#include "support/GridRows.h"
#include "widgets/DateFields.h"
#include "widgets/UpDownSpinner.h"

namespace {

constexpr DateNames kNames{"txtYear", "cmbMonth", "txtDay", "udYear", "udDay"};

TEST(DateFieldsPiece, RangesAndAnEmptyMonthAsGiven) {
    QWidget form;
    // Years 1900 to 2037, days 1 to 31, and an empty entry before the months. That makes 13
    // entries and puts JAN at index 1 instead of 0.
    const DateFields d = DateFields::Create(&form, kNames, DateRange{1900, 2037, 1, 31, true});
    ASSERT_EQ(d.month->count(), 13);
    EXPECT_EQ(d.month->itemText(0), "");
    EXPECT_EQ(d.month->itemText(1), "JAN");
    EXPECT_EQ(d.month->itemText(12), "DEC");

    d.Show(1900, "MAR", 31);
    EXPECT_EQ(d.Month(), "MAR");
    // Texts that are no month show the empty entry and read back empty.
    for (const char* text : {"", "mar", "13"}) {
        // The match is on the exact text, so "mar" counts as no month although "MAR" is one.
        d.Show(1900, text, 31);
        EXPECT_EQ(d.month->currentIndex(), 0) << text;
        EXPECT_EQ(d.Month(), "") << text;
    }

    // The spinners keep to the ranges given.
    d.udYear->SetPosition(1850);
    // A position below the range is pulled up to its lower end: 1850 becomes 1900.
    EXPECT_EQ(d.year->text(), "1900");
    d.udYear->SetPosition(2037);
    // At the upper end a further click stays at 2037 and does not wrap round to 1900.
    d.udYear->UpButton()->click();
    EXPECT_EQ(d.year->text(), "2037");
    d.udDay->SetPosition(31);
    d.udDay->UpButton()->click();
    EXPECT_EQ(d.day->text(), "31");

    // Picking the empty month leaves the day; picking FEB of 1900 limits it.
    d.Show(1900, "MAR", 31);
    d.month->setCurrentIndex(0);
    // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex, so
    // the test sends it itself to set off the limit on the day.
    emit d.month->activated(0);
    EXPECT_EQ(d.day->text(), "31");
    // Index 2 is FEB because the empty entry takes index 0. 1900 divides by 100 but not by 400, so
    // it is no leap year: the day falls from 31 to 28 and the spinner's maximum goes with it.
    d.month->setCurrentIndex(2);
    emit d.month->activated(2);
    EXPECT_EQ(d.day->text(), "28");
    EXPECT_EQ(d.udDay->Maximum(), 28);
}

TEST(DateFieldsPiece, WithoutAnEmptyMonthAnUnknownTextLeavesNoChoice) {
    QWidget form;
    // The default range has no empty entry to fall back on, so an unknown text leaves index -1
    // where the test above gets 0. Month() reads back empty in both cases.
    const DateFields d = DateFields::Create(&form, kNames, DateRange{});
    EXPECT_EQ(d.month->count(), 12);
    d.Show(2005, "XYZ", 1);
    EXPECT_EQ(d.month->currentIndex(), -1);
    EXPECT_EQ(d.Month(), "");
    EXPECT_EQ(d.udYear->Minimum(), 1904);
}

// A form with a three-column grid, the edit box and a unit chooser; column 2
// carries units, as a capacitor page does.
class CellEditorPiece : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&form_);
        grid_ = new TableGrid(&form_);
        layout->addWidget(grid_);
        box_ = new QLineEdit(&form_);
        chooser_ = new QComboBox(&form_);
        grid_->SetCols(3);
        for (int c = 0; c < 3; ++c) {
            grid_->SetColWidth(c, 1500);
        }
        // Tabs part the columns. The two items become grid rows 1 and 2, since row 0 is the
        // heading row.
        grid_->AddItem("1\t2\t10 nF");
        grid_->AddItem("3\t4\t20 pF");
        cells_ = new CellEditor(grid_, box_, &form_);
        cells_->SetUnitChooser(chooser_);
        // Reads page_ at the time of the call, so a test changes the page by setting page_.
        cells_->currentPage = [this] { return page_; };
        // Column 0 cannot be edited.
        cells_->canEdit = [](const CellRef& at) { return at.col >= 1; };
        // Splits at the first blank: "10 nF" puts "10" in the box and "nF" in unit. A text without
        // a blank goes in whole and leaves unit as it was.
        cells_->editText = [](const CellRef&, const std::string& shown, std::string& unit) {
            const size_t blank = shown.find(' ');
            if (blank == std::string::npos) {
                return shown;
            }
            unit = shown.substr(blank + 1);
            return shown.substr(0, blank);
        };
        // An empty list means the cell has no units, and then no chooser is shown.
        cells_->unitsOf = [](const CellRef& at) {
            return at.col == 2 ? std::vector<std::string>{"pF", "nF", "uF"}
                               : std::vector<std::string>{};
        };
        // Notes the cell in stores_ and returns the text the grid is to show, "10" and "uF" as "10
        // uF". Without a unit no blank is added.
        cells_->storeText = [this](const CellRef& at, const std::string& entered,
                                   const std::string& unit) {
            stores_.push_back(at);
            return unit.empty() ? entered : entered + " " + unit;
        };
        form_.resize(600, 300);
        form_.show();
        // Widgets report focus only in the active window, so the hasFocus checks depend on this
        // and on the events being handled.
        QApplication::setActiveWindow(&form_);
        QApplication::processEvents();
    }

    // The first character goes to the grid and opens the edit, the others go to the box, so keys
    // must not be empty. The edit is left running for the test to end.
    void Type(int row, int col, const QString& keys) {
        grid_->SetCurrentCell(row, col);
        grid_->setFocus();
        QTest::keyClicks(grid_, keys.left(1));
        QTest::keyClicks(box_, keys.mid(1));
    }

    QWidget form_;
    TableGrid* grid_ = nullptr;
    QLineEdit* box_ = nullptr;
    QComboBox* chooser_ = nullptr;
    CellEditor* cells_ = nullptr;
    int page_ = 0;
    std::vector<CellRef> stores_;
};

TEST_F(CellEditorPiece, TheChooserCoversTheRightHalfPresetToTheCellsUnit) {
    grid_->SetCurrentCell(1, 2);
    grid_->setFocus();
    // Space opens the cell with its present text, where a typed character would replace it.
    QTest::keyClick(grid_, Qt::Key_Space);
    // Measured in the form's coordinates, because the box and the chooser are children of the form
    // and not of the grid.
    const QRect cell = grid_->CellRect(1, 2, &form_);
    ASSERT_TRUE(box_->isVisible());
    ASSERT_TRUE(chooser_->isVisible());
    EXPECT_EQ(box_->text(), "10");
    EXPECT_EQ(box_->geometry(), QRect(cell.x(), cell.y(), cell.width() / 2, cell.height()));
    EXPECT_EQ(chooser_->geometry(),
              QRect(cell.x() + cell.width() / 2, cell.y(), cell.width() / 2, cell.height()));
    EXPECT_EQ(chooser_->count(), 3);
    EXPECT_EQ(chooser_->currentText(), "nF");
    EXPECT_TRUE(box_->hasFocus());

    // Another unit, then a click on another cell stores the value with it.
    chooser_->setCurrentText("uF");
    // Here the rectangle is relative to the viewport, which is the widget that gets the click.
    const QRect other = grid_->CellRect(2, 1, grid_->View()->viewport());
    QTest::mouseClick(grid_->View()->viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_FALSE(box_->isVisible());
    EXPECT_FALSE(chooser_->isVisible());
    // The number was left alone, so only the unit differs from "10 nF".
    EXPECT_EQ(grid_->TextMatrix(1, 2), "10 uF");
}

TEST_F(CellEditorPiece, CellsWithoutUnitsShowNoChooserAndStoreNoUnit) {
    Type(1, 1, "77");
    EXPECT_FALSE(chooser_->isVisible());
    EXPECT_EQ(box_->geometry(), grid_->CellRect(1, 1, &form_));
    QTest::keyClick(box_, Qt::Key_Return);
    EXPECT_EQ(grid_->TextMatrix(1, 1), "77");

    // A chooser left over from an earlier edit gives no unit either.
    Type(2, 2, "5");
    QTest::keyClick(box_, Qt::Key_Return);
    // The typed 5 replaces the 20, while the unit stays the one the cell had.
    EXPECT_EQ(grid_->TextMatrix(2, 2), "5 pF");
    Type(2, 1, "6");
    QTest::keyClick(box_, Qt::Key_Return);
    EXPECT_EQ(grid_->TextMatrix(2, 1), "6");
}

TEST_F(CellEditorPiece, EscapeHidesBothAndKeepsTheCell) {
    Type(2, 2, "9");
    ASSERT_TRUE(chooser_->isVisible());
    QTest::keyClick(box_, Qt::Key_Escape);
    EXPECT_FALSE(box_->isVisible());
    EXPECT_FALSE(chooser_->isVisible());
    EXPECT_EQ(grid_->TextMatrix(2, 2), "20 pF");
    // storeText was not called at all, so the old text was not merely written back.
    EXPECT_TRUE(stores_.empty());
    EXPECT_TRUE(grid_->hasFocus());
}

TEST_F(CellEditorPiece, TheCommitStoresIntoThePageTheEditStartedOn) {
    // The page is noted when the edit starts. The commit has to hand over page 1 even though
    // currentPage already answers 2.
    page_ = 1;
    Type(1, 1, "4");
    page_ = 2;  // the window moves on before it commits
    cells_->Commit();
    ASSERT_EQ(stores_.size(), 1u);
    EXPECT_EQ(stores_[0].page, 1);
    EXPECT_EQ(stores_[0].row, 1);
    EXPECT_EQ(stores_[0].col, 1);
    EXPECT_FALSE(cells_->IsEditing());
    cells_->Commit();  // nothing running: nothing stored
    EXPECT_EQ(stores_.size(), 1u);
}

// Every way the view moves its cells under a running edit ends the edit into
// the cell it started in; no other cell changes.
TEST_F(CellEditorPiece, CellsMovingUnderTheBoxEndTheEditIntoItsCell) {
    struct Way {
        const char* name;
        std::function<void(QTableView*)> move;
    };
    const std::vector<Way> ways = {
        {"wheel",
         [](QTableView* view) {
             QWidget* port = view->viewport();
             const QPointF at(port->width() / 2.0, port->height() / 2.0);
             // 120 units are one notch of a usual wheel, so this turns it three notches down.
             QWheelEvent wheel(at, port->mapToGlobal(at), QPoint(), QPoint(0, -360), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(port, &wheel);
         }},
        {"vertical scroll bar",
         [](QTableView* view) {
             view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
         }},
        {"horizontal scroll bar",
         [](QTableView* view) {
             view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
         }},
        {"column sized", [](QTableView* view) { view->horizontalHeader()->resizeSection(0, 40); }},
        {"row sized", [](QTableView* view) { view->verticalHeader()->resizeSection(0, 60); }},
    };
    // These become grid rows 3 to 42. Together with the smaller form below they give both scroll
    // bars something to scroll, which the ways above need.
    for (int i = 0; i < 40; ++i) {
        grid_->AddItem("r\t" + std::to_string(i) + "\t1 nF");
    }
    form_.resize(250, 200);
    QApplication::processEvents();
    QTableView* view = grid_->View();
    ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
    ASSERT_GT(view->horizontalScrollBar()->maximum(), 0);

    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way starts from the same view. Column 0 goes back to 100 and the first row to its
        // default height, so the later sizes of 40 and 60 are real changes that move or stretch
        // the cell under the box.
        view->scrollToTop();
        view->horizontalScrollBar()->setValue(0);
        view->horizontalHeader()->resizeSection(0, 100);
        view->verticalHeader()->resizeSection(0, view->verticalHeader()->defaultSectionSize());
        // Two rows just below the edited one and one further down, as samples of the cells that
        // could slide under the box.
        const std::vector<std::string> before = {grid_->TextMatrix(2, 1), grid_->TextMatrix(3, 1),
                                                 grid_->TextMatrix(20, 1)};
        // Emptied for each way, so the count of one below belongs to this edit alone and a second
        // store would show.
        stores_.clear();
        Type(1, 1, "77");
        // Without an open box the checks after the move would pass for nothing.
        ASSERT_TRUE(box_->isVisible());

        way.move(view);
        EXPECT_FALSE(box_->isVisible());
        EXPECT_FALSE(chooser_->isVisible());
        EXPECT_FALSE(cells_->IsEditing());
        EXPECT_TRUE(grid_->hasFocus());
        ASSERT_EQ(stores_.size(), 1u);
        EXPECT_EQ(stores_[0].row, 1);
        EXPECT_EQ(grid_->TextMatrix(1, 1), "77");
        EXPECT_EQ((std::vector<std::string>{grid_->TextMatrix(2, 1), grid_->TextMatrix(3, 1),
                                            grid_->TextMatrix(20, 1)}),
                  before);
        // Puts the first value back, so that the next way has to store its 77 again to pass.
        grid_->SetTextMatrix(1, 1, "2");
    }

    // Scrolling with no edit running stores nothing.
    stores_.clear();
    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_TRUE(stores_.empty());
}

}  // namespace

namespace {

// The table rows the view shows, as "a|b" texts.
std::vector<std::string> ViewRows(const TableGrid& grid) {
    // Reads the model behind the view and not the grid's own texts, so the two can be compared.
    // The headings are not rows of the model, so entry 0 here is grid row 1.
    const QAbstractItemModel* model = grid.View()->model();
    std::vector<std::string> out;
    for (int r = 0; r < model->rowCount(); ++r) {
        std::string row;
        for (int c = 0; c < model->columnCount(); ++c) {
            row += (c ? "|" : "") + model->index(r, c).data().toString().toStdString();
        }
        out.push_back(row);
    }
    return out;
}

TEST(TableGridPiece, RowsCountFromTheHeadingRowAndTheViewShowsTheSame) {
    TableGrid grid;
    grid.SetCols(2);
    grid.SetTextMatrix(0, 0, "F");
    grid.SetTextMatrix(0, 1, "C");
    grid.AddItem("1\t10");
    // A field beyond the last column is dropped, and in the next item a missing one leaves its
    // cell empty: "3|30" and "4|".
    grid.AddItem("3\t30\tsurplus");
    grid.AddItem("4");
    grid.AddItem("2\t20", 2);  // before grid row 2
    grid.AddItem("0\t0", 1);
    grid.AddItem("9\t90", 99);  // out of range: at the end
    EXPECT_EQ(testsupport::GridText(grid),
              (std::vector<std::string>{"F|C", "0|0", "1|10", "2|20", "3|30", "4|", "9|90"}));
    EXPECT_EQ(ViewRows(grid),
              (std::vector<std::string>{"0|0", "1|10", "2|20", "3|30", "4|", "9|90"}));
    EXPECT_EQ(grid.View()->model()->headerData(1, Qt::Horizontal).toString(), "C");

    // Grid row 3 is row 2 of the view, which does not count the heading row.
    grid.SetCurrentCell(3, 1);
    EXPECT_EQ(grid.CurrentRow(), 3);
    EXPECT_EQ(grid.CurrentCol(), 1);
    EXPECT_EQ(grid.View()->currentIndex().row(), 2);
    // Takes out "2|20", the row just made current.
    grid.RemoveRow(3);
    grid.RemoveRow(0);   // the heading row stays
    grid.RemoveRow(99);  // nothing
    EXPECT_EQ(testsupport::GridText(grid),
              (std::vector<std::string>{"F|C", "0|0", "1|10", "3|30", "4|", "9|90"}));
    grid.SetCurrentCell(0, 0);  // no table row
    EXPECT_EQ(grid.CurrentRow(), 0);

    // Cut back while rows added since are not yet shown, then grown again.
    grid.AddItem("7\t70");
    // The count includes the heading row, so 3 keeps "0|0" and "1|10" and drops the rest, the new
    // "7|70" among them.
    grid.SetRows(3);
    grid.SetTextMatrix(2, 1, "11");
    // The row gained is empty: growing must not bring back "3|30", which stood there before the
    // cut.
    grid.SetRows(4);
    EXPECT_EQ(testsupport::GridText(grid), (std::vector<std::string>{"F|C", "0|0", "1|11", "|"}));
    EXPECT_EQ(ViewRows(grid), (std::vector<std::string>{"0|0", "1|11", "|"}));
    // The heading row cannot be cut away, so the count stops at 1 while the view has no rows left.
    grid.SetRows(0);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.View()->model()->rowCount(), 0);
}

}  // namespace
