// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The grid as the calibration data models see it: one heading row (row 0),
// cells of text, rows added from tab-joined text. The editors adapt their
// table widget to it; tests use MemoryGrid. Widths are in twips.

#include <string>
#include <string_view>
#include <vector>

class CalGrid {
public:
    virtual ~CalGrid() = default;

    virtual int Rows() const = 0;
    // Grows with empty rows or cuts rows off the end; never below 1 (the heading row).
    virtual void SetRows(int rows) = 0;
    virtual int Cols() const = 0;
    virtual void SetCols(int cols) = 0;

    // "" outside the grid.
    virtual std::string TextMatrix(int row, int col) const = 0;
    // Ignored outside the grid.
    virtual void SetTextMatrix(int row, int col, const std::string& text) = 0;

    // Adds one row from the cell texts joined by tabs, at the end or before
    // row `index`; missing cells stay empty, surplus ones are dropped.
    virtual void AddItem(std::string_view tabJoined) = 0;
    virtual void AddItem(std::string_view tabJoined, int index) = 0;

    virtual int Width() const = 0;
    virtual int ColWidth(int col) const = 0;
    virtual void SetColWidth(int col, int twips) = 0;
};

// Cell texts of a tab-joined row.
std::vector<std::string> SplitTabs(std::string_view tabJoined);

class MemoryGrid final : public CalGrid {
public:
    explicit MemoryGrid(int cols = 2, int width = 3000);

    int Rows() const override { return static_cast<int>(cells_.size()); }
    void SetRows(int rows) override;
    int Cols() const override { return cols_; }
    void SetCols(int cols) override;
    std::string TextMatrix(int row, int col) const override;
    void SetTextMatrix(int row, int col, const std::string& text) override;
    void AddItem(std::string_view tabJoined) override { AddItem(tabJoined, Rows()); }
    void AddItem(std::string_view tabJoined, int index) override;
    int Width() const override { return width_; }
    void SetWidth(int width) { width_ = width; }
    int ColWidth(int col) const override;
    void SetColWidth(int col, int twips) override;

private:
    int cols_;
    int width_;
    std::vector<std::vector<std::string>> cells_;
    std::vector<int> colWidths_;
};
