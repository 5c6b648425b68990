#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "caldata/cInstrRS400A.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "support/FileFaults.h"
#include "support/GridRows.h"
#include "support/Overrides.h"
#include "support/TempDir.h"

using testsupport::Concat;
using testsupport::EmptyHeader;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

const char* const kPreamble =
    "!Frequency     : Capacitance(pF)  :Unc.(%)    : Dissipation Factor : Unc.(%)";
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
    for (size_t p = 0; p < 7; ++p) {
        lines = Concat(lines, kSectionHeadings[p]);
        if (p < rowsByPage.size()) {
            lines = Concat(lines, rowsByPage[p]);
        }
        lines.push_back("!END");
    }
    return platform::JoinCrLf(lines);
}

void Fill(cifCaldata& d, int page, const std::vector<std::string>& rows) {
    testsupport::FillPage(d, page, cInstrRS400A::PageColumns(page), rows);
}

std::vector<std::string> Shown(cifCaldata& d, int page) {
    return testsupport::ShownPage(d, page, 5);
}

// ---------------------------------------------------------------------------
// Cell formats

struct SetCase {
    std::int16_t page, col, row;
    const char* input;
    const char* unit;
    const char* expected;
};

TEST(ResistorSetFormat, SetByPageColumnAndRow) {
    const SetCase cases[] = {
        // DC page: nominal and calibrated value by decade.
        {0, 1, 1, "1", "", "1 mohm"},
        {0, 1, 2, "10", "", "10 mohm"},
        {0, 1, 5, "10", "", "10 ohm"},
        {0, 1, 8, "10", "", "10 kohm"},
        {0, 1, 10, "10", "", "10 "},
        {0, 2, 1, "1.00123", "", "1.0012  mohm"},
        {0, 2, 2, "10.0012", "", "10.001  mohm"},
        {0, 2, 3, "100.004", "", "100.00  mohm"},
        {0, 2, 4, "1.00004", "", "1.0000  ohm"},
        {0, 2, 5, "10.0004", "", "10.000  ohm"},
        {0, 2, 6, "100.0004", "", "100.000 ohm"},
        {0, 2, 7, "1.000012", "", "1.00001 kohm"},
        {0, 2, 8, "10.00004", "", "10.0000 kohm"},
        {0, 2, 9, "100.0004", "", "100.000 kohm"},
        {0, 2, 10, "1", "", ""},
        {0, 2, 0, "1", "", ""},
        // DC uncertainty: "0.##" on every row, unit by exact (untrimmed) "ppm".
        {0, 3, 1, "25", "ppm", "25. ppm"},
        {0, 3, 4, "25", "PPM", "25. ppm"},
        {0, 3, 1, "0.01", "%", "0.01 %"},
        {0, 3, 1, "0.01", "None", "0.01 %"},
        {0, 3, 1, "0.01", "", "0.01 %"},
        {0, 3, 1, "0.0025", "%", "0. %"},
        {0, 3, 1, "25", " ppm", "25. %"},
        {0, 3, 12, "0.1", "%", "0.1 %"},
        {0, 0, 1, "RS401A", "", ""},
        {0, 4, 1, "1", "", ""},
        // Inductance and capacitance page.
        {1, 1, 2, "0.25", "", "Ls/0.25 nH"},
        {1, 1, 5, "2.25", "", "Cp/2.25 pF"},
        {1, 1, 7, "1", "", ""},
        {1, 2, 1, "0.05", "", "0.05 nH"},
        {1, 2, 3, "1.24", "", "1.2 nH"},
        {1, 2, 4, "0.25", "", "0.25 pF"},
        {1, 2, 6, "0.2", "", "0.2 pF"},
        {1, 3, 1, "1", "", ""},
        // High-frequency pages.
        {2, 1, 1, "10.0012", "", "10.001 ohm"},
        {2, 1, 5, "10.0012", "", "10.00 ohm"},
        {2, 1, 8, "10", "", ""},
        {2, 2, 1, "300", "ppm", "300.00 ppm"},
        {2, 2, 5, "0.05", "%", "0.1 %"},
        {2, 3, 4, "0.1234", "", "0.123 ohm"},
        {2, 4, 5, "0.1234", "", "0.12 ohm"},
        {3, 1, 5, "100.004", "", "100.00 ohm"},
        {3, 1, 6, "100.04", "", "100.0 ohm"},
        {3, 2, 6, "0.05", "%", "0.1 %"},
        {3, 3, 7, "0.06", "", "0.1 ohm"},
        {4, 1, 6, "1.00012", "", "1.0001 kohm"},
        {4, 1, 7, "1.00012", "", "1.000 kohm"},
        {4, 3, 1, "12.34", "", "12.3 uS"},
        {4, 3, 7, "12.6", "", "13 uS"},
        {5, 1, 8, "10.0004", "", "10.000 kohm"},
        {5, 2, 2, "0.05", "%", "0.05 %"},
        {5, 2, 3, "0.05", "%", "0.1 %"},
        {5, 4, 2, "0.555", "", "0.56 uS"},
        {5, 4, 3, "0.555", "", "1 uS"},
        {6, 1, 2, "100.004", "", "100.00 kohm"},
        {6, 1, 3, "100.0004", "", "100.000 kohm"},
        {6, 3, 1, "0.1234", "", "0.123 uS"},
        {6, 4, 2, "0.1234", "", "0.12 uS"},
        {6, 1, 9, "1", "", ""},
        {6, 5, 1, "1", "", ""},
        {4, 1, 1, "abc", "", "0.0000 kohm"},
        // Pages the model does not have: the text unchanged.
        {7, 1, 1, " 5 x", "ppm", " 5 x"},
        {-1, 2, 1, "x", "", "x"},
    };
    cInstrRS400A d;
    for (const SetCase& c : cases) {
        EXPECT_EQ(d.SetCalibrationDataFormat(c.page, c.col, c.row, c.input, c.unit), c.expected)
            << "page " << c.page << " col " << c.col << " row " << c.row << " \"" << c.input
            << "\" unit \"" << c.unit << '"';
    }
}

struct GetCase {
    std::int16_t page, col, row;
    const char* shown;
    const char* expected;
    const char* unitAfter;  // stScaleUnit starts as "keep"
};

TEST(ResistorSetFormat, GetGivesTheNumberToEdit) {
    const GetCase cases[] = {
        {0, 3, 1, "25. ppm", "25", "ppm"},
        {0, 3, 1, "-0.5 %", "-.5", "%"},
        {0, 3, 1, "0.05", ".05", "keep"},
        {2, 2, 1, "0.05 %", ".05", "%"},
        {5, 2, 1, "1000000.00 ppm", "1000000", "ppm"},
        {1, 1, 4, "Cp/2.25 pF", "2.25", "keep"},
        {1, 1, 1, "Ls/0.25 nH", "0.25", "keep"},
        {1, 2, 1, "0.05 nH", "0.05", "keep"},
        {0, 2, 6, "100.000 ohm", "100", "keep"},
        {0, 2, 2, " 10.001  mohm ", "10.001", "keep"},
        {0, 2, 1, "0.5000  mohm", "0.5", "keep"},
        {0, 1, 2, "10 mohm", "10", "keep"},
        {0, 1, 5, "10 ohm", "10", "keep"},
        {0, 1, 2, "10", "10", "keep"},  // a bare number too short for the unit
        {4, 1, 1, "10.0012 kohm", "10.0012", "keep"},
        {2, 1, 1, "10.001 ohm", "10.001", "keep"},
        {4, 4, 1, "0.6 uS", "0.6", "keep"},
        {4, 3, 1, "5", "5", "keep"},
        {0, 0, 1, "RS401A", "", "keep"},
        {1, 0, 1, "X", "", "keep"},
        {2, 0, 1, "1", "", "keep"},
        {0, 4, 1, "1", "", "keep"},
        {2, 1, 1, "", "", "keep"},
        {7, 1, 1, " a b ", "a", "keep"},
    };
    cInstrRS400A d;
    for (const GetCase& c : cases) {
        std::string unit = "keep";
        EXPECT_EQ(d.GetCalibrationDataFormat(c.page, c.col, c.row, c.shown, unit), c.expected)
            << "page " << c.page << " col " << c.col << " \"" << c.shown << '"';
        EXPECT_EQ(unit, c.unitAfter) << "page " << c.page << " col " << c.col;
    }
}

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
        EXPECT_EQ(d.SetCalibrationDataFormat(0, static_cast<std::int16_t>(c.col),
                                             static_cast<std::int16_t>(c.row), edit, ""),
                  c.back);
    }
}

TEST(ResistorSetFormat, UnitChoicesOnTheUncertaintyColumns) {
    cInstrRS400A d;
    const std::vector<std::string> choice = {"ppm", "%"};
    const std::vector<std::string> none = {"*"};
    for (std::int16_t page = 0; page < 7; ++page) {
        for (std::int16_t col = 0; col < 5; ++col) {
            std::vector<std::string> units;
            EXPECT_EQ(d.GetCalibrationUnit(page, col, units), 0);
            const bool ppm = (page == 0 && col == 3) || (page >= 2 && col == 2);
            EXPECT_EQ(units, ppm ? choice : none) << page << "," << col;
        }
    }
}

// ---------------------------------------------------------------------------
// Pages and the grid

TEST(ResistorSetPages, NamesCountAndSerials) {
    cInstrRS400A d;
    EXPECT_EQ(d.GetCalPageCount(), 7);
    const char* names[] = {"DC Registance",
                           "Indactance / Parallel Capacitance",
                           "HF Calibration at 10ohm",
                           "HF Calibration at 100ohm",
                           "HF Calibration at 1kohm",
                           "HF Calibration at 10kohm",
                           "HF Calibration at 100kohm"};
    for (std::int16_t p = 0; p < 7; ++p) {
        EXPECT_EQ(d.GetCalPageName(p), names[p]);
    }
    EXPECT_EQ(d.GetCalPageName(7), "");
    EXPECT_EQ(d.GetCalPageName(-1), "");
    for (std::int16_t p = 0; p < 8; ++p) {
        d.SetCalPageSerial(p, "S" + std::to_string(p));
    }
    d.SetCalPageSerial(8, "x");
    EXPECT_EQ(d.GetCalPageSerial(7), "S7");
    EXPECT_EQ(d.GetCalPageSerial(2), "S2");
    EXPECT_EQ(d.GetCalPageSerial(8), "");
}

TEST(ResistorSetPages, GridGetsThePageColumnsHeadingsAndWidths) {
    cInstrRS400A d;
    Fill(d, 1, {"RS404A\tLs/0.25 nH\t0.05 nH", "RS405A\tLs/0.3 nH\t0.1 nH"});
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

    EXPECT_EQ(Shown(d, 0),
              std::vector<std::string>({"Model|Nominal Value|Calibrated Value|Unc. (%)", "|||"}));
    EXPECT_EQ(Shown(d, 2)[0], "Frequency[MHz]|Resistance[ohm]|Unc.  [%]|Reactance [ohm]|Unc. (%)");
    EXPECT_EQ(Shown(d, 6)[0],
              "Frequency[MHz]|Resistance[kohm]|Unc.  [%]|Susceptance [uS]|Unc. (uS)");

    // A page the model does not have leaves the grid alone.
    MemoryGrid other(2);
    other.AddItem("a\tb");
    d.GetCalData(7, other);
    EXPECT_EQ(other.Rows(), 2);
    EXPECT_EQ(other.Cols(), 2);
    EXPECT_EQ(other.TextMatrix(1, 1), "b");
}

TEST(ResistorSetPages, EveryRowOfAFullPageIsShownAndKept) {
    cInstrRS400A d;
    std::vector<std::string> rows;
    for (int i = 0; i < 53; ++i) {
        rows.push_back(std::to_string(i + 1) + "\tr\tu\tx\tb");
    }
    Fill(d, 3, rows);
    const std::vector<std::string> shown = Shown(d, 3);
    ASSERT_EQ(shown.size(), 54u);
    EXPECT_EQ(shown[51], "51|r|u|x|b");
    EXPECT_EQ(shown[53], "53|r|u|x|b");

    // Stored again from the grid, nothing is lost.
    MemoryGrid grid(5);
    d.GetCalData(3, grid);
    d.SetCalData(3, grid);
    EXPECT_EQ(Shown(d, 3), shown);
}

// ---------------------------------------------------------------------------
// Files

class ResistorSetFileTest : public ::testing::Test {
protected:
    std::string Save(cifCaldata& d, const std::string& name = "SN40001") {
        EXPECT_TRUE(d.SaveCalibrationDataToFile(dir / name).ok);
        return ReadBytes(dir / name);
    }
    platform::Result Load(cifCaldata& d, const std::string& bytes,
                          const std::string& name = "SNLOAD") {
        dir.Write(name, bytes);
        return d.LoadCalibrationDataFromFile(dir / name);
    }
    TempDir dir;
};

TEST_F(ResistorSetFileTest, EmptyObjectWritesThirtyEightLines) {
    cInstrRS400A d;
    const std::string bytes = Save(d);
    EXPECT_EQ(bytes, File({}));
    size_t lines = 0;
    for (size_t i = bytes.find("\r\n"); i != std::string::npos; i = bytes.find("\r\n", i + 2)) {
        ++lines;
    }
    EXPECT_EQ(lines, 38u);
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "!END\r\n");
}

TEST_F(ResistorSetFileTest, ExampleRowLinesByteForByte) {
    cInstrRS400A d;
    Fill(d, 0, {"RS405A\t10 ohm\t10.000  ohm\t0.5 %", "RS406A\t100 ohm\t100.000 ohm\t3. ppm"});
    Fill(d, 1, {"X\tCp/2.25 pF\t0.22 pF"});
    Fill(d, 2,
         {"1\t10.001 ohm\t300.00 ppm\t0.123 ohm\t0.002 ohm",
          "2\t10.001 ohm\t0.05 %\t0.123 ohm\t0.002 ohm"});
    Fill(d, 4, {"1\t1.0001 kohm\t0.02 %\t12.3 uS\t0.6 uS"});
    const std::vector<std::vector<std::string>> rows = {
        {"*   RS405A :        10 ohm :      10.000  ohm :       0.5 % ",
         "*   RS406A :       100 ohm :      100.000 ohm : 0.00030 %"},
        {"*        X :       Cp/2.25 pF : 0.22 pF"},
        {"*        1 :   10.001 ohm :   0.03000 % :      0.123 ohm :   0.002 ohm",
         "*        2 :   10.001 ohm :      0.05 % :      0.123 ohm :   0.002 ohm"},
        {},
        {"*        1 :   1.0001 kohm :      0.02 % :        12.3 uS :      0.6 uS"},
    };
    EXPECT_EQ(Save(d), File(rows));

    cInstrRS400A back;
    ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir / "SN40001").ok);
    for (int p = 0; p < 7; ++p) {
        EXPECT_EQ(Shown(back, p), Shown(d, p)) << p;
    }
}

TEST_F(ResistorSetFileTest, UncertaintiesTravelInPercent) {
    struct Case {
        int page;
        const char* cell;
        const char* written;  // the uncertainty piece of the row line
        const char* readBack;
    };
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
            Fill(d, c.page, {std::string("1\tr\t") + c.cell + "\tx\tb"});
        }
        const std::string bytes = Save(d);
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

TEST_F(ResistorSetFileTest, SectionsInAnyOrderAndLetterCase) {
    const std::string bytes = platform::JoinCrLf(
        Concat(EmptyHeader("RS400A"),
               {
                   "! 100 KOHM (model qx rs409a)",
                   "!frequency : ...",
                   "*  0.1 : 100.00 kohm : 0.01 % : 0.001 uS : 0.001 uS",
                   "!end",
                   "*  9 : outside : 1 % : 1 : 1",  // row lines outside a section are ignored
                   "!dc resistance",
                   "!model ...",
                   "* RS401A : 1 mohm : 1.0000  mohm : 0.00050 %",
                   "!End",
                   "! 100 mohm (not a section)",
                   "* RS999A : x : x : x",
                   "!high freqency calibration results",
                   "! 10 ohm",
                   "!Frequency",
                   "* 1 : 10.001 ohm : 0.02 % : 0.1 ohm : 0.01 ohm",
                   "!END",
                   "! 10 ohm on its own starts the 10 kohm section",
                   "!Frequency",
                   "* 7 : 10.000 kohm : 0.1 % : 1 uS : 1 uS",
                   "!END",
                   "!SERIES inductance",
                   "!Model",
                   "* RS404A : Ls/0.25 nH : 0.05 nH",
                   "!END",
                   "! 1 KOHM",
                   "!Frequency",
                   "* 3 : 1.0000 kohm : 0.03 % : 1.0 uS : 0.1 uS",
                   "!END",
                   "! 100 OHM",
                   "!Frequency",
                   "* 4 : 100.00 ohm : 0.04 % : 0.10 ohm : 0.01 ohm",
                   "!END",
               }));
    cInstrRS400A d;
    ASSERT_TRUE(Load(d, bytes).ok);
    EXPECT_EQ(Shown(d, 0)[1], "RS401A|1 mohm|1.0000  mohm|5. ppm");
    EXPECT_EQ(Shown(d, 0).size(), 2u);
    EXPECT_EQ(Shown(d, 1)[1], "RS404A|Ls/0.25 nH|0.05 nH");
    EXPECT_EQ(Shown(d, 2)[1], "1|10.001 ohm|0.02 %|0.1 ohm|0.01 ohm");
    EXPECT_EQ(Shown(d, 3)[1], "4|100.00 ohm|0.04 %|0.10 ohm|0.01 ohm");
    EXPECT_EQ(Shown(d, 4)[1], "3|1.0000 kohm|0.03 %|1.0 uS|0.1 uS");
    EXPECT_EQ(Shown(d, 5)[1], "7|10.000 kohm|0.10 %|1 uS|1 uS");
    EXPECT_EQ(Shown(d, 6)[1], "0.1|100.00 kohm|0.01 %|0.001 uS|0.001 uS");
    for (int p = 0; p < 7; ++p) {
        EXPECT_EQ(Shown(d, p).size(), 2u) << p;
    }
}

TEST_F(ResistorSetFileTest, RowLineRules) {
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

TEST_F(ResistorSetFileTest, SectionLinesAreTakenWholeAsTheyStand) {
    // Inside a section a line is read whole: an end line with blanks in front
    // is a row, and a double quote is an ordinary character that does not
    // swallow the lines after it.
    const std::string bytes = File({
        {
            "* RS401A : 1 mohm : 1.0000  mohm : 0.01 %",
            "  !END",
            "\"RS402A : 10 mohm",
            "* RS403A, rev 2 : 100 mohm",
        },
        {"* RS404A : Ls/0.25 nH : 0.05 nH"},
    });
    cInstrRS400A d;
    ASSERT_TRUE(Load(d, bytes).ok);
    EXPECT_EQ(Shown(d, 0), std::vector<std::string>({
                               "Model|Nominal Value|Calibrated Value|Unc. (%)",
                               "RS401A|1 mohm|1.0000  mohm|0.01 %",
                               "END|||",
                               "RS402A|10 mohm||",
                               "RS403A, rev 2|100 mohm||",
                           }));
    EXPECT_EQ(Shown(d, 1)[1], "RS404A|Ls/0.25 nH|0.05 nH");
}

TEST_F(ResistorSetFileTest, ShortSectionKeepsTheTemplatesLaterRows) {
    const testsupport::ScopedTemplateFolders templateFolders({VANTREL_SOURCE_TEMPLATES});
    cInstrRS400A d;
    ASSERT_TRUE(d.SetInitialDefaultData().ok);
    const std::vector<std::string> before = Shown(d, 0);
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

TEST_F(ResistorSetFileTest, UncertaintyOnARowWithoutFormatIsKept) {
    cInstrRS400A d;
    std::vector<std::string> rows;
    for (int i = 1; i <= 9; ++i) {
        rows.push_back("* " + std::to_string(i) + " : 10.00 ohm : 0.05 % : 0.01 ohm : 0.01 ohm");
    }
    ASSERT_TRUE(Load(d, File({{}, {}, rows})).ok);
    const std::vector<std::string> shown = Shown(d, 2);
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[7], "7|10.00 ohm|0.1 %|0.01 ohm|0.01 ohm");   // formatted ("0.0")
    EXPECT_EQ(shown[8], "8|10.00 ohm|0.05 %|0.01 ohm|0.01 ohm");  // no format: as read
    Save(d, "SNAGAIN");
    cInstrRS400A back;
    ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir / "SNAGAIN").ok);
    EXPECT_EQ(Shown(back, 2), shown);
}

TEST_F(ResistorSetFileTest, FileEndingInsideHeadingLinesStopsThere) {
    cInstrRS400A d;
    Fill(d, 2, {"1\ta\tb\tc\td"});
    ASSERT_TRUE(
        Load(d, platform::JoinCrLf(Concat(EmptyHeader("RS400A"), {"!High", "! 10 ohm"}))).ok);
    EXPECT_EQ(Shown(d, 2)[1], "1|a|b|c|d");
}

TEST_F(ResistorSetFileTest, AllSevenPagesRoundTrip) {
    cInstrRS400A d;
    d.SetSerialNumber("4001, rev B");
    d.SetCalDate(2005, "JAN", 12);
    for (int page = 0; page < 7; ++page) {
        const int cols = cInstrRS400A::PageColumns(page);
        const int rowCount = page == 0 ? 9 : page == 1 ? 6 : page <= 3 ? 7 : 8;
        MemoryGrid grid(cols);
        for (int r = 1; r <= rowCount; ++r) {
            std::string row = page <= 1 ? "RS40" + std::to_string(r) + "A" : std::to_string(r * 10);
            for (int c = 1; c < cols; ++c) {
                // ppm values are kept to a tenth in the file; percentages
                // stay below six characters.
                const bool ppmCell = cInstrRS400A::IsPpmPercentColumn(page, c);
                const bool inPpm = ppmCell && r % 2 == 1;
                const double value = inPpm     ? r * 10 + c
                                     : ppmCell ? (1.23456 * r + c) / 10
                                               : 1.23456 * r + c;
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
    EXPECT_EQ(Save(back, "SNCOPY"), ReadBytes(dir / "SN40001"));
}

TEST_F(ResistorSetFileTest, PageSerialsAreNotKeptInTheFile) {
    cInstrRS400A d;
    d.SetCalPageSerial(2, "P2");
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
    const size_t rowsByPage[] = {9, 6, 7, 7, 8, 8, 8};
    for (int p = 0; p < 7; ++p) {
        MemoryGrid grid(5);
        d->GetCalData(static_cast<std::int16_t>(p), grid);
        ASSERT_EQ(static_cast<size_t>(grid.Rows()), rowsByPage[p] + 1) << p;
        for (int r = 1; r < grid.Rows(); ++r) {
            for (int c = 1; c < grid.Cols(); ++c) {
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
    EXPECT_EQ(Save(*d), original);
}

TEST_F(ResistorSetFileTest, FailuresAreReportedAndChangeNothing) {
    cInstrRS400A d;
    Fill(d, 0, {"a\tb\tc\td"});
    EXPECT_FALSE(d.LoadCalibrationDataFromFile(dir / "missing").ok);
    EXPECT_EQ(Shown(d, 0)[1], "a|b|c|d");
    const testsupport::ScopedTemplateFolders templateFolders({dir / "empty"});
    EXPECT_FALSE(d.SetInitialDefaultData().ok);
    EXPECT_EQ(Shown(d, 0)[1], "a|b|c|d");

    dir.Write("SNOLD", "old\r\n");
    {
        testsupport::FileFault full(testsupport::FileStep::Write, ENOSPC, 50);
        EXPECT_FALSE(d.SaveCalibrationDataToFile(dir / "SNOLD").ok);
    }
    EXPECT_EQ(ReadBytes(dir / "SNOLD"), "old\r\n");
}

}  // namespace
