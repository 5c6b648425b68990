#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "caldata/cInstrCS300.h"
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

// Puts rows (cells joined by tabs) into a page through the grid, as the editor does.
void Fill(cifCaldata& d, int page, const std::vector<std::string>& rows) {
    testsupport::FillPage(d, page, 5, rows);
}

// The grid rows of a page after GetCalData, cells joined by "|".
std::vector<std::string> Shown(cifCaldata& d, int page) {
    return testsupport::ShownPage(d, page, 5);
}

std::string Headings(const std::string& capacitance) {
    return "Frequency[Hz]|" + capacitance + "|Unc.|Disspation Factor|Unc.";
}

// ---------------------------------------------------------------------------
// Cell formats

struct SetCase {
    std::int16_t page, col, row;
    const char* input;
    const char* unit;
    const char* expected;
};

TEST(CapacitorSetFormat, CS300ASetByPageColumnAndRow) {
    const SetCase cases[] = {
        // Capacitance: mask by page and calibration point, then pF.
        {0, 1, 1, "1.0000123", "", "1.000012pF"},
        {0, 1, 2, "1.0000123", "", "1.00001pF"},
        {0, 1, 5, "1.0000163", "", "1.00002pF"},
        {0, 1, 6, "1.0000123", "", "1.0000pF"},
        {1, 1, 6, "10.000014", "", "10.00001pF"},
        {1, 1, 7, "10.000014", "", "10.0000pF"},
        {2, 1, 4, "100.00004", "", "100.0000pF"},
        {2, 1, 5, "100.00004", "", "100.000pF"},
        {3, 1, 2, "1000.0004", "", "1000.000pF"},
        {3, 1, 3, "1000.004", "", "1000.00pF"},
        {3, 1, 8, "1000.04", "", "1000.0pF"},
        {0, 1, 1, "abc", "", "0.000000pF"},
        {0, 1, 1, "", "", "0.000000pF"},
        // Uncertainty: U ("#0" for ppm, "0.0000" otherwise) on the first rows.
        {0, 2, 1, "5", "ppm", "5 ppm"},
        {0, 2, 1, "5.4", "PPM", "5 ppm"},
        {0, 2, 1, "0.005", "%", "0.0050 %"},
        {0, 2, 1, "0.005", "None", "0.0050"},
        {0, 2, 1, "5", " ppm ", "5.0000 ppm"},  // U compares untrimmed, the unit trimmed
        {0, 2, 3, "0.005", "%", "0.005 %"},
        {0, 2, 6, "0.005", "%", "0.01 %"},
        {1, 2, 6, "7", "ppm", "7 ppm"},
        {1, 2, 7, "0.0123", "%", "0.012 %"},
        {2, 2, 4, "3", "ppm", "3 ppm"},
        {2, 2, 5, "3", "ppm", "3.000 ppm"},
        {3, 2, 2, "0.02", "%", "0.0200 %"},
        {3, 2, 3, "0.02", "%", "0.020 %"},
        {3, 2, 7, "0.02", "%", "0.02 %"},
        // Dissipation factor and its uncertainty: five decimals, four on page 3 row 8.
        {3, 3, 8, "0.000123", "", "0.0001"},
        {3, 3, 7, "0.000123", "", "0.00012"},
        {3, 4, 8, "0.000123", "", "0.0001"},
        {0, 4, 1, "0.000016", "", "0.00002"},
        {5, 3, 1, "0.000016", "", "0.00002"},
        // Frequency and unknown columns are not formatted.
        {0, 0, 1, "1000", "", ""},
        {0, 5, 1, "1000", "", ""},
        // Rows and pages the masks are not laid out for keep the number whole.
        {0, 1, 9, "1.0000123", "", "1.0000123pF"},
        {0, 1, 0, "1.5", "", "1.5pF"},
        {4, 1, 1, "0.25", "", "0.25pF"},
        {0, 2, 9, "0.00512", "%", "0.00512 %"},
        {-1, 2, 1, "2.5", "ppm", "2.5 ppm"},
    };
    cInstrCS300A d;
    for (const SetCase& c : cases) {
        EXPECT_EQ(d.SetCalibrationDataFormat(c.page, c.col, c.row, c.input, c.unit), c.expected)
            << "page " << c.page << " col " << c.col << " row " << c.row << " \"" << c.input
            << "\" unit \"" << c.unit << '"';
    }
}

TEST(CapacitorSetFormat, CS300CSetByPageAndColumn) {
    const SetCase cases[] = {
        {0, 1, 1, "10.001234", "", "10.00123nF"},
        {0, 1, 9, "10.0012", "", "10.0012nF"},
        {1, 1, 3, "100.0012", "", "100.0012nF"},
        {1, 1, 3, "100.00123", "", "100.0012nF"},
        {2, 1, 1, "1.000005", "", "1.000005uF"},
        {2, 1, 1, "1.0000", "", "1.00000uF"},
        {3, 1, 8, "10.000012", "", "10.00001uF"},
        {4, 1, 1, "10", "", ""},
        {0, 2, 1, "5", "ppm", "5 ppm"},
        {2, 2, 7, "5", "ppm", "5 ppm"},  // no row dependence
        {1, 2, 3, "0.005", "%", "0.0050 %"},
        {0, 3, 1, "0.000012", "", "0.00001"},
        {3, 4, 8, "0.000123", "", "0.00012"},
        {0, 0, 1, "1000", "", ""},
    };
    cInstrCS300C d;
    for (const SetCase& c : cases) {
        EXPECT_EQ(d.SetCalibrationDataFormat(c.page, c.col, c.row, c.input, c.unit), c.expected)
            << "page " << c.page << " col " << c.col << " row " << c.row << " \"" << c.input << '"';
    }
}

struct GetCase {
    std::int16_t page, col, row;
    const char* shown;
    const char* expected;
    const char* unitAfter;  // stScaleUnit after the call; it starts as "keep"
};

TEST(CapacitorSetFormat, CS300AGetGivesPlainNumberAndClearsUnit) {
    const GetCase cases[] = {
        {0, 1, 1, "1.000012pF", "1.000012", "pF"},
        {0, 1, 1, "  0.500000pF ", ".5", "pF"},
        {0, 1, 1, "-0.5pF", "-.5", "pF"},
        {0, 1, 1, "5", "5", ""},   // too short for a unit: taken whole
        {0, 1, 1, "pF", "0", ""},  // nothing but a unit
        {0, 2, 1, "5 ppm", "5", "ppm"},
        {0, 2, 1, "5 PPM", "5", "PPM"},
        {0, 2, 3, "0.005 %", ".005", "%"},
        {0, 2, 1, "0.0050 %", ".005", "%"},
        {0, 2, 1, "50", "50", ""},
        {0, 2, 1, "5m", "5", ""},  // ends in "m" but too short for "ppm"
        {0, 3, 1, "0.00001", ".00001", ""},
        {0, 4, 1, "0.00200", ".002", ""},
        {0, 1, 1, "", "", ""},
        {0, 1, 1, "   ", "", ""},
        {0, 0, 1, "1000", "", ""},
        {0, 5, 1, "1000", "", ""},
    };
    cInstrCS300A d;
    for (const GetCase& c : cases) {
        std::string unit = "keep";
        EXPECT_EQ(d.GetCalibrationDataFormat(c.page, c.col, c.row, c.shown, unit), c.expected)
            << "col " << c.col << " \"" << c.shown << '"';
        EXPECT_EQ(unit, c.unitAfter) << "col " << c.col << " \"" << c.shown << '"';
    }
}

TEST(CapacitorSetFormat, CS300CGetKeepsCapacitanceTextAndUnitArgument) {
    const GetCase cases[] = {
        {2, 1, 1, "1.000005uF", "1.000005", "keep"},
        {0, 1, 1, " 10.00000nF ", "10.00000", "keep"},
        {0, 1, 1, "5", "5", "keep"},
        {0, 2, 1, "5 ppm", "5", "ppm"},
        {0, 2, 1, "0.005 %", ".005", "%"},
        {0, 2, 1, "12", "12", "keep"},
        {0, 3, 1, "0.00001", ".00001", "keep"},
        {0, 1, 1, "", "", "keep"},
        {0, 0, 1, "1000", "", "keep"},
    };
    cInstrCS300C d;
    for (const GetCase& c : cases) {
        std::string unit = "keep";
        EXPECT_EQ(d.GetCalibrationDataFormat(c.page, c.col, c.row, c.shown, unit), c.expected)
            << "col " << c.col << " \"" << c.shown << '"';
        EXPECT_EQ(unit, c.unitAfter) << "col " << c.col << " \"" << c.shown << '"';
    }
}

TEST(CapacitorSetFormat, UnitChoicesOnlyForTheUncertainty) {
    for (const char* model : {"CS300A", "CS300C"}) {
        std::unique_ptr<cifCaldata> d = CreateCalData(model);
        ASSERT_NE(d, nullptr);
        for (int col = 0; col < 5; ++col) {
            std::vector<std::string> units = {"old"};
            EXPECT_EQ(d->GetCalibrationUnit(1, static_cast<std::int16_t>(col), units), 0);
            EXPECT_EQ(units, col == 2 ? std::vector<std::string>({"ppm", "%"})
                                      : std::vector<std::string>({"*"}))
                << col;
        }
    }
}

// ---------------------------------------------------------------------------
// Pages and the grid

TEST(CapacitorSetPages, NamesCountsAndSerials) {
    cInstrCS300A a;
    cInstrCS300C c;
    EXPECT_EQ(a.GetCalPageCount(), 4);
    EXPECT_EQ(c.GetCalPageCount(), 3);
    const char* namesA[] = {"CS301A", "CS302A", "CS303A", "CS304A"};
    const char* namesC[] = {"CS305A", "CS306A", "CS307A", "CS308A"};
    for (std::int16_t p = 0; p < 4; ++p) {
        EXPECT_EQ(a.GetCalPageName(p), namesA[p]);
        EXPECT_EQ(c.GetCalPageName(p), namesC[p]);
    }
    for (std::int16_t p : {std::int16_t{-1}, std::int16_t{4}, std::int16_t{7}}) {
        EXPECT_EQ(a.GetCalPageName(p), "");
        EXPECT_EQ(c.GetCalPageName(p), "");
        EXPECT_EQ(a.GetCalPageSerial(p), "");
        a.SetCalPageSerial(p, "x");  // ignored
    }
    for (std::int16_t p = 0; p < 4; ++p) {
        EXPECT_EQ(a.GetCalPageSerial(p), "");
        a.SetCalPageSerial(p, "S" + std::to_string(p));
    }
    a.SetCalPageSerial(3, "*");  // CS300A has no option: just a serial
    EXPECT_EQ(a.GetCalPageSerial(0), "S0");
    EXPECT_EQ(a.GetCalPageSerial(3), "*");
    EXPECT_EQ(a.GetCalPageCount(), 4);
}

TEST(CapacitorSetPages, OptionProtocolRestoresTheRememberedSerial) {
    cInstrCS300C c;
    EXPECT_EQ(c.GetCalPageSerial(3), "");
    c.SetCalPageSerial(3, "77001");
    EXPECT_EQ(c.GetCalPageCount(), 4);
    EXPECT_EQ(c.GetCalPageSerial(3), "77001");

    c.SetCalPageSerial(3, "*");
    EXPECT_EQ(c.GetCalPageCount(), 3);
    EXPECT_EQ(c.GetCalPageSerial(3), "*");

    c.SetCalPageSerial(3, "/");
    EXPECT_EQ(c.GetCalPageCount(), 4);
    EXPECT_EQ(c.GetCalPageSerial(3), "77001");

    c.SetCalPageSerial(0, "*");  // other pages just store the text
    EXPECT_EQ(c.GetCalPageSerial(0), "*");
    EXPECT_EQ(c.GetCalPageCount(), 4);
}

TEST(CapacitorSetPages, GridShowsHeadingsAndEveryRow) {
    cInstrCS300A a;
    EXPECT_EQ(Shown(a, 0), std::vector<std::string>({Headings("Capacitance[pF]"), "||||"}));

    Fill(a, 1, {"1000\t1.0pF\t5 ppm\t0.1\t0.2", "2000\t2.0pF\t6 ppm\t0.3\t0.4"});
    EXPECT_EQ(Shown(a, 1),
              std::vector<std::string>({Headings("Capacitance[pF]"), "1000|1.0pF|5 ppm|0.1|0.2",
                                        "2000|2.0pF|6 ppm|0.3|0.4"}));
    // The other pages are untouched.
    EXPECT_EQ(Shown(a, 0).size(), 2u);

    std::vector<std::string> rows;
    for (int i = 0; i < 60; ++i) {
        rows.push_back(std::to_string(100 + i) + "\tc\tu\td\te");
    }
    Fill(a, 2, rows);
    const std::vector<std::string> shown = Shown(a, 2);
    ASSERT_EQ(shown.size(), 61u);  // every row, also beyond the 51st
    EXPECT_EQ(shown[60], "159|c|u|d|e");

    cInstrCS300C c;
    EXPECT_EQ(Shown(c, 0)[0], Headings("Capacitance[nF]"));
    EXPECT_EQ(Shown(c, 1)[0], Headings("Capacitance[nF]"));
    EXPECT_EQ(Shown(c, 2)[0], Headings("Capacitance[uF]"));
    EXPECT_EQ(Shown(c, 3)[0], Headings("Capacitance[uF]"));
}

TEST(CapacitorSetPages, TableEndsAtFirstEmptyFrequency) {
    cInstrCS300A a;
    Fill(a, 0, {"1000\ta\tb\tc\td", "\tx\tx\tx\tx", "3000\te\tf\tg\th"});
    EXPECT_EQ(Shown(a, 0).size(), 2u);
    // SetCalData replaces the whole page.
    Fill(a, 0, {"5\tp\tq\tr\ts"});
    EXPECT_EQ(Shown(a, 0), std::vector<std::string>({Headings("Capacitance[pF]"), "5|p|q|r|s"}));
}

TEST(CapacitorSetPages, OptionPageOffLeavesTheGridUntouched) {
    cInstrCS300C c;
    Fill(c, 3, {"1000\t10.0000uF\t5 ppm\t0.00001\t0.00002"});
    c.SetCalPageSerial(3, "*");

    MemoryGrid grid(3);
    grid.AddItem("keep\tthis\trow");
    grid.SetTextMatrix(0, 0, "heading");
    c.GetCalData(3, grid);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(0, 0), "heading");
    EXPECT_EQ(grid.TextMatrix(1, 2), "row");

    // Switched on again, the page shows its rows as they were.
    c.SetCalPageSerial(3, "/");
    EXPECT_EQ(Shown(c, 3)[1], "1000|10.0000uF|5 ppm|0.00001|0.00002");
}

// ---------------------------------------------------------------------------
// Files

class CapacitorSetFileTest : public ::testing::Test {
protected:
    std::string Save(cifCaldata& d, const std::string& name = "SN12345") {
        const std::string path = dir / name;
        EXPECT_TRUE(d.SaveCalibrationDataToFile(path).ok);
        return ReadBytes(path);
    }
    platform::Result Load(cifCaldata& d, const std::string& bytes,
                          const std::string& name = "SNLOAD") {
        dir.Write(name, bytes);
        return d.LoadCalibrationDataFromFile(dir / name);
    }

    TempDir dir;
};

std::vector<std::string> EmptySection(const std::string& name, const std::string& serial = "") {
    return {"#" + name + "    :     " + serial, "!END", "!"};
}

TEST_F(CapacitorSetFileTest, ExamplePageSectionByteForByte) {
    cInstrCS300A a;
    a.SetCalPageSerial(0, "12345");
    Fill(a, 0,
         {"1000\t1.000012pF\t5 ppm\t0.00001\t0.00002",
          "10000\t1.00001pF\t0.005 %\t0.00002\t0.00002"});
    const std::vector<std::string> section = {
        "#CS301A    :     12345",
        "*         1000 :       1.000012pF :    0.0005 :            0.00001 :   0.00002",
        "*        10000 :        1.00001pF :     0.005 :            0.00002 :   0.00002",
        "!END",
        "!",
    };
    std::vector<std::string> expected = Concat(EmptyHeader("CS300A"), {"!", kPreamble, "!"});
    expected = Concat(expected, section);
    for (const char* name : {"CS302A", "CS303A", "CS304A"}) {
        expected = Concat(expected, EmptySection(name));
    }
    EXPECT_EQ(Save(a), platform::JoinCrLf(expected));

    // Read back, the cells look exactly as they were edited.
    cInstrCS300A b;
    ASSERT_TRUE(b.LoadCalibrationDataFromFile(dir / "SN12345").ok);
    EXPECT_EQ(b.GetCalPageSerial(0), "12345");
    EXPECT_EQ(Shown(b, 0), Shown(a, 0));
    EXPECT_EQ(b.ModelNumber(), "CS300A");
}

TEST_F(CapacitorSetFileTest, EmptyTablesWriteOnlyThePageLines) {
    cInstrCS300A a;
    std::vector<std::string> expected = Concat(EmptyHeader("CS300A"), {"!", kPreamble, "!"});
    for (const char* name : {"CS301A", "CS302A", "CS303A", "CS304A"}) {
        expected = Concat(expected, EmptySection(name));
    }
    const std::string bytes = Save(a);
    EXPECT_EQ(bytes, platform::JoinCrLf(expected));
    size_t lines = 0;
    for (size_t i = bytes.find("\r\n"); i != std::string::npos; i = bytes.find("\r\n", i + 2)) {
        ++lines;
    }
    EXPECT_EQ(lines, 21u);  // six header lines, three preamble lines, three per page
}

TEST_F(CapacitorSetFileTest, OptionDecidesWhetherTheFourthSectionIsWritten) {
    cInstrCS300C c;
    c.SetCalPageSerial(3, "88001");
    c.SetCalPageSerial(3, "*");  // off: three sections
    std::vector<std::string> three = Concat(EmptyHeader("CS300C"), {"!", kPreamble, "!"});
    for (const char* name : {"CS305A", "CS306A", "CS307A"}) {
        three = Concat(three, EmptySection(name));
    }
    EXPECT_EQ(Save(c), platform::JoinCrLf(three));

    c.SetCalPageSerial(3, "/");  // on: four, with the remembered serial
    EXPECT_EQ(Save(c), platform::JoinCrLf(Concat(three, EmptySection("CS308A", "88001"))));
}

TEST_F(CapacitorSetFileTest, OptionFollowsTheLoadedFile) {
    const std::string withOption = platform::JoinCrLf(
        Concat(Concat(EmptyHeader("CS300C"), EmptySection("CS306A", "B")),
               {"#CS308A    :     D",
                "*          100 :        10.0000uF :    0.0000 :            0.00000 :   0.00000",
                "!END"}));
    cInstrCS300C c;
    ASSERT_TRUE(Load(c, withOption).ok);
    EXPECT_EQ(c.GetCalPageCount(), 4);
    EXPECT_EQ(c.GetCalPageSerial(3), "D");
    EXPECT_EQ(c.GetCalPageSerial(1), "B");

    // A file without a "CS308A" line switches the option off but keeps the
    // remembered serial and rows of page 3.
    const std::string without =
        platform::JoinCrLf(Concat(EmptyHeader("CS300C"), EmptySection("CS305A", "A")));
    ASSERT_TRUE(Load(c, without).ok);
    EXPECT_EQ(c.GetCalPageCount(), 3);
    EXPECT_EQ(c.GetCalPageSerial(3), "*");
    EXPECT_EQ(c.GetCalPageSerial(0), "A");
    c.SetCalPageSerial(3, "/");
    EXPECT_EQ(c.GetCalPageSerial(3), "D");
    EXPECT_EQ(Shown(c, 3)[1], "100|10.0000uF|0 ppm|0.00000|0.00000");
}

// "*" and "/" switch the option off and on in the editor; they are no serial
// number. A file giving one of them on its "CS308A" line (written by hand or
// by other software) has page 3 with its rows: the option stays on with an
// empty serial, and the page shows and saves its own rows, never the rows
// another page left in the grid.
TEST_F(CapacitorSetFileTest, AnOptionSwitchTextOnThePageLineIsNoSerial) {
    const std::string row10uF =
        "*          100 :        10.0000uF :    0.0000 :            0.00000 :   0.00000";
    for (const std::string control : {"*", "/"}) {
        SCOPED_TRACE(control);
        const std::string bytes = platform::JoinCrLf(
            Concat(EmptyHeader("CS300C"),
                   {"#CS306A    :     B",
                    "*          100 :       100.000nF :    0.0000 :            0.00000 :   0.00000",
                    "!END", "!", "#CS308A    :     " + control, row10uF, "!END", "!"}));
        cInstrCS300C c;
        ASSERT_TRUE(Load(c, bytes).ok);
        EXPECT_EQ(c.GetCalPageCount(), 4);
        EXPECT_EQ(c.GetCalPageSerial(3), "");

        // The grid as the editor leaves it after page 1, then page 3.
        MemoryGrid grid(5);
        c.GetCalData(1, grid);
        ASSERT_EQ(grid.TextMatrix(1, 1), "100.000nF");
        c.GetCalData(3, grid);
        ASSERT_EQ(grid.Rows(), 2);
        EXPECT_EQ(grid.TextMatrix(1, 1), "10.0000uF");
        c.SetCalData(3, grid);

        const std::string saved = Save(c);
        EXPECT_NE(saved.find("#CS308A    :     \r\n" + row10uF + "\r\n!END"), std::string::npos)
            << saved;
        EXPECT_EQ(saved.find("100.000nF"), saved.rfind("100.000nF")) << saved;
    }
}

TEST_F(CapacitorSetFileTest, UncertaintyTravelsInPercentAndComesBackByLength) {
    cInstrCS300A a;
    Fill(a, 0,
         {
             "100\t1.000000pF\t5 ppm\t0.00001\t0.00001",   // U row: 0.0005
             "120\t1.00000pF\t0.005 %\t0.00001\t0.00001",  // five characters: percent
             "400\t1.00000pF\t12 ppm\t0.00001\t0.00001",   // 0.0012 on a "0.000" row
         });
    Fill(a, 1, {"100\t10.00000pF\t0.0050 %\t0.00001\t0.00001"});  // six characters
    const std::string bytes = Save(a);
    EXPECT_NE(bytes.find(" :    0.0005 : "), std::string::npos);
    EXPECT_NE(bytes.find(" :     0.005 : "), std::string::npos);
    EXPECT_NE(bytes.find(" :    0.0012 : "), std::string::npos);
    EXPECT_NE(bytes.find(" :    0.0050 : "), std::string::npos);

    cInstrCS300A b;
    ASSERT_TRUE(b.LoadCalibrationDataFromFile(dir / "SN12345").ok);
    const std::vector<std::string> page0 = Shown(b, 0);
    EXPECT_EQ(page0[1], "100|1.000000pF|5 ppm|0.00001|0.00001");
    EXPECT_EQ(page0[2], "120|1.00000pF|0.005 %|0.00001|0.00001");
    EXPECT_EQ(page0[3], "400|1.00000pF|12.000 ppm|0.00001|0.00001");
    // The same value, now in ppm.
    EXPECT_EQ(Shown(b, 1)[1], "100|10.00000pF|50 ppm|0.00001|0.00001");
}

TEST_F(CapacitorSetFileTest, RowLinesAreReadThroughTheModelFormats) {
    const std::string bytes = platform::JoinCrLf(
        Concat(EmptyHeader("CS300A"),
               {
                   "#cs301a : 4711",  // page names in any letter case
                   "*  1000 : 1.0000123pF : 0.001 : 0.000011 : 0.0000222",
                   "",
                   "   ",
                   "*  2000 : 1.0000163pF : 0.00123 : 0.1 : 0.2",
                   "*  3000 : 7pF",  // missing words are formatted from empty text
                   "!end",
                   "*  9999 : 9pF : 1 : 1 : 1",  // outside a section: skipped
                   "#CS399A : 1",                // not a page of this model
                   "*  8888 : 8pF : 1 : 1 : 1",
                   "!END",
               }));
    cInstrCS300A a;
    Fill(a, 1, {"5\tkeep\tkeep\tkeep\tkeep"});
    ASSERT_TRUE(Load(a, bytes).ok);
    EXPECT_EQ(a.GetCalPageSerial(0), "4711");
    EXPECT_EQ(Shown(a, 0), std::vector<std::string>({
                               Headings("Capacitance[pF]"),
                               "1000|1.000012pF|0.0010 %|0.00001|0.00002",
                               "2000|1.00002pF|12.300 ppm|0.10000|0.20000",
                               "3000|7.00000pF|0.000 %|0.00000|0.00000",
                           }));
    EXPECT_EQ(Shown(a, 1)[1], "5|keep|keep|keep|keep");
    for (std::int16_t p = 1; p < 4; ++p) {
        EXPECT_EQ(a.GetCalPageSerial(p), "");
    }
}

TEST_F(CapacitorSetFileTest, SectionWithoutEndRunsToTheEndOfTheFile) {
    cInstrCS300A a;
    ASSERT_TRUE(Load(a, platform::JoinCrLf(Concat(EmptyHeader("CS300A"),
                                                  {"#CS302A : 9", "* 1000 : 1pF : 0.001 : 0 : 0"})))
                    .ok);
    EXPECT_EQ(Shown(a, 1)[1], "1000|1.00000pF|0.0010 %|0.00000|0.00000");
}

TEST_F(CapacitorSetFileTest, ManyRowsAndCommasSurvive) {
    cInstrCS300C c;
    c.SetComment("checked, ok");
    c.SetCalPageSerial(0, "12,345");
    std::vector<std::string> rows;
    for (int i = 0; i < 55; ++i) {
        rows.push_back(std::to_string(1000 + i) + "\t10.0000nF\t5 ppm\t0.00001\t0.00002");
    }
    rows[0] = "1,000\t10.0000nF\t5 ppm\t0.00001\t0.00002";
    Fill(c, 0, rows);
    Save(c);

    cInstrCS300C d;
    ASSERT_TRUE(d.LoadCalibrationDataFromFile(dir / "SN12345").ok);
    EXPECT_EQ(d.Comment(), "checked, ok");
    EXPECT_EQ(d.GetCalPageSerial(0), "12,345");
    const std::vector<std::string> shown = Shown(d, 0);
    ASSERT_EQ(shown.size(), 56u);
    EXPECT_EQ(shown[1], "1,000|10.0000nF|5 ppm|0.00001|0.00002");
    EXPECT_EQ(shown[55], "1054|10.0000nF|5 ppm|0.00001|0.00002");
}

TEST_F(CapacitorSetFileTest, FailuresAreReportedAndChangeNothing) {
    cInstrCS300C c;
    c.SetCalPageSerial(3, "S3");
    Fill(c, 0, {"1\t1nF\t1 ppm\t1\t1"});
    const platform::Result missing = c.LoadCalibrationDataFromFile(dir / "nothing-here");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.message.empty());
    EXPECT_EQ(c.GetCalPageCount(), 4);  // the option did not follow a file never read
    EXPECT_EQ(c.GetCalPageSerial(3), "S3");
    EXPECT_EQ(Shown(c, 0)[1], "1|1nF|1 ppm|1|1");

    EXPECT_FALSE(c.SaveCalibrationDataToFile(dir / "no-folder/SN1").ok);

    const std::string path = dir / "SNOLD";
    dir.Write("SNOLD", "old contents\r\n");
    {
        testsupport::FileFault full(testsupport::FileStep::Write, ENOSPC, 100);
        EXPECT_FALSE(c.SaveCalibrationDataToFile(path).ok);
    }
    EXPECT_EQ(ReadBytes(path), "old contents\r\n");
}

TEST_F(CapacitorSetFileTest, TemplatesGiveEightPointsPerPageAndRoundTrip) {
    const testsupport::ScopedTemplateFolders templateFolders({VANTREL_SOURCE_TEMPLATES});
    for (const char* model : {"CS300A", "CS300C"}) {
        SCOPED_TRACE(model);
        std::unique_ptr<cifCaldata> d = CreateCalData(model);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->LoadCalibrationDataFromFile("new").ok);
        EXPECT_EQ(d->ModelNumber(), model);
        EXPECT_EQ(d->GetCalPageCount(), 4);  // CS300C: the option is on for new data
        for (int p = 0; p < 4; ++p) {
            const std::vector<std::string> shown = Shown(*d, p);
            EXPECT_EQ(shown.size(), 9u) << p;
            // Every cell already looks as an edit would make it.
            for (size_t r = 1; r < shown.size(); ++r) {
                MemoryGrid grid(5);
                d->GetCalData(static_cast<std::int16_t>(p), grid);
                for (int col = 1; col < 5; ++col) {
                    std::string unit;
                    const std::string cell = grid.TextMatrix(static_cast<int>(r), col);
                    const std::string edit = d->GetCalibrationDataFormat(
                        static_cast<std::int16_t>(p), static_cast<std::int16_t>(col),
                        static_cast<std::int16_t>(r), cell, unit);
                    EXPECT_EQ(d->SetCalibrationDataFormat(
                                  static_cast<std::int16_t>(p), static_cast<std::int16_t>(col),
                                  static_cast<std::int16_t>(r), edit, col == 2 ? unit : ""),
                              cell)
                        << "page " << p << " row " << r << " col " << col;
                }
            }
        }
        const std::string original =
            ReadBytes(std::string(VANTREL_SOURCE_TEMPLATES) + "/Temp" + model);
        EXPECT_EQ(Save(*d), original);
        EXPECT_NE(original.find("\r\n"), std::string::npos);
    }
}

TEST_F(CapacitorSetFileTest, FileLoadedOverDefaultsKeepsMissingPages) {
    const testsupport::ScopedTemplateFolders templateFolders({VANTREL_SOURCE_TEMPLATES});
    cInstrCS300C c;
    ASSERT_TRUE(c.SetInitialDefaultData().ok);
    ASSERT_TRUE(Load(c, platform::JoinCrLf(Concat(
                            EmptyHeader("CS300C"),
                            {"#CS305A    :     S0",
                             "*          50 :        10.0000nF :    0.0000 :            0.00000 "
                             ":   0.00000",
                             "!END"})))
                    .ok);
    EXPECT_EQ(c.GetCalPageCount(), 3);
    const std::vector<std::string> page0 = Shown(c, 0);
    EXPECT_EQ(page0[1], "50|10.0000nF|0 ppm|0.00000|0.00000");
    EXPECT_EQ(page0.size(), 9u);  // rows 2 to 8 are the template's
    EXPECT_EQ(Shown(c, 1).size(), 9u);
}

}  // namespace
