/*
 * Checks the calibration tables of two attenuators by filling them from grid rows, saving them,
 * comparing the file's bytes, and loading the file into a fresh object. Fill puts data in and
 * GridRows reads them back as cells joined by "|", with the column headings as the first line. The
 * two classes share their row layout but differ in a heading, in the column widths and in one
 * extra comment line in the file. Each test works in its own temporary directory.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "caldata/cInstrAT.h"
#include "caldata/cifCaldata.h"
#include "platform/TextFile.h"
#include "support/FileFaults.h"
#include "support/GridRows.h"
#include "support/TempDir.h"

using testsupport::CrLf;
using testsupport::EmptyHeader;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

// A row is one string with tabs between its three cells: setting, frequency and calibration value.
void Fill(cifCaldata& d, const std::vector<std::string>& rows) {
    testsupport::FillPage(d, 0, 3, rows);
}

// The headings count as a row, so a table of n settings gives n + 1 lines.
std::vector<std::string> GridRows(cifCaldata& d) {
    return testsupport::ShownPage(d, 0, 2);
}

class AttenuatorTest : public ::testing::Test {
protected:
    TempDir dir_;
};

TEST_F(AttenuatorTest, ExampleBodyByteForByte) {
    // The header lines come from the shared helper, so only the body is spelled out here. Settings
    // are right-aligned to three places: 10 is written as "* 10" and 110 as "*110".
    std::vector<std::string> lines = EmptyHeader("AT50H");
    lines.insert(lines.end(),
                 {"!", "! Setting  /  Freq  /  CalData ", "! 50M/1000MHz are calibration points.",
                  "* 10  :   5.00E07   :  10.0123", "* 10  :   1.00E09   :  10.0456",
                  "*110  :   5.00E07   :  110.1234", "!End"});
    const std::string expected = platform::JoinCrLf(lines);
    cInstrAT50H at;
    Fill(at, {"10\t5.00E07\t10.0123", "10\t1.00E09\t10.0456", "110\t5.00E07\t110.1234"});
    ASSERT_TRUE(at.SaveCalibrationDataToFile(dir_ / "f").ok);
    EXPECT_EQ(ReadBytes(dir_ / "f"), expected);

    cInstrAT50H back;
    ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir_ / "f").ok);
    EXPECT_EQ(GridRows(back), (std::vector<std::string>{"Setting [dB]|Frequency[Hz]|Cal Data [dB]",
                                                        "10|5.00E07|10.0123", "10|1.00E09|10.0456",
                                                        "110|5.00E07|110.1234"}));
    // Saving the loaded table must give the same bytes again, so loading loses nothing that saving
    // writes.
    ASSERT_TRUE(back.SaveCalibrationDataToFile(dir_ / "g").ok);
    EXPECT_EQ(ReadBytes(dir_ / "g"), expected);
}

// An empty table still writes its comment lines and the end mark. The line about the calibration
// points belongs to cInstrAT50H alone, and the frequency heading differs between the two classes.
TEST_F(AttenuatorTest, EmptyTables) {
    cInstrAT50G g;
    ASSERT_TRUE(g.SaveCalibrationDataToFile(dir_ / "g").ok);
    std::vector<std::string> lines = EmptyHeader("AT50G");
    lines.insert(lines.end(), {"!", "! Setting  /  Freq  /  CalData ", "!End"});
    EXPECT_EQ(ReadBytes(dir_ / "g"), platform::JoinCrLf(lines));

    cInstrAT50H h;
    ASSERT_TRUE(h.SaveCalibrationDataToFile(dir_ / "h").ok);
    lines = EmptyHeader("AT50H");
    lines.insert(lines.end(), {"!", "! Setting  /  Freq  /  CalData ",
                               "! 50M/1000MHz are calibration points.", "!End"});
    EXPECT_EQ(ReadBytes(dir_ / "h"), platform::JoinCrLf(lines));
    EXPECT_EQ(GridRows(h), (std::vector<std::string>{"Setting [dB]|Frequency[Hz]|Cal Data [dB]"}));
    EXPECT_EQ(GridRows(g), (std::vector<std::string>{"Setting [dB]|Freq[Hz]|Cal Data [dB]"}));
}

TEST_F(AttenuatorTest, FullTablesOf51And60RowsKeepEveryRow) {
    for (int count : {51, 60}) {
        cInstrAT50G at;
        std::vector<std::string> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back(std::to_string(i) + "\t1.00E05\t" + std::to_string(i) + ".0000");
        }
        Fill(at, rows);
        EXPECT_EQ(GridRows(at).size(), static_cast<size_t>(count + 1));
        ASSERT_TRUE(at.SaveCalibrationDataToFile(dir_ / "f").ok);
        const std::string bytes = ReadBytes(dir_ / "f");
        size_t rowLines = 0;
        // Counts asterisks that directly follow a line break, so an asterisk elsewhere in a line
        // is not taken for a row.
        for (size_t p = bytes.find("\r\n*"); p != std::string::npos;
             p = bytes.find("\r\n*", p + 1)) {
            ++rowLines;
        }
        EXPECT_EQ(rowLines, static_cast<size_t>(count));
        // "!End" and the line break make 6 characters, so nothing may follow the end mark.
        EXPECT_EQ(bytes.substr(bytes.size() - 6), "!End\r\n");

        cInstrAT50G back;
        ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir_ / "f").ok);
        const auto shown = GridRows(back);
        ASSERT_EQ(shown.size(), static_cast<size_t>(count + 1));
        // Settings count from 0, so with 51 rows the last one reads "50|1.00E05|50.0000".
        EXPECT_EQ(shown.back(),
                  std::to_string(count - 1) + "|1.00E05|" + std::to_string(count - 1) + ".0000");
    }
}

TEST_F(AttenuatorTest, LongAndEmptyCellsSurviveASaveAndLoad) {
    cInstrAT50H at;
    Fill(at,
         {"1000\t6.9925E09\t123456.78901", "10\t\t10.0000", "20\t5.00E07\t", "30\t1,5 GHz\t1 2"});
    ASSERT_TRUE(at.SaveCalibrationDataToFile(dir_ / "f").ok);
    const std::string bytes = ReadBytes(dir_ / "f");
    // The setting 1000 is wider than its three places; it is written in full and the line grows,
    // rather than the number being cut.
    EXPECT_NE(bytes.find("\r\n*1000  :  6.9925E09   :  123456.78901\r\n"), std::string::npos);
    // The empty frequency keeps its place: 5.00E07 with three blanks on either side also takes 13
    // characters, so the colons stay aligned.
    EXPECT_NE(bytes.find("\r\n* 10  :" + std::string(13, ' ') + ":  10.0000\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("\r\n* 20  :   5.00E07   :         \r\n"), std::string::npos);
    cInstrAT50H back;
    ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir_ / "f").ok);
    // The cells "1,5 GHz" and "1 2" come back whole: where colons separate the fields, blanks
    // inside a field do not split it.
    EXPECT_EQ(GridRows(back),
              (std::vector<std::string>{"Setting [dB]|Frequency[Hz]|Cal Data [dB]",
                                        "1000|6.9925E09|123456.78901", "10||10.0000", "20|5.00E07|",
                                        "30|1,5 GHz|1 2"}));
}

TEST_F(AttenuatorTest, ReadingRowLines) {
    dir_.Write("f", CrLf({
                        "#MODEL_NO : AT50G",
                        "!",
                        "! Setting  /  Freq  /  CalData ",
                        "* 10  :   1.00E05",      // setting and frequency only
                        "*20 1.00E06 20.0012",    // by hand, blanks only
                        "*30 1.00E07 30.1 more",  // further words are not used
                        "no row",
                        "!End",
                    }));
    cInstrAT50G at;
    ASSERT_TRUE(at.LoadCalibrationDataFromFile(dir_ / "f").ok);
    // Three rows come from the eight lines, since a line without a leading asterisk gives none. A
    // missing value becomes an empty cell and does not cost the row.
    EXPECT_EQ(GridRows(at),
              (std::vector<std::string>{"Setting [dB]|Freq[Hz]|Cal Data [dB]", "10|1.00E05|",
                                        "20|1.00E06|20.0012", "30|1.00E07|30.1"}));
}

TEST_F(AttenuatorTest, ControlCharactersInAFieldAreBlanks) {
    // A tab inside a field must not reach the grid's tab-joined rows (it would
    // shift the cells), nor a form feed the saved file.
    dir_.Write("f",
               "*50\tx  :   1.00E05   :  50.0000\r\n"
               "* 60  :   1.00E05\f1   :  60.0000\r\n");
    cInstrAT50G at;
    ASSERT_TRUE(at.LoadCalibrationDataFromFile(dir_ / "f").ok);
    const std::vector<std::string> shown = {"Setting [dB]|Freq[Hz]|Cal Data [dB]",
                                            "50 x|1.00E05|50.0000", "60|1.00E05 1|60.0000"};
    EXPECT_EQ(GridRows(at), shown);
    ASSERT_TRUE(at.SaveCalibrationDataToFile(dir_ / "g").ok);
    const std::string bytes = ReadBytes(dir_ / "g");
    // "50 x" fills more than the three places and gets no blank in front, while 60 gets one. The
    // tab and the form feed have each become a single blank.
    EXPECT_NE(bytes.find("\r\n*50 x  :   1.00E05   :  50.0000\r\n*"
                         " 60  :  1.00E05 1   :  60.0000\r\n!End\r\n"),
              std::string::npos);
    // Loading the cleaned file must show the same rows, so the replacement happens once and
    // changes nothing further.
    cInstrAT50G back;
    ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir_ / "g").ok);
    EXPECT_EQ(GridRows(back), shown);
}

TEST_F(AttenuatorTest, CellFormats) {
    cInstrAT50H at;
    struct Case {
        int col;
        const char* input;
        const char* shown;
    };
    // Column 1 gives frequencies two decimals and an exponent of two digits, so 6992500000 becomes
    // 6.99E09. Column 2 rounds to four decimals, so 10.01236 becomes 10.0124. Text that is no
    // number counts as zero, and columns 0 and 3 give an empty string.
    const Case setCases[] = {
        {1, "50000000", "5.00E07"},
        {1, "6992500000", "6.99E09"},
        {1, "0.001", "1.00E-03"},
        {1, "0", "0.00E00"},
        {1, "abc", "0.00E00"},
        {1, "5.00E07", "5.00E07"},
        {2, "10.01236", "10.0124"},
        {2, "-0.01", "-0.0100"},
        {2, "10.01234", "10.0123"},
        {2, "x", "0.0000"},
        {2, "", "0.0000"},
        {0, "10", ""},
        {3, "10", ""},
    };
    for (const Case& c : setCases) {
        EXPECT_EQ(
            at.SetCalibrationDataFormat(0, static_cast<std::int16_t>(c.col), 0, c.input, "None"),
            c.shown)
            << c.col << " " << c.input;
    }
    // The way back turns 1.00E09 into 1000000000. An empty value stays empty here, whereas setting
    // one gives 0.0000.
    const Case getCases[] = {
        {2, "10.0123", "10.0123"},
        {1, "1.00E09", "1000000000"},
        {1, "5.00E07", "50000000"},
        {2, "", ""},
        {0, "10", ""},
        {3, "1", ""},
    };
    for (const Case& c : getCases) {
        // Filled beforehand, so the check shows that the call itself empties the unit.
        std::string unit = "left over";
        EXPECT_EQ(
            at.GetCalibrationDataFormat(0, static_cast<std::int16_t>(c.col), 0, c.input, unit),
            c.shown)
            << c.col << " " << c.input;
        EXPECT_EQ(unit, "");
    }
}

TEST_F(AttenuatorTest, ColumnWidthsOnAGrid3000Wide) {
    struct Case {
        std::unique_ptr<cifCaldata> at;
        int widths[3];
    };
    Case cases[2] = {{std::make_unique<cInstrAT50H>(), {900, 985, 985}},
                     {std::make_unique<cInstrAT50G>(), {830, 890, 910}}};
    for (Case& c : cases) {
        // Starts with two columns and an old row, so the call must set three columns and leave
        // nothing but the heading row.
        MemoryGrid grid(2, 3000);
        grid.AddItem("old\trow");
        c.at->GetCalData(0, grid);
        EXPECT_EQ(grid.Cols(), 3);
        EXPECT_EQ(grid.Rows(), 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(grid.ColWidth(i), c.widths[i]) << i;
        }
    }
    // Thirds of other widths are rounded to whole twips.
    MemoryGrid grid(3, 3001);
    cInstrAT50H h;
    h.GetCalData(0, grid);
    // 3001 / 3 is 1000.33 and rounds to 1000, while 3002 / 3 is 1000.67 and rounds to 1001; the
    // first column is 100 narrower, giving 900 here and 901 below.
    EXPECT_EQ(grid.ColWidth(0), 900);
    grid.SetWidth(3002);
    h.GetCalData(0, grid);
    EXPECT_EQ(grid.ColWidth(0), 901);
}

TEST_F(AttenuatorTest, SetCalDataOnlyForPage0) {
    cInstrAT50G at;
    Fill(at, {"10\t1.00E05\t10.0000", "\t\t", "20\t1.00E05\t20.0000"});
    EXPECT_EQ(GridRows(at).size(), 2u);  // the table ends at the empty setting
    MemoryGrid grid(3);
    grid.AddItem("10\t1.00E05\t10.0000");
    at.SetCalData(1, grid);
    // A call for page 1 stores no row, yet it empties the table: just the headings remain.
    EXPECT_EQ(GridRows(at).size(), 1u);
}

TEST_F(AttenuatorTest, UnitsAndPages) {
    cInstrAT50G g;
    cInstrAT50H h;
    for (cifCaldata* at : {static_cast<cifCaldata*>(&g), static_cast<cifCaldata*>(&h)}) {
        // The entry put in beforehand shows that the call returns 0 without touching the list.
        std::vector<std::string> units{"kept"};
        EXPECT_EQ(at->GetCalibrationUnit(0, 2, units), 0);
        EXPECT_EQ(units, std::vector<std::string>{"kept"});
        EXPECT_EQ(at->GetCalPageCount(), 1);
        EXPECT_EQ(at->GetCalPageName(0), "");
        // The serial is not kept: reading it back still gives an empty string.
        at->SetCalPageSerial(0, "x");
        EXPECT_EQ(at->GetCalPageSerial(0), "");
    }
}

TEST_F(AttenuatorTest, FailedLoadAndSaveChangeNothing) {
    cInstrAT50H at;
    Fill(at, {"10\t5.00E07\t10.0000"});
    EXPECT_FALSE(at.LoadCalibrationDataFromFile(dir_ / "missing").ok);
    EXPECT_EQ(GridRows(at).size(), 2u);
    ASSERT_TRUE(at.SaveCalibrationDataToFile(dir_ / "f").ok);
    const std::string old = ReadBytes(dir_ / "f");
    // Changes the table after the good save, so the old bytes on disk can be told from those of
    // the failed one.
    Fill(at, {"20\t5.00E07\t20.0000"});
    platform::Result r;
    {
        // The fault ends with this block, before the file is read back.
        testsupport::FileFault full(testsupport::FileStep::Write, ENOSPC, 100);
        r = at.SaveCalibrationDataToFile(dir_ / "f");
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(ReadBytes(dir_ / "f"), old);
}

}  // namespace
