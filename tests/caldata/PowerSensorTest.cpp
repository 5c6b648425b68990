/*
 * Checks the power sensor calibration classes through their common interface: rows go in through a
 * two-column grid page, are saved to a temporary folder and compared with the expected bytes. A
 * fresh object then loads the file and its rows are read back through the grid, so writer and
 * reader are tested against each other as well as against literal text. Further tests feed
 * hand-made lines to the reader, call the cell formatting directly and make loads and saves fail.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "caldata/cInstrPW.h"
#include "platform/TextFile.h"
#include "support/FileFaults.h"
#include "support/GridRows.h"
#include "support/TempDir.h"

using testsupport::CrLf;
using testsupport::EmptyHeader;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

const char* const kFreqLineMHz =
    "!FEQ(MHz): CAL FACTOR(%): Unc.(%)   : Magnitude  : Unc (%)   :   Phase(deg)";
const char* const kFreqLineGHz =
    "!FEQ(GHz): CAL FACTOR(%): Unc.(%)   : Magnitude  : Unc (%)   :   Phase(deg)";

std::string Bytes(std::vector<std::string> lines) {
    return platform::JoinCrLf(lines);
}

std::unique_ptr<cInstrPowerSensor> Make(const std::string& model) {
    if (model == "PW10A")
        return std::make_unique<cInstrPW10A>();
    if (model == "PW10D")
        return std::make_unique<cInstrPW10D>();
    if (model == "PW20A")
        return std::make_unique<cInstrPW20A>();
    return std::make_unique<cInstrPW30A>();
}

// Fills the object's table through the grid, the way the editor does.
void Fill(cifCaldata& d, const std::vector<std::string>& rows) {
    testsupport::FillPage(d, 0, 2, rows);
}

// Element 0 is the heading row and the cells of a row are joined with '|', so an empty table gives
// a size of 1 and n rows give n + 1.
std::vector<std::string> GridRows(cifCaldata& d) {
    return testsupport::ShownPage(d, 0, 2);
}

class PowerSensorTest : public ::testing::Test {
protected:
    TempDir dir_;
};

TEST_F(PowerSensorTest, ExampleFileByteForByte) {
    // The frequency is right-aligned in eight characters after the star, and the factor in five
    // after four blanks: "98.5" gets one more blank than "100.0". Trailing blanks on the row lines
    // count too, because the comparison is by bytes.
    const std::string expected = CrLf({
        "#MODEL_NO : PW20A",
        "#SER_NO   : 2702A12345",
        "#CAL_DATE : 20050112",
        "#CAL_NO   : C-0815",
        "#DUE_DATE : 20060112",
        "#COMMENT  : annual calibration",
        "!",
        "!",
        "!        :              : Reflection Coefficient",
        kFreqLineMHz,
        "*     0.1:     98.5     :    0.0    :     0.0    :    0.0    :     0.0  ",
        "*      50:    100.0     : (Ref.)    :     0.0    :    0.0    :     0.0  ",
        "*    1000:     97.2     :    0.0    :     0.0    :    0.0    :     0.0  ",
        "!End",
    });
    cInstrPW20A pw;
    pw.SetSerialNumber("2702A12345");
    pw.SetCalDate(2005, "JAN", 12);
    pw.SetCalibrationNumber("C-0815");
    pw.SetDueDate(2006, "JAN", 12);
    pw.SetComment("annual calibration");
    Fill(pw, {"0.1\t98.5", "50\t100.0", "1000\t97.2"});
    ASSERT_TRUE(pw.SaveCalibrationDataToFile(dir_ / "SN12345").ok);
    EXPECT_EQ(ReadBytes(dir_ / "SN12345"), expected);

    cInstrPW20A back;
    ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir_ / "SN12345").ok);
    EXPECT_EQ(GridRows(back), (std::vector<std::string>{"Frequency  [MHz]|Calibration factor[%]",
                                                        "0.1|98.5", "50|100.0", "1000|97.2"}));
    // The grid shows only the table, so this second save is what proves that the serial number,
    // dates, calibration number and comment were read back as well.
    ASSERT_TRUE(back.SaveCalibrationDataToFile(dir_ / "again").ok);
    EXPECT_EQ(ReadBytes(dir_ / "again"), expected);
}

TEST_F(PowerSensorTest, EmptyTableOfEachModel) {
    for (const std::string model : {"PW10A", "PW10D", "PW20A", "PW30A"}) {
        auto pw = Make(model);
        EXPECT_EQ(pw->ModelNumber(), "");
        ASSERT_TRUE(pw->SaveCalibrationDataToFile(dir_ / model).ok);
        std::vector<std::string> lines = EmptyHeader(model);
        lines.insert(lines.end(), {"!", "!", "!        :              : Reflection Coefficient",
                                   model == "PW30A" ? kFreqLineGHz : kFreqLineMHz, "!End"});
        EXPECT_EQ(ReadBytes(dir_ / model), Bytes(lines)) << model;
        EXPECT_EQ(GridRows(*pw).size(), 1u);
        EXPECT_EQ(GridRows(*pw)[0], std::string("Frequency  [") +
                                        (model == "PW30A" ? "GHz" : "MHz") +
                                        "]|Calibration factor[%]");
    }
}

TEST_F(PowerSensorTest, FullTablesOf51And60RowsKeepEveryRow) {
    for (int count : {51, 60}) {
        cInstrPW10D pw;
        std::vector<std::string> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back(std::to_string(100 + i) + "\t" + std::to_string(i) + ".5");
        }
        Fill(pw, rows);
        EXPECT_EQ(GridRows(pw).size(), static_cast<size_t>(count + 1));
        ASSERT_TRUE(pw.SaveCalibrationDataToFile(dir_ / "f").ok);
        const std::string bytes = ReadBytes(dir_ / "f");
        size_t rowLines = 0;
        for (size_t p = bytes.find("\r\n*"); p != std::string::npos;
             p = bytes.find("\r\n*", p + 1)) {
            ++rowLines;
        }
        EXPECT_EQ(rowLines, static_cast<size_t>(count));
        // Row i has frequency 100 + i and factor i.5, so the line for 159 is row 59 counted from
        // zero. It exists with 60 rows and must be absent with 51, whose last frequency is 150.
        EXPECT_EQ(bytes.find("*     159:     59.5     :") != std::string::npos, count == 60);
        EXPECT_EQ(bytes.substr(bytes.size() - 6), "!End\r\n");

        cInstrPW10D back;
        ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir_ / "f").ok);
        const auto shown = GridRows(back);
        ASSERT_EQ(shown.size(), static_cast<size_t>(count + 1));
        EXPECT_EQ(shown.back(),
                  std::to_string(100 + count - 1) + "|" + std::to_string(count - 1) + ".5");
    }
}

// The mark depends on the parsed number and not on its spelling: "050" and "5E1" both equal 50.
// PW30A counts in GHz, so its reference is 0.05, which is the same 50 MHz, and a plain "50" gets
// no mark there.
TEST_F(PowerSensorTest, ReferenceMarkFollowsTheNumericValue) {
    struct Case {
        const char* model;
        const char* frequency;
        bool reference;
    };
    const Case cases[] = {
        {"PW20A", "50", true},    {"PW20A", "50.0", true},   {"PW20A", "050", true},
        {"PW20A", "50.00", true}, {"PW10A", "5E1", true},    {"PW10D", "50", true},
        {"PW20A", "0.05", false}, {"PW20A", "50.01", false}, {"PW20A", "500", false},
        {"PW30A", "0.05", true},  {"PW30A", "0.050", true},  {"PW30A", "0.0500", true},
        {"PW30A", ".05", true},   {"PW30A", "50", false},    {"PW30A", "0.5", false},
    };
    for (const Case& c : cases) {
        auto pw = Make(c.model);
        Fill(*pw, {std::string(c.frequency) + "\t100.0"});
        ASSERT_TRUE(pw->SaveCalibrationDataToFile(dir_ / "f").ok);
        const std::string bytes = ReadBytes(dir_ / "f");
        EXPECT_EQ(bytes.find("(Ref.)") != std::string::npos, c.reference)
            << c.model << " " << c.frequency;
    }
}

TEST_F(PowerSensorTest, LongTextsAreWrittenWholeAndReadBack) {
    cInstrPW20A pw;
    // The widths are minimums, not limits: 123456.78 has nine characters in a field of eight and
    // pushes the rest of the line to the right. In "1 000,5" the blank and the comma belong to the
    // frequency, since a line with colons is divided at the colons.
    Fill(pw, {"123456.78\t100.00000", "50\t1234567", "1 000,5\t99.0"});
    ASSERT_TRUE(pw.SaveCalibrationDataToFile(dir_ / "f").ok);
    const std::string bytes = ReadBytes(dir_ / "f");
    const std::string line =
        "*123456.78:    100.00000     :    0.0    :     0.0    :    0.0    :     0.0  ";
    EXPECT_NE(bytes.find("\r\n" + line + "\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n*      50:    1234567     : (Ref.)    :"), std::string::npos);

    cInstrPW20A back;
    ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir_ / "f").ok);
    EXPECT_EQ(GridRows(back),
              (std::vector<std::string>{"Frequency  [MHz]|Calibration factor[%]",
                                        "123456.78|100.00000", "50|1234567", "1 000,5|99.0"}));
}

TEST_F(PowerSensorTest, RowSavedWithEmptyFactorReadsBackEmpty) {
    cInstrPW20A pw;
    // The second row is the hard one: its factor is blank and the next field holds the reference
    // mark. The reader must return an empty factor there and not move on to the next text in the
    // line.
    Fill(pw, {"10\t", "50\t", "100\t99.9"});
    ASSERT_TRUE(pw.SaveCalibrationDataToFile(dir_ / "f").ok);
    cInstrPW20A back;
    ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir_ / "f").ok);
    EXPECT_EQ(GridRows(back), (std::vector<std::string>{"Frequency  [MHz]|Calibration factor[%]",
                                                        "10|", "50|", "100|99.9"}));
}

TEST_F(PowerSensorTest, ReadingRowLines) {
    // A row is recognised by a star as its first non-blank character, wherever it stands, so the
    // one after #SER_NO still counts. Without colons the words are divided at blanks: "*   1
    // 97.0   extra" gives 1 and 97.0.
    dir_.Write("f", CrLf({
                        "#MODEL_NO : PW10A",
                        "! a comment : with : colons",
                        "*0.1 98.5",                                 // by hand, blanks only
                        "*   1    97.0   extra",                     // further words are not used
                        "*  30",                                     // one word: empty factor
                        "  *     3000:     96.1     :    0.0    :",  // leading blanks skipped
                        "x * not a row",
                        "",
                        "#SER_NO : 1",
                        "*     4000:     95.0     :    0.0    :     0.0    :    0.0    :     0.0  ",
                        "!End",
                    }));
    cInstrPW10A pw;
    ASSERT_TRUE(pw.LoadCalibrationDataFromFile(dir_ / "f").ok);
    EXPECT_EQ(GridRows(pw),
              (std::vector<std::string>{"Frequency  [MHz]|Calibration factor[%]", "0.1|98.5",
                                        "1|97.0", "30|", "3000|96.1", "4000|95.0"}));
}

TEST_F(PowerSensorTest, AStrayQuoteInAHandEditedLineLosesNothing) {
    // A double quote is an ordinary character in a calibration file: the rows
    // and header lines after it are still read, and a save keeps them.
    dir_.Write("f", CrLf({
                        "#MODEL_NO : PW20A",
                        "\"note from the lab, no closing quote",
                        "*     0.1:     98.5     :    0.0    :",
                        "#COMMENT  : \"quoted\", as typed",
                        "*      50:    100.0     : (Ref.)    :",
                        "!End",
                    }));
    cInstrPW20A pw;
    ASSERT_TRUE(pw.LoadCalibrationDataFromFile(dir_ / "f").ok);
    EXPECT_EQ(pw.Comment(), "\"quoted\", as typed");
    EXPECT_EQ(GridRows(pw), (std::vector<std::string>{"Frequency  [MHz]|Calibration factor[%]",
                                                      "0.1|98.5", "50|100.0"}));
}

// A load writes from the first row each time, so loading the same two-row file twice gives two
// rows and not four. It does not clear the table first: the old third row, which the file does not
// reach, stays.
TEST_F(PowerSensorTest, EveryLoadCountsRowsAfreshAndKeepsWhatItDoesNotGive) {
    cInstrPW20A pw;
    Fill(pw, {"1\t90.0", "2\t91.0", "3\t92.0"});
    dir_.Write("f", CrLf({"*  7: 97.0", "*  8: 98.0"}));
    ASSERT_TRUE(pw.LoadCalibrationDataFromFile(dir_ / "f").ok);
    ASSERT_TRUE(pw.LoadCalibrationDataFromFile(dir_ / "f").ok);
    EXPECT_EQ(GridRows(pw), (std::vector<std::string>{"Frequency  [MHz]|Calibration factor[%]",
                                                      "7|97.0", "8|98.0", "3|92.0"}));
}

TEST_F(PowerSensorTest, CellFormats) {
    cInstrPW20A pw;
    struct Case {
        int col;
        const char* input;
        const char* shown;
    };
    // Column 1 is read as a number up to the first character that does not fit and is shown with
    // one decimal, so " 99.96x" gives 99.96 and then "100.0". Text with no number counts as zero.
    // Columns 0 and 2 have no format and give an empty string.
    const Case setCases[] = {
        {1, "98.46", "98.5"},    {1, "-3", "-3.0"},    {1, "abc", "0.0"},
        {1, "", "0.0"},          {1, "98.45", "98.5"}, {1, "100", "100.0"},
        {1, " 99.96x", "100.0"}, {0, "98.46", ""},     {2, "98.46", ""},
    };
    for (const Case& c : setCases) {
        EXPECT_EQ(
            pw.SetCalibrationDataFormat(0, static_cast<std::int16_t>(c.col), 0, c.input, "None"),
            c.shown)
            << c.col << " " << c.input;
    }
    // The text for editing loses its trailing zeros, and the decimal point with them when nothing
    // follows: "100.0" becomes "100". An empty cell stays empty here, while setting an empty text
    // gives "0.0".
    const Case getCases[] = {
        {1, "98.50", "98.5"}, {1, "100.0", "100"}, {1, "", ""},
        {1, "abc", "0"},      {0, "98.50", ""},    {2, "98.50", ""},
    };
    for (const Case& c : getCases) {
        std::string unit = "left over";
        EXPECT_EQ(
            pw.GetCalibrationDataFormat(0, static_cast<std::int16_t>(c.col), 0, c.input, unit),
            c.shown)
            << c.col << " " << c.input;
        EXPECT_EQ(unit, "");
    }
}

TEST_F(PowerSensorTest, GridExchange) {
    cInstrPW30A pw;
    // The third row has a factor but no frequency, so it ends the table and the 2.0000 row after
    // it is dropped too.
    Fill(pw, {"0.0500\t100.0", "1.0000\t99.1", "\t7", "2.0000\t98.0"});
    // The table ends at the first empty frequency.
    EXPECT_EQ(GridRows(pw), (std::vector<std::string>{"Frequency  [GHz]|Calibration factor[%]",
                                                      "0.0500|100.0", "1.0000|99.1"}));
    // The grid's columns are left as the editor set them.
    MemoryGrid grid(2, 3000);
    grid.SetColWidth(0, 1315);
    grid.AddItem("old\trow");
    pw.GetCalData(5, grid);  // the page is not used
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.ColWidth(0), 1315);

    // Any page but 0 empties the table and takes nothing.
    pw.SetCalData(1, grid);
    EXPECT_EQ(GridRows(pw).size(), 1u);
    pw.SetCalData(0, grid);
    EXPECT_EQ(GridRows(pw).size(), 3u);
}

TEST_F(PowerSensorTest, UnitsAndPages) {
    for (const std::string model : {"PW10A", "PW10D", "PW20A", "PW30A"}) {
        auto pw = Make(model);
        // The list starts filled because two behaviours must be told apart: PW10A and PW10D
        // replace it with a single "*", while PW20A and PW30A leave it as it came. The return
        // value is 0 in both cases.
        std::vector<std::string> units{"a", "b"};
        EXPECT_EQ(pw->GetCalibrationUnit(0, 1, units), 0);
        const bool star = model == "PW10A" || model == "PW10D";
        const std::vector<std::string> expected =
            star ? std::vector<std::string>{"*"} : std::vector<std::string>{"a", "b"};
        EXPECT_EQ(units, expected) << model;
        EXPECT_EQ(pw->GetCalPageCount(), 1);
        EXPECT_EQ(pw->GetCalPageName(0), "");
        EXPECT_EQ(pw->GetCalPageSerial(0), "");
    }
}

TEST_F(PowerSensorTest, FailedLoadAndSaveChangeNothing) {
    cInstrPW20A pw;
    Fill(pw, {"50\t100.0"});
    pw.SetSerialNumber("S1");
    EXPECT_FALSE(pw.LoadCalibrationDataFromFile(dir_ / "missing").ok);
    EXPECT_EQ(GridRows(pw).size(), 2u);
    EXPECT_EQ(pw.SerialNumber(), "S1");

    ASSERT_TRUE(pw.SaveCalibrationDataToFile(dir_ / "f").ok);
    const std::string old = ReadBytes(dir_ / "f");
    // The table must differ from the one already saved, or an overwritten file would have the same
    // bytes and the check would prove nothing.
    Fill(pw, {"10\t99.0", "50\t100.0"});
    platform::Result r;
    {
        // The inner block ends the fault's lifetime before the file is read back, and the result
        // is declared outside it so that it can still be checked.
        testsupport::FileFault full(testsupport::FileStep::Write, ENOSPC, 300);
        r = pw.SaveCalibrationDataToFile(dir_ / "f");
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(ReadBytes(dir_ / "f"), old);
}

}  // namespace
