// SPDX-License-Identifier: GPL-3.0-or-later
// What only the power sensor family does. The behaviours every family shares
// run over every model in FamiliesTest, the cell formats in CellFormatTest
// and the file-format cases in cases/ (CaseFilesTest).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "caldata/cInstrPW.h"
#include "platform/TextFile.h"
#include "support/GridRows.h"
#include "support/TempDir.h"

using testsupport::CrLf;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

// Takes power sensor tables through grid, object and file and checks what comes out at each end.
// Rows go in through Fill, are saved under a temporary folder, and are then checked either as raw
// bytes or by loading them into a second object and listing it with GridRows. The cases pin down
// when the reference mark is written, that cell texts survive unchanged, what a repeated load
// leaves in place and where a table ends.
std::unique_ptr<cInstrPowerSensor> Make(const std::string& model) {
    if (model == "PW10A")
        return std::make_unique<cInstrPW10A>();
    if (model == "PW10D")
        return std::make_unique<cInstrPW10D>();
    if (model == "PW20A")
        return std::make_unique<cInstrPW20A>();
    // Any name not matched above ends up here, so a misspelt model in a case table would quietly
    // be tested as a PW30A.
    return std::make_unique<cInstrPW30A>();
}

// Fills the object's table through the grid, the way the editor does.
void Fill(cifCaldata& d, const std::vector<std::string>& rows) {
    // These models use page 0 only, with two columns: frequency and calibration factor. A tab
    // separates the cells of a row.
    testsupport::FillPage(d, 0, 2, rows);
}

// The first entry is the heading row, so a table of n rows gives n + 1 strings, with the cells
// joined by "|".
std::vector<std::string> GridRows(cifCaldata& d) {
    return testsupport::ShownPage(d, 0, 2);
}

class PowerSensorTest : public ::testing::Test {
protected:
    TempDir dir_;
};

TEST_F(PowerSensorTest, ReferenceMarkFollowsTheNumericValue) {
    struct Case {
        const char* model;
        const char* frequency;
        bool reference;
    };
    // The mark depends on the number, not its spelling: "050", "50.00" and "5E1" all read as 50.
    // The PW30A table is in GHz, so its reference is 0.05, the same 50 MHz.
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
    Fill(pw, {"123456.78\t100.00000", "50\t1234567", "1 000,5\t99.0"});
    ASSERT_TRUE(pw.SaveCalibrationDataToFile(dir_ / "f").ok);
    const std::string bytes = ReadBytes(dir_ / "f");
    // The frequency is padded to eight characters, as the 50 line below shows. This one has nine
    // and is written whole, which pushes the rest of the line one place to the right.
    const std::string line =
        "*123456.78:    100.00000     :    0.0    :     0.0    :    0.0    :     0.0  ";
    EXPECT_NE(bytes.find("\r\n" + line + "\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n*      50:    1234567     : (Ref.)    :"), std::string::npos);

    cInstrPW20A back;
    ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir_ / "f").ok);
    // "1 000,5" is no plain number, yet it returns as typed, because cells travel as text.
    EXPECT_EQ(GridRows(back),
              (std::vector<std::string>{"Frequency  [MHz]|Calibration factor[%]",
                                        "123456.78|100.00000", "50|1234567", "1 000,5|99.0"}));
}

TEST_F(PowerSensorTest, RowSavedWithEmptyFactorReadsBackEmpty) {
    cInstrPW20A pw;
    // An empty factor does not end the table. The 50 row matters most, since its reference mark
    // must not be read back as a factor.
    Fill(pw, {"10\t", "50\t", "100\t99.9"});
    ASSERT_TRUE(pw.SaveCalibrationDataToFile(dir_ / "f").ok);
    cInstrPW20A back;
    ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir_ / "f").ok);
    EXPECT_EQ(GridRows(back), (std::vector<std::string>{"Frequency  [MHz]|Calibration factor[%]",
                                                        "10|", "50|", "100|99.9"}));
}

TEST_F(PowerSensorTest, EveryLoadCountsRowsAfreshAndKeepsWhatItDoesNotGive) {
    cInstrPW20A pw;
    Fill(pw, {"1\t90.0", "2\t91.0", "3\t92.0"});
    dir_.Write("f", CrLf({"*  7: 97.0", "*  8: 98.0"}));
    ASSERT_TRUE(pw.LoadCalibrationDataFromFile(dir_ / "f").ok);
    // The second load must start at the first row again; if it went on counting, 7 and 8 would be
    // added below the first pair. The third row, which the file does not give, stays from Fill.
    ASSERT_TRUE(pw.LoadCalibrationDataFromFile(dir_ / "f").ok);
    EXPECT_EQ(GridRows(pw), (std::vector<std::string>{"Frequency  [MHz]|Calibration factor[%]",
                                                      "7|97.0", "8|98.0", "3|92.0"}));
}

TEST_F(PowerSensorTest, GridExchange) {
    cInstrPW30A pw;
    Fill(pw, {"0.0500\t100.0", "1.0000\t99.1", "\t7", "2.0000\t98.0"});
    // The table ends at the first empty frequency.
    EXPECT_EQ(GridRows(pw), (std::vector<std::string>{"Frequency  [GHz]|Calibration factor[%]",
                                                      "0.0500|100.0", "1.0000|99.1"}));
    // The grid's columns are left as the editor set them.
    MemoryGrid grid(2, 3000);
    // Differs from the 3000 given to the grid, so a width reset by GetCalData would show.
    grid.SetColWidth(0, 1315);
    grid.AddItem("old\trow");
    pw.GetCalData(5, grid);  // the page is not used
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.ColWidth(0), 1315);

    // Any page but 0 empties the table and takes nothing.
    pw.SetCalData(1, grid);
    EXPECT_EQ(GridRows(pw).size(), 1u);
    // The grid still holds the two rows GetCalData put there, so page 0 restores the table: one
    // heading and two rows.
    pw.SetCalData(0, grid);
    EXPECT_EQ(GridRows(pw).size(), 3u);
}

}  // namespace
