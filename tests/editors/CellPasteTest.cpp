// SPDX-License-Identifier: GPL-3.0-or-later
// Pasting tab-separated blocks into the tables: each value through the
// model's own format rule, the whole paste refused (and named) when one
// value is refused, never a row added.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "caldata/CalGrid.h"
#include "caldata/Models.h"
#include "caldata/cifCaldata.h"
#include "editors/CellPaste.h"

namespace {

using editors::CellBlock;

// Drives the paste planner and the clipboard text format without a window. Each table case loads a
// model's template, fills a grid with one page, copies its cells, plans a paste at a given cell
// and compares the plan, flattened to one string, with the expected text. The grid is then
// compared with the copy, because a plan only describes changes. Further tests take a row beyond
// the template's formats, and call ParseCellBlock and FormatCellBlock directly.
std::unique_ptr<cifCaldata> Template(const std::string& model) {
    std::unique_ptr<cifCaldata> data = CreateCalData(model);
    EXPECT_TRUE(
        data->LoadCalibrationDataFromFile(std::string(VANTREL_SOURCE_TEMPLATES) + "/Temp" + model));
    return data;
}

// "row,col=text" for every change, or the refusal.
std::string Result(const editors::PastePlan& plan) {
    // A refused plan is shown by its message alone, so the table cases say nothing about its
    // change list; ARowWithoutAFormatRefusesThePaste checks that the list is empty.
    if (!plan.Accepted()) {
        return plan.refusal;
    }
    std::string out;
    for (const editors::CellChange& c : plan.changes) {
        // A blank goes before every change but the first: (2,1,"97.5") and (3,1,"96.4") give
        // "2,1=97.5 3,1=96.4". The texts may hold blanks themselves, as in "1,2=5 ppm".
        out += (out.empty() ? "" : " ") + std::to_string(c.row) + "," + std::to_string(c.col) +
               "=" + c.text;
    }
    return out;
}

// Row and col are the grid's current cell, with row 0 the heading, so 0 stands for no selected
// row. The result is either the changes in the form Result builds or the whole refusal.
struct PasteCase {
    const char* name;
    const char* model;
    int page;
    int row;
    int col;
    std::string text;
    std::string result;
};

// The instantiated cases run in the suite "Cases/CellPasteTest", so the plain TEST of the same
// name below does not clash with this fixture.
class CellPasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(CellPasteTest, Plan) {
    const PasteCase& c = GetParam();
    std::unique_ptr<cifCaldata> data = Template(c.model);
    MemoryGrid grid(6, 9000);
    data->GetCalData(static_cast<std::int16_t>(c.page), grid);
    // The copy has to be taken after the page is filled and before the plan is made; otherwise the
    // comparison at the end would prove nothing.
    const std::vector<std::vector<std::string>> before = [&] {
        std::vector<std::vector<std::string>> cells;
        for (int r = 0; r < grid.Rows(); ++r) {
            cells.emplace_back();
            for (int k = 0; k < grid.Cols(); ++k) {
                cells.back().push_back(grid.TextMatrix(r, k));
            }
        }
        return cells;
    }();
    const editors::PastePlan plan =
        editors::PlanPaste(*data, *caldata::FindModel(c.model), c.page, grid, c.row, c.col, c.text);
    // The case name is printed because the generated test names carry only an index.
    EXPECT_EQ(Result(plan), c.result) << c.name;
    // Planning changes nothing.
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int k = 0; k < grid.Cols(); ++k) {
            EXPECT_EQ(grid.TextMatrix(r, k),
                      before[static_cast<size_t>(r)][static_cast<size_t>(k)]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellPasteTest,
    ::testing::Values(
        // PW20A template: 50, 100, 500, 1000 ... MHz, all 100.0.
        PasteCase{"a column from a spreadsheet: CR LF and a trailing line end", "PW20A", 0, 2, 1,
                  "97.46\r\n96.44\r\n95\r\n", "2,1=97.5 3,1=96.4 4,1=95.0"},
        PasteCase{"LF only, a value with the column's unit and blanks", "PW20A", 0, 2, 1,
                  " 97.46 %\n96.44", "2,1=97.5 3,1=96.4"},
        PasteCase{"pasted on the frequency: the values go to the first editable column", "PW20A", 0,
                  1, 0, "99.1\n", "1,1=99.1"},
        PasteCase{"an empty cell leaves its cell as it is", "PW20A", 0, 1, 1, "99.1\n\n98.2\n",
                  "1,1=99.1 3,1=98.2"},
        PasteCase{"a value that is no number names row, column and text", "PW20A", 0, 2, 1,
                  "97.4\r\n97,2\r\n96.0\r\n",
                  "Nothing was pasted: row 3, column \"Calibration factor[%]\": \"97,2\" is not a "
                  "number."},
        PasteCase{"a unit the cell does not take", "PW20A", 0, 2, 1, "97.4\n5 MHz\n",
                  "Nothing was pasted: row 3, column \"Calibration factor[%]\": \"5 MHz\" has the "
                  "unit MHz; the cell takes %."},
        PasteCase{"frequency and factor pasted together do not fit", "PW20A", 0, 1, 0,
                  "50\t100.0\n100\t99.0\n",
                  "Nothing was pasted: the block has 2 cells in a line, and from \"Calibration "
                  "factor[%]\" on the table has 1 column to paste into."},
        PasteCase{"more lines than rows, counted", "PW30A", 0, 27, 1, "99\n98\n97\n96\n",
                  "Nothing was pasted: the block has 4 lines, and from row 27 on the table has 2 "
                  "rows. A paste adds no rows: add the points first."},
        PasteCase{"no current row", "PW20A", 0, 0, 1, "99\n",
                  "Nothing was pasted: select the cell where the pasted block is to begin."},
        PasteCase{"an empty clipboard", "PW20A", 0, 1, 1, "",
                  "Nothing was pasted: the clipboard holds no cells."},
        PasteCase{"attenuator values in dB", "AT50H", 0, 1, 2, "10.01236\n10.0456 dB\n",
                  "1,2=10.0124 2,2=10.0456"},
        // CS300A page 0: row 1 formats the uncertainty with U, rows 2 to 5 with
        // "0.000"; a bare number takes the cell's unit (the template's 0.0000
        // reads as ppm).
        PasteCase{"capacitor rows with units chosen by the pasted text", "CS300A", 0, 1, 1,
                  "1.0000123\t5 ppm\t0.00001\t0.00002\n1.00001\t0.005\t0.00002\t0.00002\n",
                  "1,1=1.000012pF 1,2=5 ppm 1,3=0.00001 1,4=0.00002 2,1=1.00001pF 2,2=0.005 ppm "
                  "2,3=0.00002 2,4=0.00002"},
        PasteCase{"a capacitance with its own unit", "CS300A", 1, 1, 1, "10.00002pF\n",
                  "1,1=10.00002pF"},
        PasteCase{"a capacitance in another unit is refused", "CS300A", 1, 1, 1, "10.00002nF\n",
                  "Nothing was pasted: row 1, column \"Capacitance[pF]\": \"10.00002nF\" has the "
                  "unit nF; the cell takes pF."},
        PasteCase{"resistor DC values in the row's unit", "RS400A", 0, 2, 2, "10.0012 mohm\n",
                  "2,2=10.001  mohm"},
        PasteCase{"a resistor value in another row's unit", "RS400A", 0, 2, 2, "10.0012 ohm\n",
                  "Nothing was pasted: row 2, column \"Calibrated Value\": \"10.0012 ohm\" has "
                  "the unit ohm; the cell takes mohm."},
        PasteCase{"the inductance page takes its prefix or none", "RS400A", 1, 1, 1,
                  "Ls/0.25 nH\n0.5\n", "1,1=Ls/0.25 nH 2,1=Ls/0.5 nH"},
        PasteCase{"the DC page's uncertainty: the cell's unit or the one pasted", "RS400A", 0, 1, 3,
                  "25\n0.01 %\n", "1,3=25. ppm 2,3=0.01 %"}));

// A row the model has no format for (a hand-made file's eighth row on the
// 10 ohm page): refused, naming the row.
TEST(CellPasteTest, ARowWithoutAFormatRefusesThePaste) {
    std::unique_ptr<cifCaldata> data = Template("RS400A");
    MemoryGrid grid(6, 9000);
    data->GetCalData(2, grid);
    // The added row becomes row 8, the one without a format; the seven before it come from the
    // template.
    grid.AddItem("50\t10.000 ohm\t0.00000 %\t0.000 ohm\t0.000 ohm");
    // Without row 8 the two pasted lines would not fit, and the refusal would be about the line
    // count instead of the format.
    ASSERT_EQ(grid.Rows(), 9);
    // The paste starts one row early on purpose: 10.001 falls on row 7 and raises no refusal,
    // 10.002 falls on row 8 and does.
    const editors::PastePlan plan =
        editors::PlanPaste(*data, *caldata::FindModel("RS400A"), 2, grid, 7, 1, "10.001\n10.002\n");
    EXPECT_EQ(plan.refusal,
              "Nothing was pasted: row 8, column \"Resistance[ohm]\": \"10.002\": the table has no "
              "format for a value in this row.");
    // The acceptable value for row 7 is dropped too, so a paste is never half planned.
    EXPECT_TRUE(plan.changes.empty());
}

TEST(CellBlockTest, SpreadsheetText) {
    // CR LF, LF and a lone CR each end a line, and a line end after the last line adds no empty
    // line.
    EXPECT_EQ(editors::ParseCellBlock("a\tb\r\nc\td\r\n"), (CellBlock{{"a", "b"}, {"c", "d"}}));
    EXPECT_EQ(editors::ParseCellBlock("a\tb\nc\td"), (CellBlock{{"a", "b"}, {"c", "d"}}));
    EXPECT_EQ(editors::ParseCellBlock("a\rb\r"), (CellBlock{{"a"}, {"b"}}));
    // A tab at either edge of a line makes an empty cell there, so the columns keep their places.
    EXPECT_EQ(editors::ParseCellBlock("a\t\n\tb\n"), (CellBlock{{"a", ""}, {"", "b"}}));
    // A blank line becomes a line with one empty cell. If it were dropped, the values below it
    // would move up a row.
    EXPECT_EQ(editors::ParseCellBlock("a\n\nb\n"), (CellBlock{{"a"}, {""}, {"b"}}));
    // Inside a quoted cell, tabs and line ends are content and a doubled quote stands for one.
    EXPECT_EQ(editors::ParseCellBlock("\"x\ty\"\t\"say \"\"5\"\"\"\n\"two\r\nlines\"\n"),
              (CellBlock{{"x\ty", "say \"5\""}, {"two\r\nlines"}}));
    // A quote mark opens quoting only at the start of a cell; after the 5 it is plain text.
    EXPECT_EQ(editors::ParseCellBlock("5\"\t6\n"), (CellBlock{{"5\"", "6"}}));
    EXPECT_EQ(editors::ParseCellBlock(""), CellBlock{});
}

TEST(CellBlockTest, CopiedTextReadsBackTheSame) {
    // Holds one cell for each reason to quote (tab, quote mark, line end), along with plain and
    // empty cells.
    const CellBlock block = {{"50.00", "100.0"}, {"a\tb", "say \"x\""}, {"", "two\nlines"}};
    const std::string text = editors::FormatCellBlock(block);
    // Only the cells that need it are quoted, and the last line also gets its LF.
    EXPECT_EQ(text, "50.00\t100.0\n\"a\tb\"\t\"say \"\"x\"\"\"\n\t\"two\nlines\"\n");
    EXPECT_EQ(editors::ParseCellBlock(text), block);
}

}  // namespace
