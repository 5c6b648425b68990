// SPDX-License-Identifier: GPL-3.0-or-later
// What only the attenuator family does. The behaviours every family shares
// run over every model in FamiliesTest, the cell formats in CellFormatTest
// and the file-format cases in cases/ (CaseFilesTest).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "caldata/cInstrAT.h"
#include "caldata/cifCaldata.h"
#include "platform/TextFile.h"
#include "support/GridRows.h"
#include "support/TempDir.h"

using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

// Checks the attenuator classes by passing rows through in-memory grids and a temporary file.
// Tests put tab-separated rows into page 0 with Fill and read them back with GridRows as lines
// joined by "|", the column headings first. The saved file is also compared byte for byte in
// places, and column widths are read from the grid itself.
void Fill(cifCaldata& d, const std::vector<std::string>& rows) {
    testsupport::FillPage(d, 0, 3, rows);
}

std::vector<std::string> GridRows(cifCaldata& d) {
    return testsupport::ShownPage(d, 0, 2);
}

// GoogleTest builds a new fixture for each test, so dir_ is not shared between them.
class AttenuatorTest : public ::testing::Test {
protected:
    TempDir dir_;
};

TEST_F(AttenuatorTest, LongAndEmptyCellsSurviveASaveAndLoad) {
    cInstrAT50H at;
    Fill(at,
         {"1000\t6.9925E09\t123456.78901", "10\t\t10.0000", "20\t5.00E07\t", "30\t1,5 GHz\t1 2"});
    ASSERT_TRUE(at.SaveCalibrationDataToFile(dir_ / "f").ok);
    const std::string bytes = ReadBytes(dir_ / "f");
    // The setting 10 is written with a space before it and 1000 with none: a longer setting moves
    // the rest of the line and is not cut.
    EXPECT_NE(bytes.find("\r\n*1000  :  6.9925E09   :  123456.78901\r\n"), std::string::npos);
    // An empty frequency is written as 13 blanks, the same width as 5.00E07 with its three blanks
    // on either side, so the separators stay in line.
    EXPECT_NE(bytes.find("\r\n* 10  :" + std::string(13, ' ') + ":  10.0000\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("\r\n* 20  :   5.00E07   :         \r\n"), std::string::npos);
    // Loading into a new object shows that the rows come from the file and not from memory left by
    // Fill.
    cInstrAT50H back;
    ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir_ / "f").ok);
    EXPECT_EQ(GridRows(back),
              (std::vector<std::string>{"Setting [dB]|Frequency[Hz]|Cal Data [dB]",
                                        "1000|6.9925E09|123456.78901", "10||10.0000", "20|5.00E07|",
                                        "30|1,5 GHz|1 2"}));
}

TEST_F(AttenuatorTest, ColumnWidthsOnAGrid3000Wide) {
    struct Case {
        std::unique_ptr<cifCaldata> at;
        int widths[3];
    };
    Case cases[2] = {{std::make_unique<cInstrAT50H>(), {900, 985, 985}},
                     {std::make_unique<cInstrAT50G>(), {830, 890, 910}}};
    for (Case& c : cases) {
        MemoryGrid grid(2, 3000);
        // The grid starts with two columns and a row of its own, so the counts below show that
        // GetCalData replaces what was there.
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
    EXPECT_EQ(grid.ColWidth(0), 900);
    // One twip above 3000 still gives 900 and two give 901, so the width is rounded to the nearest
    // twip; cutting off would give 900 again. The second call also shows that widths are worked
    // out anew each time.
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
    // The grid holds a valid row, yet only the heading is left afterwards: for page 1 the row is
    // not taken, and the one stored before is gone too.
    at.SetCalData(1, grid);
    EXPECT_EQ(GridRows(at).size(), 1u);
}

}  // namespace
