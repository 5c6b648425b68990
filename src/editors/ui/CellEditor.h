// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The in-cell edit box of an editor's grid. An edit starts on a typed
// character or a double-click (EditCell); the box lies over the cell. It ends
// by a commit (the grid gets the focus, its current cell moves, its cells move
// under the box because the view scrolls or sizes its columns or rows anew, or
// the window calls Commit) or by Escape. The hooks give what depends on the editor.
//
// A unit chooser may be given (SetUnitChooser): for the cells whose hook
// names units, the box then covers the left half of the cell and the chooser
// the right half, preset to the cell's unit (a unit the list lacks is added
// as an extra entry; a cell without a unit leaves the chooser without a
// choice), and the two are hidden together.
//
//   CellEditor* cells = new CellEditor(grid, txtCell, this);
//   cells->canEdit = [](const CellRef& at) { return at.col >= 1; };
//   cells->storeText = [this](const CellRef& at, const std::string& entered,
//                             const std::string& unit) { return ...; };

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QWidget;
class TableGrid;

// A cell of the grid (grid numbering: row 0 is the heading row) on a page of
// the data object.
struct CellRef {
    int page = 0;
    int row = -1;
    int col = -1;
};

class CellEditor : public QObject {
    Q_OBJECT

public:
    // `box` lies in `form`, a parent of the grid as well. The box is hidden.
    CellEditor(TableGrid* grid, QLineEdit* box, QWidget* form);

    // The chooser (a child of `form`) shown beside the box; hidden here.
    void SetUnitChooser(QComboBox* chooser);

    // The page an edit that starts now belongs to (0 when not set). The
    // commit hands the page the edit started on to storeText.
    std::function<int()> currentPage;
    // May an edit start in this cell? (Any cell below the heading row when not
    // set.)
    std::function<bool(const CellRef& at)> canEdit;
    // The text to edit for a cell's shown text, and its unit (for the
    // chooser). The shown text itself when not set.
    std::function<std::string(const CellRef& at, const std::string& shown, std::string& unit)>
        editText;
    // The units the chooser offers for this cell; none: no chooser.
    std::function<std::vector<std::string>(const CellRef& at)> unitsOf;
    // The cell's new shown text for the entered text and the chooser's text
    // ("" when the chooser was not shown). The entered text when not set.
    std::function<std::string(const CellRef& at, const std::string& entered,
                              const std::string& unit)>
        storeText;
    // After a commit has written the cell.
    std::function<void(const CellRef& at)> committed;

    // `code`: the character typed (0 to 32 for space and control keys, a
    // negative code for characters beyond Latin-1); 32 for a double-click.
    void EditCell(int code);
    // Stores the box's text into the cell being edited and hides the box and
    // the chooser; nothing when no edit is running.
    void Commit();
    bool IsEditing() const;
    // The cell being edited (row -1 when none).
    const CellRef& Editing() const { return at_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EndWhenCellsMove();
    void Hide();
    void Abandon();
    void MoveRow(int delta);

    TableGrid* grid_;
    QLineEdit* box_;
    QWidget* form_;
    QComboBox* chooser_ = nullptr;
    bool chooserShown_ = false;
    CellRef at_;
};
