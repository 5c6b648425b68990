// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldata/CalGrid.h"

// The result has one cell more than there are tabs: "a\t\tb" gives "a", "" and "b", and empty text
// gives one empty cell.
std::vector<std::string> SplitTabs(std::string_view tabJoined) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t tab = tabJoined.find('\t', start);
        if (tab == std::string_view::npos) {
            out.emplace_back(tabJoined.substr(start));
            return out;
        }
        out.emplace_back(tabJoined.substr(start, tab - start));
        start = tab + 1;
    }
}

MemoryGrid::MemoryGrid(int cols, int width)
    : cols_(cols),
      width_(width),
      cells_(1, std::vector<std::string>(static_cast<size_t>(cols))),
      colWidths_(static_cast<size_t>(cols), 0) {}

void MemoryGrid::SetRows(int rows) {
    if (rows < 1) {
        rows = 1;
    }
    cells_.resize(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(cols_)));
}

void MemoryGrid::SetCols(int cols) {
    if (cols < 1) {
        cols = 1;
    }
    cols_ = cols;
    // Existing rows and the widths must follow cols_ together, or the range checks would let an
    // index run past a shorter row.
    for (auto& row : cells_) {
        row.resize(static_cast<size_t>(cols));
    }
    colWidths_.resize(static_cast<size_t>(cols), 0);
}

std::string MemoryGrid::TextMatrix(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_) {
        return "";
    }
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void MemoryGrid::SetTextMatrix(int row, int col, const std::string& text) {
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_) {
        return;
    }
    cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
}

void MemoryGrid::AddItem(std::string_view tabJoined, int index) {
    std::vector<std::string> row = SplitTabs(tabJoined);
    row.resize(static_cast<size_t>(cols_));
    // An index out of range appends the row instead of losing it. Index 0 is allowed and puts the
    // row above the heading.
    if (index < 0 || index > Rows()) {
        index = Rows();
    }
    cells_.insert(cells_.begin() + index, std::move(row));
}

int MemoryGrid::ColWidth(int col) const {
    if (col < 0 || col >= cols_) {
        return 0;
    }
    return colWidths_[static_cast<size_t>(col)];
}

void MemoryGrid::SetColWidth(int col, int twips) {
    if (col < 0 || col >= cols_) {
        return;
    }
    colWidths_[static_cast<size_t>(col)] = twips;
}
