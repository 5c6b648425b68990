// SPDX-License-Identifier: GPL-3.0-or-later
// Both editors with a running in-cell edit while the user turns the mouse
// wheel over the grid or resizes the window: the box must never cover another
// cell than the one its value goes to. The edit ends, into the cell it
// started in, and no other cell changes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "editors/ui/TableGrid.h"
#include "editors/ui/frmCalDataInput.h"
#include "editors/ui/frmCalDataTabInput.h"
#include "store/CalStore.h"
#include "store/Globals.h"
#include "support/Overrides.h"
#include "support/TempDir.h"
#include "support/ui_EditorWindow.h"
#include "support/ui_ScriptedDialogs.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows Cells(const TableGrid& grid) {
    Rows out;
    for (int r = 0; r < grid.Rows(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < grid.Cols(); ++c) {
            row.push_back(grid.TextMatrix(r, c));
        }
        out.push_back(row);
    }
    return out;
}

// A CS300A file whose first page has more points than the tabbed editor's
// grid shows: the test file with 16 more lines after the page's first point.
std::string LongCs300aFile() {
    std::string here = __FILE__;
    here.erase(here.find_last_of('/') + 1);
    std::string bytes = testsupport::ReadBytes(here + "../data/tabbed/CS300A");
    const std::string first = "*          100 :       1.000010pF";
    const size_t at = bytes.find(first);
    EXPECT_NE(at, std::string::npos);
    const size_t next = bytes.find("\r\n", at) + 2;
    std::string more;
    for (int i = 0; i < 16; ++i) {
        more +=
            "*      1000000 :         1.0001pF :      0.08 :            1.07080 :   1.07200\r\n";
    }
    bytes.insert(next, more);
    return bytes;
}

// Turns the mouse wheel `notches` down over the middle of `viewport`.
void WheelDown(QWidget* viewport, int notches) {
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

struct EditCase {
    const char* model;
    bool tabbed;  // else new data in the single-table editor
    int row;      // grid numbering: row 1 is the first point
    int col;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.model << " row " << c.row << " col " << c.col;
}

class EditorScroll : public testsupport::EditorWindowTestWithParam<EditCase> {
protected:
    void SetUp() override {
        tmp_.MakeFolder(std::string("cal/") + GetParam().model);
        if (GetParam().tabbed) {
            ListOne("CS300A", "SN01422", LongCs300aFile());
            form_ = OpenEditor<frmCalDataTabInput>(0, GetParam().model);
        } else {
            form_ = OpenEditor<frmCalDataInput>(kNewCalData, GetParam().model);
        }
        ASSERT_FALSE(HasFailure());
    }

    std::unique_ptr<QWidget> form_;
};

TEST_P(EditorScroll, TheWheelEndsTheEditIntoItsOwnCell) {
    const EditCase& c = GetParam();
    auto* grid = form_->findChild<TableGrid*>("grid");
    auto* box = form_->findChild<QLineEdit*>("txtCell");
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(box, nullptr);
    QTableView* view = grid->View();
    view->scrollToTop();
    const Rows before = Cells(*grid);

    const QRect cell = grid->CellRect(c.row, c.col, view->viewport());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(box->isVisible());
    QTest::keyClicks(box, "9");

    WheelDown(view->viewport(), 3);
    ASSERT_GT(view->verticalScrollBar()->value(), 0) << "the grid did not scroll";
    // The box no longer stands over a cell it does not write to.
    if (box->isVisible()) {
        EXPECT_EQ(box->geometry(), grid->CellRect(c.row, c.col, form_.get()));
    }
    EXPECT_FALSE(box->isVisible());
    auto* units = form_->findChild<QComboBox*>("txtCellCmb");
    if (units != nullptr) {
        EXPECT_FALSE(units->isVisible());
    }
    EXPECT_TRUE(grid->hasFocus());

    // Enter, as the user presses it next, writes nothing more.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const Rows after = Cells(*grid);
    ASSERT_EQ(after.size(), before.size());
    for (size_t r = 0; r < after.size(); ++r) {
        if (static_cast<int>(r) == c.row) {
            const auto col = static_cast<size_t>(c.col);
            EXPECT_NE(after[r][col], before[r][col]) << "the edit was lost";
            for (size_t k = 0; k < after[r].size(); ++k) {
                if (static_cast<int>(k) != c.col) {
                    EXPECT_EQ(after[r][k], before[r][k]) << "row " << r << " col " << k;
                }
            }
        } else {
            EXPECT_EQ(after[r], before[r]) << "row " << r << " changed";
        }
    }
}

// A resized window gives the columns new widths: the box would stay over
// another column, so the edit ends there too.
TEST_P(EditorScroll, ResizingTheWindowEndsTheEditIntoItsOwnCell) {
    const EditCase& c = GetParam();
    auto* grid = form_->findChild<TableGrid*>("grid");
    auto* box = form_->findChild<QLineEdit*>("txtCell");
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(box, nullptr);
    QTableView* view = grid->View();
    view->scrollToTop();
    const std::string before = grid->TextMatrix(c.row, c.col);
    const QRect cell = grid->CellRect(c.row, c.col, view->viewport());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(box->isVisible());
    QTest::keyClicks(box, "9");

    const QRect old = grid->CellRect(c.row, c.col, form_.get());
    form_->resize(form_->width() + 300, form_->height() + 200);
    QApplication::processEvents();
    ASSERT_NE(grid->CellRect(c.row, c.col, form_.get()), old) << "the cell did not move";
    if (box->isVisible()) {
        EXPECT_EQ(box->geometry(), grid->CellRect(c.row, c.col, form_.get()));
    }
    EXPECT_FALSE(box->isVisible());
    EXPECT_NE(grid->TextMatrix(c.row, c.col), before) << "the edit was lost";
}

INSTANTIATE_TEST_SUITE_P(BothEditors, EditorScroll,
                         ::testing::Values(EditCase{"PW20A", false, 1, 1},
                                           EditCase{"CS300A", true, 1, 2}),
                         [](const ::testing::TestParamInfo<EditCase>& param) {
                             return std::string(param.param.tabbed ? "Tabbed" : "Single") +
                                    param.param.model;
                         });

}  // namespace
