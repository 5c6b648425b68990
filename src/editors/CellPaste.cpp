// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/CellPaste.h"

#include <algorithm>

#include "caldata/CalGrid.h"
#include "caldata/Models.h"
#include "caldata/cifCaldata.h"
#include "common/NumberFormat.h"
#include "common/Text.h"

namespace editors {

namespace {

// Turns clipboard text into a list of cell changes for a calibration table, and blocks of cells
// back into tab-separated text. A paste is parsed into lines of cells, checked against the rows
// and headed columns left in the grid, and then each filled cell is split into number and unit and
// formatted by the data object. The grid is only read here; the new texts go into the plan. The
// first cell that fails empties the plan and leaves a refusal, so a block is planned whole or not
// at all.
std::int16_t Int16(int value) {
    return static_cast<std::int16_t>(value);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// "Ls/" or "Cp/" at the start of a cell of the resistor set's inductance page.
std::string_view PrefixOf(std::string_view text) {
    // substr shortens itself at the end of the text, so cells of fewer than three characters
    // simply do not match.
    if (text.substr(0, 3) == "Ls/" || text.substr(0, 3) == "Cp/") {
        return text.substr(0, 3);
    }
    return {};
}

// The unit a shown cell carries after its number ("pF", "mohm", ""), its
// prefix left off.
std::string ShownUnit(std::string_view shown) {
    std::string_view t = TrimBlanksView(shown);
    // The prefix has to go first, because NumberLength counts from the very first character:
    // "Ls/1.5 mH" becomes "1.5 mH", the number takes 3 characters and "mH" is left.
    t.remove_prefix(PrefixOf(t).size());
    const size_t n = NumberLength(t);
    return n == 0 ? std::string() : std::string(TrimBlanksView(t.substr(n)));
}

std::string UnitList(const std::vector<std::string>& units) {
    std::vector<std::string> named;
    for (const std::string& u : units) {
        // Blank and repeated units are left out, since the cell's shown unit and the table's own
        // may be the same.
        if (!u.empty() && std::find(named.begin(), named.end(), u) == named.end()) {
            named.push_back(u);
        }
    }
    if (named.empty()) {
        return "no unit";
    }
    std::string out;
    for (size_t i = 0; i < named.size(); ++i) {
        // Three units read "pF, nF or uF", two read "pF or nF".
        out += (i == 0 ? "" : i + 1 == named.size() ? " or " : ", ") + named[i];
    }
    return out;
}

}  // namespace

CellBlock ParseCellBlock(std::string_view text) {
    CellBlock block;
    std::vector<std::string> line;
    std::string cell;
    bool cellStarted = false;  // the line has a cell (possibly empty) being read
    size_t i = 0;
    const auto endCell = [&] {
        line.push_back(std::move(cell));
        // A moved-from string has no promised content, so it is cleared before the next cell is
        // gathered.
        cell.clear();
    };
    const auto endLine = [&] {
        endCell();
        block.push_back(std::move(line));
        line.clear();
        cellStarted = false;
    };
    while (i < text.size()) {
        const char c = text[i];
        // A quote opens a quoted cell only as its first character; further on it is plain text, so
        // 5"x keeps its quote. Text after the closing quote is added to the same cell.
        if (c == '"' && cell.empty() && !cellStarted) {
            // A quoted cell: to the closing quote, "" standing for one quote.
            cellStarted = true;
            ++i;
            // Tabs and line ends in here belong to the cell. Without a closing quote the cell runs
            // to the end of the text.
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += text[i++];
            }
            continue;
        }
        if (c == '\t') {
            // Ends a cell even when it is empty, so two tabs in a row keep the later cells in
            // their columns.
            endCell();
            cellStarted = false;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            // CR LF counts as one line end; taken singly it would add an empty line between the
            // rows.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? size_t{2} : size_t{1};
            endLine();
            continue;
        }
        cellStarted = true;
        cell += c;
        ++i;
    }
    // Text after the last line end is a last line; one line end at the very
    // end starts none.
    if (cellStarted || !cell.empty() || !line.empty()) {
        endLine();
    }
    return block;
}

std::string FormatCellBlock(const CellBlock& block) {
    std::string out;
    for (const std::vector<std::string>& line : block) {
        for (size_t c = 0; c < line.size(); ++c) {
            if (c > 0) {
                out += '\t';
            }
            const std::string& cell = line[c];
            // Only cells holding a separator or a quote are quoted, with inner quotes doubled,
            // which is the form ParseCellBlock undoes: a"b is written as "a""b".
            if (cell.find_first_of("\t\r\n\"") == std::string::npos) {
                out += cell;
                continue;
            }
            out += '"';
            for (const char ch : cell) {
                out += ch;
                if (ch == '"') {
                    out += '"';
                }
            }
            out += '"';
        }
        out += '\n';
    }
    return out;
}

PastePlan PlanPaste(cifCaldata& data, const caldata::ModelInfo& model, int page,
                    const CalGrid& grid, int row, int col, std::string_view text) {
    PastePlan plan;
    const auto refuse = [&](const std::string& why) {
        // Drops the changes planned for earlier cells, so a refusal never comes with half a block.
        plan.changes.clear();
        plan.refusal = "Nothing was pasted: " + why;
        return plan;
    };
    const CellBlock block = ParseCellBlock(text);
    if (block.empty()) {
        return refuse("the clipboard holds no cells.");
    }
    // Row 0 holds the headings and cannot be a target.
    if (row < 1 || row >= grid.Rows()) {
        return refuse("select the cell where the pasted block is to begin.");
    }
    // A selection left of the editable columns moves right to the first of them, and the block's
    // first column lands there.
    const int firstCol = std::max(col, model.firstEditableColumn);
    const int lines = static_cast<int>(block.size());
    // The selected row counts too: with 10 rows and row 8 selected, 2 are left.
    const int rowsLeft = grid.Rows() - row;
    if (lines > rowsLeft) {
        return refuse("the block has " + std::to_string(lines) + " lines, and from row " +
                      std::to_string(row) + " on the table has " + std::to_string(rowsLeft) +
                      (rowsLeft == 1 ? " row." : " rows.") +
                      " A paste adds no rows: add the points first.");
    }
    // Lines may differ in length; the widest decides whether the block fits.
    size_t width = 0;
    for (const std::vector<std::string>& line : block) {
        width = std::max(width, line.size());
    }
    // The page's columns: up to the last one with a heading.
    int cols = grid.Cols();
    while (cols > 0 && TrimBlanksView(grid.TextMatrix(0, cols - 1)).empty()) {
        --cols;
    }
    const int colsLeft = cols - firstCol;
    if (static_cast<int>(width) > colsLeft || colsLeft < 1) {
        return refuse("the block has " + std::to_string(width) + " cells in a line, and from " +
                      Quoted(TrimBlanks(grid.TextMatrix(0, firstCol))) + " on the table has " +
                      std::to_string(colsLeft) +
                      (colsLeft == 1 ? " column to paste into." : " columns to paste into."));
    }

    const bool single = caldata::IsSingleTable(model);
    for (int k = 0; k < lines; ++k) {
        const int r = row + k;
        const std::vector<std::string>& line = block[static_cast<size_t>(k)];
        for (size_t j = 0; j < line.size(); ++j) {
            const int c = firstCol + static_cast<int>(j);
            const std::string_view pasted = TrimBlanksView(line[j]);
            // An empty pasted cell leaves the table's cell as it is rather than clearing it.
            if (pasted.empty()) {
                continue;
            }
            const std::string heading = TrimBlanks(grid.TextMatrix(0, c));
            const std::string where =
                "row " + std::to_string(r) + ", column " + Quoted(heading) + ": " + Quoted(pasted);
            const std::string shown = grid.TextMatrix(r, c);

            // What the edit box would start with, and the cell's unit.
            std::string cellUnit;
            const std::string editText = data.GetCalibrationDataFormat(
                Int16(page), Int16(c), Int16(single ? 0 : r), shown, cellUnit);
            std::vector<std::string> units;
            const bool chooser = !single && caldata::HasUnitChooser(model, page, c);
            if (chooser) {
                data.GetCalibrationUnit(Int16(page), Int16(c), units);
            } else {
                // Without a chooser the cell's unit is fixed, so a pasted unit must be the one
                // already shown.
                units.push_back(ShownUnit(shown));
                if (single) {
                    // The tables' headings name the unit of the values.
                    units.push_back(model.kind == caldata::ModelKind::Attenuator ? "dB" : "%");
                }
            }

            std::string_view number = pasted;
            const std::string_view prefix = PrefixOf(number);
            // The prefix is dropped only when the cell shows the same one. "Ls/1.5" pasted on a
            // "Cp/" cell keeps it, NumberLength then gives 0 and the paste is refused.
            if (!prefix.empty() && PrefixOf(TrimBlanksView(shown)) == prefix) {
                number.remove_prefix(prefix.size());
            }
            const size_t n = NumberLength(number);
            if (n == 0) {
                return refuse(where + " is not a number.");
            }
            const std::string unit(TrimBlanksView(number.substr(n)));
            // A unit is a word ("ppm", "kohm") or "%": "97,2" is no number
            // with the unit ",2".
            const bool word = unit.empty() || unit[0] == '%' ||
                              (unit[0] >= 'a' && unit[0] <= 'z') ||
                              (unit[0] >= 'A' && unit[0] <= 'Z');
            if (!word) {
                return refuse(where + " is not a number.");
            }
            // Units are compared exactly, letter case included, and a number without a unit
            // passes.
            if (!unit.empty() && std::find(units.begin(), units.end(), unit) == units.end()) {
                return refuse(where + " has the unit " + unit + "; the cell takes " +
                              UnitList(units) + ".");
            }
            const std::string entered(number.substr(0, n));
            std::string stored;
            if (single) {
                stored = data.SetCalibrationDataFormat(Int16(page), Int16(c), 0, entered, "None");
            } else {
                // A pasted unit replaces the cell's own only where there is a chooser; a bare
                // number keeps the present unit.
                const std::string chosen = chooser && !unit.empty() ? unit : cellUnit;
                // As a commit that changes nothing: the cell keeps its text.
                stored = entered == editText && chosen == cellUnit
                             ? shown
                             : data.SetCalibrationDataFormat(Int16(page), Int16(c), Int16(r),
                                                             entered, chooser ? chosen : "");
            }
            // A blank result would wipe the cell, so it refuses the whole paste instead.
            if (TrimBlanksView(stored).empty()) {
                return refuse(where + ": the table has no format for a value in this row.");
            }
            plan.changes.push_back({r, c, stored});
        }
    }
    return plan;
}

}  // namespace editors
