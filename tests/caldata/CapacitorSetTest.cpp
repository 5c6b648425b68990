// SPDX-License-Identifier: GPL-3.0-or-later
// What only the capacitor set family does. The behaviours every family shares
// run over every model in FamiliesTest, the cell formats in CellFormatTest
// and the file-format cases in cases/ (CaseFilesTest).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "caldata/cInstrCS300.h"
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

// Caption line expected between two "!" lines after the header of a saved file. Saved bytes are
// compared exactly, so its spacing counts. Loading does not depend on it: several tests below load
// files that leave it out.
const char* const kPreamble =
    "!Frequency     : Capacitance(pF)  :Unc.(%)    : Dissipation Factor : Unc.(%)";

// Puts rows (cells joined by tabs) into a page through the grid, as the editor does.
void Fill(cifCaldata& d, int page, const std::vector<std::string>& rows) {
    // A page has five columns, and a row given here needs four tabs to fill them. The cells are
    // stored as given, without formatting.
    testsupport::FillPage(d, page, 5, rows);
}

// The grid rows of a page after GetCalData, cells joined by "|".
std::vector<std::string> Shown(cifCaldata& d, int page) {
    return testsupport::ShownPage(d, page, 5);
}

// ---------------------------------------------------------------------------
// Pages and the grid

// The CS300A has no option page: "*" on its fourth page is just a serial.
TEST(CapacitorSetPages, TheCS300AHasNoOption) {
    cInstrCS300A a;
    a.SetCalPageSerial(3, "*");
    EXPECT_EQ(a.GetCalPageSerial(3), "*");
    EXPECT_EQ(a.GetCalPageCount(), 4);
}

// On page 3 of this model the serial is also the switch: "*" turns the page off, "/" turns it on
// again, and an ordinary serial turns it on and is remembered.
TEST(CapacitorSetPages, OptionProtocolRestoresTheRememberedSerial) {
    cInstrCS300C c;
    // A page that was never switched reads as empty although it is off. Only after an explicit "*"
    // does the getter answer "*".
    EXPECT_EQ(c.GetCalPageSerial(3), "");
    c.SetCalPageSerial(3, "77001");
    EXPECT_EQ(c.GetCalPageCount(), 4);
    EXPECT_EQ(c.GetCalPageSerial(3), "77001");

    c.SetCalPageSerial(3, "*");
    EXPECT_EQ(c.GetCalPageCount(), 3);
    EXPECT_EQ(c.GetCalPageSerial(3), "*");

    // "/" is a command and is not stored as text, so the getter gives back 77001, which outlived
    // the time the page was off.
    c.SetCalPageSerial(3, "/");
    EXPECT_EQ(c.GetCalPageCount(), 4);
    EXPECT_EQ(c.GetCalPageSerial(3), "77001");

    c.SetCalPageSerial(0, "*");  // other pages just store the text
    EXPECT_EQ(c.GetCalPageSerial(0), "*");
    EXPECT_EQ(c.GetCalPageCount(), 4);
}

// While the option is off, GetCalData returns without touching the grid, not even its size. A
// caller that reuses a grid still finds the previous contents in it.
TEST(CapacitorSetPages, OptionPageOffLeavesTheGridUntouched) {
    cInstrCS300C c;
    Fill(c, 3, {"1000\t10.0000uF\t5 ppm\t0.00001\t0.00002"});
    c.SetCalPageSerial(3, "*");

    // Three columns instead of the usual five, so that a resize would be noticed as well as
    // overwritten cells.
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
    // The path is the default name that several tests open again with a second object. The check
    // is an EXPECT because the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    std::string Save(cifCaldata& d, const std::string& name = "SN12345") {
        const std::string path = dir / name;
        EXPECT_TRUE(d.SaveCalibrationDataToFile(path).ok);
        return ReadBytes(path);
    }
    // Returns the result unchecked, so each test decides what counts as success. The default name
    // differs from the one in Save, so loading does not overwrite a saved file.
    platform::Result Load(cifCaldata& d, const std::string& bytes,
                          const std::string& name = "SNLOAD") {
        dir.Write(name, bytes);
        return d.LoadCalibrationDataFromFile(dir / name);
    }

    // GoogleTest builds a new fixture for each test, so files from one test are not seen by
    // another.
    TempDir dir;
};

// A page without rows still has its name line, an end mark and a "!" line. With no serial the name
// line keeps the blanks after the colon, which matters when bytes are compared.
std::vector<std::string> EmptySection(const std::string& name, const std::string& serial = "") {
    return {"#" + name + "    :     " + serial, "!END", "!"};
}

TEST_F(CapacitorSetFileTest, OptionDecidesWhetherTheFourthSectionIsWritten) {
    cInstrCS300C c;
    // The serial is set before the option goes off, so that the second save can show it was
    // remembered although the first file has no trace of it.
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
    // Only two of the four sections are present and the caption is left out; loading accepts both.
    // The "#CS308A" line is what turns the option on.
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
    // Switching on by hand brings back the serial and the row from the earlier file, as the second
    // load hid the page without clearing it. The stored "0.0000" has six characters and so reads
    // as 0 ppm.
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
    // Padded exactly as Save writes it, so the same text can serve as input here and as expected
    // output below.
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
        // Page 1 goes into the grid first. If page 3 then counted as switched off, GetCalData
        // would leave the 100.000nF row there, and the SetCalData below would store it as data of
        // page 3.
        c.GetCalData(1, grid);
        ASSERT_EQ(grid.TextMatrix(1, 1), "100.000nF");
        c.GetCalData(3, grid);
        ASSERT_EQ(grid.Rows(), 2);
        EXPECT_EQ(grid.TextMatrix(1, 1), "10.0000uF");
        c.SetCalData(3, grid);

        const std::string saved = Save(c);
        EXPECT_NE(saved.find("#CS308A    :     \r\n" + row10uF + "\r\n!END"), std::string::npos)
            << saved;
        // The first and the last match are at the same place, so the row of page 1 was not written
        // a second time under page 3.
        EXPECT_EQ(saved.find("100.000nF"), saved.rfind("100.000nF")) << saved;
    }
}

// The file has no unit for the uncertainty, so the reader takes it from the length of the text:
// five characters as in "0.005" mean percent, six as in "0.0005" mean ppm after multiplying by
// 10000. Changing the number of decimals written therefore changes the unit shown after loading.
TEST_F(CapacitorSetFileTest, UncertaintyTravelsInPercentAndComesBackByLength) {
    cInstrCS300A a;
    Fill(a, 0,
         {
             "100\t1.000000pF\t5 ppm\t0.00001\t0.00001",   // U row: 0.0005
             "120\t1.00000pF\t0.005 %\t0.00001\t0.00001",  // five characters: percent
             "400\t1.00000pF\t12 ppm\t0.00001\t0.00001",   // 0.0012 on a "0.000" row
         });
    // 0.0050 % is stored with six characters and so comes back as 0.0050 * 10000 = 50 ppm: the
    // same value in another unit.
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
    // The third row of page 0 uses a mask of three decimals for ppm too, so the 12 ppm that was
    // entered returns as 12.000 ppm.
    EXPECT_EQ(page0[3], "400|1.00000pF|12.000 ppm|0.00001|0.00001");
    // The same value, now in ppm.
    EXPECT_EQ(Shown(b, 1)[1], "100|10.00000pF|50 ppm|0.00001|0.00001");
}

TEST_F(CapacitorSetFileTest, TemplatesGiveEightPointsPerPageAndRoundTrip) {
    const testsupport::ScopedTemplateFolders templateFolders({VANTREL_SOURCE_TEMPLATES});
    for (const char* model : {"CS300A", "CS300C"}) {
        SCOPED_TRACE(model);
        std::unique_ptr<cifCaldata> d = CreateCalData(model);
        ASSERT_NE(d, nullptr);
        // "new" is not a path here: it asks for the template data, which is why the template
        // folder is set first.
        ASSERT_TRUE(d->LoadCalibrationDataFromFile("new").ok);
        EXPECT_EQ(d->ModelNumber(), model);
        EXPECT_EQ(d->GetCalPageCount(), 4);  // CS300C: the option is on for new data
        for (int p = 0; p < 4; ++p) {
            const std::vector<std::string> shown = Shown(*d, p);
            // One heading row and eight calibration points.
            EXPECT_EQ(shown.size(), 9u) << p;
            // Every cell already looks as an edit would make it.
            for (size_t r = 1; r < shown.size(); ++r) {
                MemoryGrid grid(5);
                d->GetCalData(static_cast<std::int16_t>(p), grid);
                // Starts at 1 because both format functions give empty text for the frequency, so
                // that column cannot make the trip.
                for (int col = 1; col < 5; ++col) {
                    std::string unit;
                    const std::string cell = grid.TextMatrix(static_cast<int>(r), col);
                    // Opens the cell for editing and stores it unchanged, which must give the same
                    // text: "5 ppm" splits into "5" and "ppm" and is joined again. The unit is
                    // passed back for column 2 only, since the getter of cInstrCS300A also fills
                    // it for capacitance.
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
        // Saving untouched template data must reproduce the template byte for byte, so a template
        // edited by hand has to keep the exact padding and line ends of the writer.
        EXPECT_EQ(Save(*d), original);
        // Fails with a clear cause if the template files have lost their "\r\n" line ends, for
        // example through a checkout that converts them.
        EXPECT_NE(original.find("\r\n"), std::string::npos);
    }
}

// Loading lays the file over what the object already holds. Row 1 of page 0 is replaced, while its
// rows 2 to 8 and the whole of page 1 stay, unlike SetCalData, which replaces a page completely.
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
    // The template had the option on. The loaded file has no "#CS308A" line, so the count drops
    // from four to three.
    EXPECT_EQ(c.GetCalPageCount(), 3);
    const std::vector<std::string> page0 = Shown(c, 0);
    EXPECT_EQ(page0[1], "50|10.0000nF|0 ppm|0.00000|0.00000");
    EXPECT_EQ(page0.size(), 9u);  // rows 2 to 8 are the template's
    EXPECT_EQ(Shown(c, 1).size(), 9u);
}

}  // namespace
