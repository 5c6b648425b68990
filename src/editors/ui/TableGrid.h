#pragma once
// The editors' grid: a table widget behind the grid interface the calibration
// data models use. Grid row 0 is the heading row (the widget's horizontal
// header); grid row k + 1 is widget row k. The grid has no fixed column.
//
// Widths and positions the models and editors give in twips are turned into
// pixels by Twips.h.

#include <QRect>
#include <QTableWidget>
#include <string>
#include <string_view>

#include "caldata/CalGrid.h"
#include "editors/ui/Twips.h"

class TableGrid : public QTableWidget, public CalGrid {
    Q_OBJECT

public:
    explicit TableGrid(QWidget* parent = nullptr);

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
    void SetCurrentCell(int row, int col);
    // Removes grid row `row` (1 .. Rows() - 1); other rows are left alone.
    void RemoveRow(int row);
    // Minimum row height, in twips.
    void SetRowHeightMin(int twips);
    // Where the cell of grid row `row` (>= 1), column `col` lies, in the
    // coordinates of `other` (a widget of the same window).
    QRect CellRect(int row, int col, const QWidget* other) const;
    // The font of a cell (the grid's font where the cell has none of its own).
    QFont CellFont(int row, int col) const;
    // Scrolls the current cell into view.
    void ScrollToCurrent();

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
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};
