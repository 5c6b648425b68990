// SPDX-License-Identifier: GPL-3.0-or-later
// What only the resistor set family does. The behaviours every family shares
// run over every model in FamiliesTest, the cell formats in CellFormatTest
// and the file-format cases in cases/ (CaseFilesTest).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "caldata/cInstrRS400A.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "support/GridRows.h"
#include "support/Overrides.h"
#include "support/TempDir.h"

using testsupport::Concat;
using testsupport::EmptyHeader;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

// Checks the seven pages of the resistor set in three ways: cell formatting against its editing
// counterpart, the exchange with a grid, and the file. File builds a complete file text from row
// lines, Load writes such a text to a temporary folder and reads it into an object, and Save
// writes an object and returns the bytes. Fill and Shown put rows into a page and list them again.
// Many cases fill a page before loading, because a load changes only what the file gives and the
// rest must stay recognisable.
const char* const kPreamble =
    "!Frequency     : Capacitance(pF)  :Unc.(%)    : Dissipation Factor : Unc.(%)";
// Heads the 10 ohm and 100 ohm sections, which give a reactance. The three kohm sections use the
// next heading, with a susceptance instead.
const char* const kHf = "!Frequency :  Resistance  :  Uncertainty :  Reactance     : Uncertainty";
const char* const kHfK =
    "!Frequency :  Resistance   :  Uncertainty  :  Susceptance   :  Uncertainty";

// The heading lines of each page's section, in file order.
const std::vector<std::vector<std::string>> kSectionHeadings = {
    {"!", "!DC Resistance", "!Model     : Nominal Value : Calibrated Value : Unc.(%)"},
    {"!", "!Series Inductance and/or Parallel Capacitance at 1MHz",
     "!Model     : Calibrated Value : Unc.(%)"},
    {"!", "!High Freqency Calibration Results", "! 10 ohm (MODEL QX RS405A)", kHf},
    {"!", "! 100 ohm (MODEL QX RS406A)", kHf},
    {"!", "! 1 kohm (MODEL QX RS407A)", kHfK},
    {"!", "! 10 kohm (MODEL QX RS408A)", kHfK},
    {"!", "! 100 kohm (MODEL QX RS409A)", kHfK},
};

// A whole file: the header, the preamble and each page's section with the
// given row lines.
std::string File(const std::vector<std::vector<std::string>>& rowsByPage) {
    std::vector<std::string> lines = Concat(EmptyHeader("RS400A"), {"!", kPreamble, "!"});
    // All seven sections are written even when fewer lists of rows are given. A page without a
    // list gets its headings and end line only, so the sections after it keep their place in the
    // file.
    for (size_t p = 0; p < 7; ++p) {
        lines = Concat(lines, kSectionHeadings[p]);
        if (p < rowsByPage.size()) {
            lines = Concat(lines, rowsByPage[p]);
        }
        lines.push_back("!END");
    }
    return platform::JoinCrLf(lines);
}

// The column count comes from the page, because it varies: page 0 has four columns, page 1 three
// and the high frequency pages five.
void Fill(cifCaldata& d, int page, const std::vector<std::string>& rows) {
    testsupport::FillPage(d, page, cInstrRS400A::PageColumns(page), rows);
}

// Five is the widest page. A narrower page still shows only its own columns, as the four of page 0
// do in the tests below.
std::vector<std::string> Shown(cifCaldata& d, int page) {
    return testsupport::ShownPage(d, page, 5);
}

// ---------------------------------------------------------------------------
// Cell formats (the tables of every family are in CellFormatTest)

// A hand-edited file writes the DC page's unit straight after the number
// ("10ohm"): the edit text keeps the whole number on every row that has a
// unit, so Enter without a change gives back the same value. The rows with
// "ohm" drop three characters, the others ("mohm", "kohm") four.
TEST(ResistorSetFormat, TheDcUnitRightAfterTheNumberKeepsTheWholeNumber) {
    struct UnitCase {
        int col, row;
        const char* shown;
        const char* edit;  // the number the edit box gets
        const char* back;  // the cell after Enter without a change
    };
    // Dropping four characters from "10ohm" would leave "1", which is why the row has to decide
    // the length. In column 2 the cell may come back with more zeros, such as 5.25 as "5.250
    // mohm", but with the same value.
    const UnitCase cases[] = {
        {1, 1, "1mohm", "1", "1 mohm"},
        {1, 2, "10mohm", "10", "10 mohm"},
        {1, 3, "100mohm", "100", "100 mohm"},
        {1, 4, "10ohm", "10", "10 ohm"},
        {1, 5, "10ohm", "10", "10 ohm"},
        {1, 6, "100ohm", "100", "100 ohm"},
        {1, 7, "10kohm", "10", "10 kohm"},
        {1, 8, "10kohm", "10", "10 kohm"},
        {1, 9, "100kohm", "100", "100 kohm"},
        {2, 1, "1.0012mohm", "1.0012", "1.0012  mohm"},
        {2, 2, "5.25mohm", "5.25", "5.250  mohm"},
        {2, 3, "100.04mohm", "100.04", "100.04  mohm"},
        {2, 4, "1.0004ohm", "1.0004", "1.0004  ohm"},
        {2, 5, "10.25ohm", "10.25", "10.250  ohm"},
        {2, 6, "100.25ohm", "100.25", "100.250 ohm"},
        {2, 7, "1.00012kohm", "1.00012", "1.00012 kohm"},
        {2, 8, "2.25kohm", "2.25", "2.2500 kohm"},
        {2, 9, "100.25kohm", "100.25", "100.250 kohm"},
    };
    cInstrRS400A d;
    for (const UnitCase& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.col) + " row " + std::to_string(c.row) + " \"" +
                     c.shown + '"');
        std::string unit = "keep";
        const std::string edit = d.GetCalibrationDataFormat(
            0, static_cast<std::int16_t>(c.col), static_cast<std::int16_t>(c.row), c.shown, unit);
        EXPECT_EQ(edit, c.edit);
        // The unit passed in is empty, so the "ohm", "mohm" or "kohm" of the result can only come
        // from the cell's row.
        EXPECT_EQ(d.SetCalibrationDataFormat(0, static_cast<std::int16_t>(c.col),
                                             static_cast<std::int16_t>(c.row), edit, ""),
                  c.back);
    }
}

// ---------------------------------------------------------------------------
// Pages and the grid

TEST(ResistorSetPages, GridGetsThePageColumnsHeadingsAndWidths) {
    cInstrRS400A d;
    Fill(d, 1, {"RS404A\tLs/0.25 nH\t0.05 nH", "RS405A\tLs/0.3 nH\t0.1 nH"});
    // Starts with five columns although page 1 has three, so the column count checked below shows
    // that GetCalData resizes the grid.
    MemoryGrid grid(5, 9000);
    d.GetCalData(1, grid);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 0), "Model");
    EXPECT_EQ(grid.TextMatrix(0, 1), "Calibrated Value");
    EXPECT_EQ(grid.TextMatrix(0, 2), "Unc. (%)");
    EXPECT_EQ(grid.TextMatrix(2, 1), "Ls/0.3 nH");
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(grid.ColWidth(c), 2950);
    }

    // Page 0 was never filled: it shows its headings and one blank row, whose three separators
    // stand for four empty cells.
    EXPECT_EQ(Shown(d, 0),
              std::vector<std::string>({"Model|Nominal Value|Calibrated Value|Unc. (%)", "|||"}));
    EXPECT_EQ(Shown(d, 2)[0], "Frequency[MHz]|Resistance[ohm]|Unc.  [%]|Reactance [ohm]|Unc. (%)");
    EXPECT_EQ(Shown(d, 6)[0],
              "Frequency[MHz]|Resistance[kohm]|Unc.  [%]|Susceptance [uS]|Unc. (uS)");

    // A page the model does not have leaves the grid alone.
    MemoryGrid other(2);
    // Gives the grid a row of its own, so that clearing, resizing or overwriting it would be
    // noticed. Pages run from 0 to 6, which makes 7 the first number past the end.
    other.AddItem("a\tb");
    d.GetCalData(7, other);
    EXPECT_EQ(other.Rows(), 2);
    EXPECT_EQ(other.Cols(), 2);
    EXPECT_EQ(other.TextMatrix(1, 1), "b");
}

// ---------------------------------------------------------------------------
// Files

class ResistorSetFileTest : public ::testing::Test {
protected:
    // Uses EXPECT_TRUE because the ASSERT macros need a function that returns void. A failed save
    // is therefore reported, but the test carries on with whatever ReadBytes returns.
    std::string Save(cifCaldata& d, const std::string& name = "SN40001") {
        EXPECT_TRUE(d.SaveCalibrationDataToFile(dir / name).ok);
        return ReadBytes(dir / name);
    }
    // Writes under a name other than Save's default, so a test can use both without one file
    // replacing the other. The result is handed back for the caller to check.
    platform::Result Load(cifCaldata& d, const std::string& bytes,
                          const std::string& name = "SNLOAD") {
        dir.Write(name, bytes);
        return d.LoadCalibrationDataFromFile(dir / name);
    }
    TempDir dir;
};

TEST_F(ResistorSetFileTest, UncertaintiesTravelInPercent) {
    struct Case {
        int page;
        const char* cell;
        const char* written;  // the uncertainty piece of the row line
        const char* readBack;
    };
    // The file holds percent, and the length of the number decides the unit on reading: up to five
    // characters stay percent, longer ones become ppm, times 10000. So 25 ppm is written as
    // 0.00250 and returns as 25 ppm, while "100.00" has six characters and returns as 1000000.00
    // ppm. 2.54 ppm is 0.000254 %, cut to 0.00025 by the five decimals, hence 2.5 ppm.
    const Case cases[] = {
        {0, "25. ppm", "0.00250 %", "25. ppm"},
        {0, "0.01 %", "     0.01 % ", "0.01 %"},
        {0, "2.54 ppm", "0.00025 %", "2.5 ppm"},    // the file keeps ppm to a tenth
        {0, "12.34 %", "    12.34 % ", "12.34 %"},  // five characters: still percent
        {2, "100.00 %", "   100.00 % : ", "1000000.00 ppm"},
        {2, "5.00 ppm", "  0.00050 % : ", "5.00 ppm"},
        {5, "0.05 %", "     0.05 % : ", "0.05 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        cInstrRS400A d;
        if (c.page == 0) {
            Fill(d, 0, {std::string("RS401A\t1 mohm\t1.0000  mohm\t") + c.cell});
        } else {
            // The "r", "x" and "b" cells are fillers; only the uncertainty in column 2 is looked
            // at.
            Fill(d, c.page, {std::string("1\tr\t") + c.cell + "\tx\tb"});
        }
        const std::string bytes = Save(d);
        // On page 0 the uncertainty ends the line, so the line break is part of the search and
        // rules out anything after it. On the other pages the expected piece brings its own
        // closing separator.
        const std::string piece =
            c.page == 0 ? std::string(" : ") + c.written + "\r\n" : std::string(" : ") + c.written;
        EXPECT_NE(bytes.find(piece), std::string::npos) << bytes;

        cInstrRS400A back;
        ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir / "SN40001").ok);
        const int col = c.page == 0 ? 3 : 2;
        MemoryGrid grid(5);
        back.GetCalData(static_cast<std::int16_t>(c.page), grid);
        EXPECT_EQ(grid.TextMatrix(1, col), c.readBack);
    }
}

TEST_F(ResistorSetFileTest, RowLineRules) {
    // Blank lines and a lone "*" are skipped without using up a row, while the line with an empty
    // first field does use one. That is why RS405A lands in the sixth row and not the fifth.
    const std::string bytes = File({{
        "* RS401A : 1 mohm : 1.0000  mohm : 0.01 %",
        "",
        "   ",
        "*",
        "* RS402A : 10 mohm",                  // missing fields keep the cells' text
        "!END ",                               // not the end line: a row whose model is END
        "RS404A : not a row line",             // its first character is lost
        "* : lost : lost : 1 %",               // an empty first field: the row is left as it was
        "* RS405A :  : 10.000  ohm : 0.02 %",  // an empty field empties its cell only
        "*\tRS406A\t: 100 ohm : 100.000 ohm : 0.03 % : extra : more",
    }});
    cInstrRS400A d;
    // Every cell holds a different letter, so a kept cell shows exactly where it came from: "g"
    // and "h" after RS402A are the old third and fourth cells of row 2. Only six rows are filled,
    // so RS406A also shows that a load can add a seventh.
    Fill(d, 0,
         {"a\tb\tc\td", "e\tf\tg\th", "i\tj\tk\tl", "m\tn\to\tp", "q\tr\ts\tt", "u\tv\tw\tx"});
    ASSERT_TRUE(Load(d, bytes).ok);
    EXPECT_EQ(Shown(d, 0), std::vector<std::string>({
                               "Model|Nominal Value|Calibrated Value|Unc. (%)",
                               "RS401A|1 mohm|1.0000  mohm|0.01 %",
                               "RS402A|10 mohm|g|h",
                               "END|j|k|l",
                               "S404A|not a row line|o|p",
                               "q|r|s|t",
                               "RS405A||10.000  ohm|0.02 %",
                               "RS406A|100 ohm|100.000 ohm|0.03 %",
                           }));
}

TEST_F(ResistorSetFileTest, ShortSectionKeepsTheTemplatesLaterRows) {
    // Must be in place before the defaults are loaded, as it points the template search at the
    // source tree.
    const testsupport::ScopedTemplateFolders templateFolders({VANTREL_SOURCE_TEMPLATES});
    cInstrRS400A d;
    ASSERT_TRUE(d.SetInitialDefaultData().ok);
    const std::vector<std::string> before = Shown(d, 0);
    // The heading and the nine rows of the template. The file below gives only five, which leaves
    // rows 6 to 9 to compare.
    ASSERT_EQ(before.size(), 10u);
    std::vector<std::string> five;
    for (int i = 1; i <= 5; ++i) {
        five.push_back("* NEW" + std::to_string(i) + " : 1 : 2 : 0.5 %");
    }
    ASSERT_TRUE(Load(d, File({five})).ok);
    const std::vector<std::string> after = Shown(d, 0);
    ASSERT_EQ(after.size(), 10u);
    EXPECT_EQ(after[5], "NEW5|1|2|0.5 %");
    for (size_t r = 6; r <= 9; ++r) {
        EXPECT_EQ(after[r], before[r]) << r;
    }
    // Pages the file gives no rows for keep theirs too.
    EXPECT_EQ(Shown(d, 2).size(), 8u);
}

TEST_F(ResistorSetFileTest, FileEndingInsideHeadingLinesStopsThere) {
    cInstrRS400A d;
    Fill(d, 2, {"1\ta\tb\tc\td"});
    // The text stops in the middle of a section's headings, with neither rows nor an end line. The
    // load still succeeds, and the row filled before must be untouched.
    ASSERT_TRUE(
        Load(d, platform::JoinCrLf(Concat(EmptyHeader("RS400A"), {"!High", "! 10 ohm"}))).ok);
    EXPECT_EQ(Shown(d, 2)[1], "1|a|b|c|d");
}

TEST_F(ResistorSetFileTest, AllSevenPagesRoundTrip) {
    cInstrRS400A d;
    // The comma and the spaces are there on purpose: the serial number has to come back whole, not
    // cut at either.
    d.SetSerialNumber("4001, rev B");
    d.SetCalDate(2005, "JAN", 12);
    for (int page = 0; page < 7; ++page) {
        const int cols = cInstrRS400A::PageColumns(page);
        // The same row counts as the template has: 9, 6, 7, 7, then 8 for each kohm page.
        const int rowCount = page == 0 ? 9 : page == 1 ? 6 : page <= 3 ? 7 : 8;
        MemoryGrid grid(cols);
        for (int r = 1; r <= rowCount; ++r) {
            // The first column is a model name on pages 0 and 1 and a frequency on the others. It
            // has no number format here, so the loop over the columns starts at 1.
            std::string row = page <= 1 ? "RS40" + std::to_string(r) + "A" : std::to_string(r * 10);
            for (int c = 1; c < cols; ++c) {
                // ppm values are kept to a tenth in the file; percentages
                // stay below six characters.
                const bool ppmCell = cInstrRS400A::IsPpmPercentColumn(page, c);
                // Odd rows are in ppm and even rows in percent, so both units pass through the
                // file on each page that has such a column.
                const bool inPpm = ppmCell && r % 2 == 1;
                // The values are chosen to survive the file. In ppm they are whole numbers, such
                // as 13 for row 1, column 3, with nothing below a tenth to lose. Percentages are
                // divided by ten: even row 8, column 4 gives (9.87648 + 4) / 10, about 1.39, short
                // enough to be read as percent again.
                const double value = inPpm     ? r * 10 + c
                                     : ppmCell ? (1.23456 * r + c) / 10
                                               : 1.23456 * r + c;
                // Each cell is made by the same formatting call the editing tests use, so the six
                // decimals of std::to_string are already rounded to the cell's format before
                // saving. Raw values could differ after loading for that reason alone.
                row += "\t" + d.SetCalibrationDataFormat(
                                  static_cast<std::int16_t>(page), static_cast<std::int16_t>(c),
                                  static_cast<std::int16_t>(r), std::to_string(value),
                                  inPpm ? "ppm" : "%");
            }
            grid.AddItem(row);
        }
        d.SetCalData(static_cast<std::int16_t>(page), grid);
    }
    Save(d);
    cInstrRS400A back;
    ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir / "SN40001").ok);
    EXPECT_EQ(back.SerialNumber(), "4001, rev B");
    for (int p = 0; p < 7; ++p) {
        EXPECT_EQ(Shown(back, p), Shown(d, p)) << p;
    }
    // Saving the loaded copy must give the same bytes, which also covers parts of the file that no
    // page shows. The second name keeps the first file for the comparison.
    EXPECT_EQ(Save(back, "SNCOPY"), ReadBytes(dir / "SN40001"));
}

TEST_F(ResistorSetFileTest, PageSerialsAreNotKeptInTheFile) {
    cInstrRS400A d;
    d.SetCalPageSerial(2, "P2");
    // Shows that the serial was really set; without this, the empty one after loading would prove
    // nothing.
    EXPECT_EQ(d.GetCalPageSerial(2), "P2");
    Save(d);
    cInstrRS400A back;
    ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir / "SN40001").ok);
    EXPECT_EQ(back.GetCalPageSerial(2), "");
}

TEST_F(ResistorSetFileTest, TemplateLoadsWithEveryFormatRowAndRoundTrips) {
    const testsupport::ScopedTemplateFolders templateFolders({VANTREL_SOURCE_TEMPLATES});
    std::unique_ptr<cifCaldata> d = CreateCalData("RS400A");
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->LoadCalibrationDataFromFile("NEW").ok);
    EXPECT_EQ(d->ModelNumber(), "RS400A");
    // Rows per page without the heading, hence the + 1 in the check of the grid.
    const size_t rowsByPage[] = {9, 6, 7, 7, 8, 8, 8};
    for (int p = 0; p < 7; ++p) {
        MemoryGrid grid(5);
        d->GetCalData(static_cast<std::int16_t>(p), grid);
        ASSERT_EQ(static_cast<size_t>(grid.Rows()), rowsByPage[p] + 1) << p;
        // Row 0 holds the headings and column 0 the model or frequency, so only the cells with a
        // number format are visited.
        for (int r = 1; r < grid.Rows(); ++r) {
            for (int c = 1; c < grid.Cols(); ++c) {
                // One string carries the unit from the read call to the write call. It is set anew
                // for each cell, so the unit of one cell cannot reach the next.
                std::string unit = "%";
                const std::string cell = grid.TextMatrix(r, c);
                const std::string edit = d->GetCalibrationDataFormat(
                    static_cast<std::int16_t>(p), static_cast<std::int16_t>(c),
                    static_cast<std::int16_t>(r), cell, unit);
                EXPECT_EQ(d->SetCalibrationDataFormat(static_cast<std::int16_t>(p),
                                                      static_cast<std::int16_t>(c),
                                                      static_cast<std::int16_t>(r), edit, unit),
                          cell)
                    << "page " << p << " row " << r << " col " << c;
            }
        }
    }
    const std::string original = ReadBytes(std::string(VANTREL_SOURCE_TEMPLATES) + "/TempRS400A");
    // A template that is loaded and saved without a change must match its source byte for byte, so
    // a change to spacing, headings or number formats on either side shows up here.
    EXPECT_EQ(Save(*d), original);
}

}  // namespace
