// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Copying and pasting blocks of cells in the calibration editors, without
// widgets: the tab-separated text spreadsheets and certificates' tables
// exchange, and where a pasted block goes. Each pasted value goes through the
// model's own format rule as if it had been typed into the cell; a value the
// cell refuses is named and then nothing of the paste is applied.

#include <string>
#include <string_view>
#include <vector>

class CalGrid;
class cifCaldata;

namespace caldata {
struct ModelInfo;
}

namespace editors {

// Lines of cells.
using CellBlock = std::vector<std::vector<std::string>>;

// Tab-separated text: lines end at CR LF, LF or CR, one line end at the very
// end ends the last line (it starts no empty one), cells are split at tabs. A
// cell that starts with a double quote runs to the closing quote and may hold
// tabs, line breaks and doubled quotes (as spreadsheets quote such cells).
CellBlock ParseCellBlock(std::string_view text);

// The block as tab-separated text, every line ended by LF; a cell holding a
// tab, a line break or a double quote is quoted, its quotes doubled.
std::string FormatCellBlock(const CellBlock& block);

// One cell a paste changes (grid numbering: row 0 is the heading row).
struct CellChange {
    int row = 0;
    int col = 0;
    std::string text;  // the cell's new shown text
};

struct PastePlan {
    // The cells to write, in block order; none when refused.
    std::vector<CellChange> changes;
    // Why nothing is pasted; empty when the paste goes ahead.
    std::string refusal;
    bool Accepted() const { return refusal.empty(); }
};

// Where the block of `text` goes on `page` of `grid` when the current cell is
// (`row`, `col`): from that cell on (from the model's first column edited in
// place when the current cell lies before it), line by line and cell by cell.
// An empty cell of the block leaves its cell as it is. Refused, with the
// reason: no current row; more lines than the table has rows from the
// current row on, or more cells in a line than there are columns from the
// first one on (the counts named); a value that is no number, or carries a
// unit the cell does not take, or lands in a row the model has no format for
// in that column (row, column and text named). A paste never adds rows.
PastePlan PlanPaste(cifCaldata& data, const caldata::ModelInfo& model, int page,
                    const CalGrid& grid, int row, int col, std::string_view text);

}  // namespace editors
