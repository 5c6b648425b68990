// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The editors' grid: a table view behind the grid interface the calibration
// data models use. Everything the windows do with the grid goes through the
// grid's own operations, which count rows as the models do: grid row 0 is
// the heading row, table row k is grid row k + 1. The grid has no fixed
// column. Widths the models give in twips become pixels through Twips.h.
//
// The rows the models add one by one at the end are stored at once and shown
// to the view in one step (before the view next draws, takes input, or is
// asked anything through this class), so filling a long table costs about as
// much as building its texts.

#include <QRect>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "caldata/CalGrid.h"
#include "widgets/Twips.h"

class QTableView;

class TableGrid : public QWidget, public CalGrid {
    Q_OBJECT

public:
    explicit TableGrid(QWidget* parent = nullptr);
    ~TableGrid() override;

    // CalGrid: rows and columns in grid numbering (heading row included).
    int Rows() const override;
    void SetRows(int rows) override;
    int Cols() const override;
    void SetCols(int cols) override;
    std::string TextMatrix(int row, int col) const override;
    void SetTextMatrix(int row, int col, const std::string& text) override;
    void AddItem(std::string_view tabJoined) override;
    // Index 1 .. Rows() inserts before that grid row; anything else appends.
    void AddItem(std::string_view tabJoined, int index) override;
    // The width the columns can share: the inside of the grid less room for
    // the vertical scroll bar.
    int Width() const override;
    int ColWidth(int col) const override;
    void SetColWidth(int col, int twips) override;

    // The current cell in grid numbering: row 0 when no table row is current
    // (the heading row), column -1 when no cell is current.
    int CurrentRow() const;
    int CurrentCol() const;
    // A cell outside the table rows (row 0 included) makes no cell current.
    void SetCurrentCell(int row, int col);
    // The selected block of cells in grid numbering, or the current cell when
    // nothing is selected; false when there is neither.
    bool SelectedRange(int& top, int& left, int& bottom, int& right) const;
    // Selects the block (the current cell becomes its top left cell).
    void SelectRange(int top, int left, int bottom, int right);
    // Removes grid row `row` (1 .. Rows() - 1); other rows are left alone.
    void RemoveRow(int row);
    // Minimum row height, in twips.
    void SetRowHeightMin(int twips);
    // Where the cell of grid row `row` (>= 1), column `col` lies, in the
    // coordinates of `other` (a widget of the same window).
    QRect CellRect(int row, int col, const QWidget* other) const;
    // The font of a cell.
    QFont CellFont(int row, int col) const;
    // Scrolls the current cell into view.
    void ScrollToCurrent();

    // The view itself, for its scroll bars, viewport and sizes. Its rows are
    // the table rows counted from 0: use the operations above to address
    // cells.
    QTableView* View() const;

signals:
    // A character typed while the grid has the focus: its code (control
    // characters such as Enter 13, Backspace 8, Escape 27 included).
    void KeyTyped(int code);
    void CellDoubleClicked();
    void GotFocus();
    // The current cell has moved (after the move; the editors commit into the
    // cell they were editing).
    void CurrentCellLeft();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class GridModel;
    class GridView;

    // Shows the rows stored since the view last heard of them.
    void ShowPendingRows() const;
    // A key that types a character: true when it went to the editors.
    bool TypeKey(QKeyEvent* event);

    GridModel* model_;
    GridView* view_;
    bool forwarding_ = false;
};
