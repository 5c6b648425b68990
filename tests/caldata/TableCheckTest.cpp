// SPDX-License-Identifier: GPL-3.0-or-later
// Every check a technician runs on a calibration file, one case each: a small
// file of the model loaded as the editors load it, and the findings exactly.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "caldata/TableCheck.h"
#include "caldata/cifCaldata.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace {

// Runs the calibration checks on known input and compares the outcome with exact expected text. A
// TableCase is turned into a whole file by File, written to a temporary folder, loaded into the
// model's data object and handed to CheckTables; a DateCase goes straight to CheckHeaderDates.
// Each finding is flattened to "where: text" before the comparison, so wording, numbers and order
// are all fixed by the expected lists. Further tests hold the templates to an empty list and try
// CellNumber on single cells.
struct TableCase {
    // Also the source of the test's name through NameByField. Googletest wants names unique within
    // a suite, so two cases must not share one.
    const char* name;
    const char* model;
    std::vector<std::string> body;      // the lines after the header
    std::vector<std::string> findings;  // "where: text"
};

// Joins a fixed six-line header and the body, ending every line, the last included, with CR LF.
// The serial number and dates are the same for all cases, so the cases differ only in model and
// body.
std::string File(const std::string& model, const std::vector<std::string>& body) {
    std::string out = "#MODEL_NO : " + model +
                      "\r\n#SER_NO   : 1\r\n#CAL_DATE : 20050112\r\n#CAL_NO   : C\r\n"
                      "#DUE_DATE : 20060112\r\n#COMMENT  : \r\n";
    for (const std::string& line : body) {
        out += line + "\r\n";
    }
    return out;
}

class TableCheckTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableCheckTest, Findings) {
    const TableCase& c = GetParam();
    testsupport::TempDir tmp;
    // The file name is arbitrary to the test; what matters is that the same name is loaded below.
    tmp.Write("SN00001", File(c.model, c.body));
    std::unique_ptr<cifCaldata> data = CreateCalData(c.model);
    // Fatal, because the next lines use the pointer; a model without a data class would otherwise
    // crash the run.
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->LoadCalibrationDataFromFile(tmp / "SN00001"));
    std::vector<std::string> got;
    // The third argument is the text of the file just loaded. It is built again from the same
    // case, so it matches what is on disk; the template test calls CheckTables without it.
    for (const CheckFinding& f : CheckTables(*data, c.model, File(c.model, c.body))) {
        got.push_back(f.where + ": " + f.text);
    }
    // Compares whole vectors, so a missing, extra or reordered finding fails. In the case of
    // factors outside the range, the range findings of rows 1, 4 and 5 must come before the
    // interpolation finding of row 2.
    EXPECT_EQ(got, c.findings) << c.name;
}

// The 50 MHz reference row with factor 100.0, for the models that give frequency in MHz. PW30A
// works in GHz, so its cases write the reference as 0.05 with Pw instead.
const std::string kRef = "*      50:    100.0     : (Ref.)    :     0.0    :    0.0    :     0.0  ";

std::string Pw(const std::string& f, const std::string& factor) {
    return "*" + f + ":" + factor + "     :    0.0    :     0.0    :    0.0    :     0.0  ";
}

// Pages and rows count from 1 without the heading. Points are compared as numbers, so 1000 and
// 1000.0 are duplicates. The interpolation estimate is half the distance between a point and the
// line through its neighbours. With 0.0 at 0.1 MHz and 200.0 at 1000 MHz, the line gives 9.98 at
// 50 MHz; the factor is 100.0, so the estimate is 45.01. At 1000 MHz it would be 25.6, but both
// gaps there are already listed with the larger 45.01 and 50.80, so that point adds no finding. A
// factor of exactly 200.0 is still in range.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableCheckTest,
    ::testing::Values(
        TableCase{"a sound power sensor table",
                  "PW20A",
                  {Pw("     0.1", "   99.9"), kRef, Pw("    1000", "   97.2"), "!End"},
                  {}},
        TableCase{"frequency going down",
                  "PW20A",
                  {Pw("     0.1", "   99.9"), Pw("    1000", "   97.2"), kRef, "!End"},
                  {"page 1, row 3: frequency 50 is not above the row before (1000)"}},
        TableCase{"a repeated point, also written differently",
                  "PW20A",
                  {kRef, Pw("    1000", "   97.2"), Pw("  1000.0", "   97.1"), "!End"},
                  {"page 1, row 3: duplicate point 1000.0 (as in row 2)"}},
        TableCase{"no 50 MHz reference row",
                  "PW10A",
                  {Pw("     0.1", "   98.5"), Pw("    1000", "   97.2"), "!End"},
                  {"page 1: no 50 MHz reference row"}},
        TableCase{"PW30A's reference is 0.05 GHz",
                  "PW30A",
                  {Pw("    0.05", "  100.0"), Pw("    50", "   97.2"), "!End"},
                  {}},
        TableCase{"PW30A without it",
                  "PW30A",
                  {Pw("      50", "  100.0"), "!End"},
                  {"page 1: no 0.05 GHz (50 MHz) reference row"}},
        TableCase{"factors outside (0, 200] %",
                  "PW20A",
                  {Pw("     0.1", "    0.0"), kRef, Pw("    1000", "  200.0"),
                   Pw("    2000", "  200.1"), Pw("    3000", "   -3.0"), "!End"},
                  {"page 1, row 1: calibration factor 0.0 % is outside (0, 200] %",
                   "page 1, row 4: calibration factor 200.1 % is outside (0, 200] %",
                   "page 1, row 5: calibration factor -3.0 % is outside (0, 200] %",
                   // Values so far apart bend the curve as well.
                   "page 1, row 2: interpolation may be off by up to 45.01 percentage points "
                   "(limit 0.5) near 50 MHz: add a point between 0.1 MHz and 50 MHz",
                   "page 1, row 2: interpolation may be off by up to 45.01 percentage points "
                   "(limit 0.5) near 50 MHz: add a point between 50 MHz and 1000 MHz",
                   "page 1, row 4: interpolation may be off by up to 50.80 percentage points "
                   "(limit 0.5) near 2000 MHz: add a point between 1000 MHz and 2000 MHz",
                   "page 1, row 4: interpolation may be off by up to 50.80 percentage points "
                   "(limit 0.5) near 2000 MHz: add a point between 2000 MHz and 3000 MHz"}},
        TableCase{"a cell that is not a number, and an empty one",
                  "PW20A",
                  {kRef, Pw("    1000", "  97,2x"), Pw("    2GHz", "   97.2"),
                   "*    3000:          :    0.0    :     0.0    :    0.0    :     0.0  ", "!End"},
                  {"page 1, row 2: \"Calibration factor[%]\": \"97,2x\" is not a number",
                   "page 1, row 3: \"Frequency  [MHz]\": \"2GHz\" is not a number",
                   "page 1, row 4: \"Calibration factor[%]\" is empty, a number is wanted"}},
        TableCase{"a smooth curve needs no further point",
                  "PW20A",
                  {kRef, Pw("    1000", "   99.0"), Pw("    2000", "   98.0"),
                   Pw("    3000", "   97.2"), Pw("    4000", "   96.0"), "!End"},
                  {}},
        // At 3000 MHz the line through 2000 and 4000 MHz gives 97.0: half of
        // 2.0 is 1.00. At 2000 MHz the estimate is exactly 0.5: not past it.
        TableCase{"one point too far from its neighbours",
                  "PW20A",
                  {kRef, Pw("    1000", "   99.0"), Pw("    2000", "   98.0"),
                   Pw("    3000", "   95.0"), Pw("    4000", "   96.0"), "!End"},
                  {"page 1, row 4: interpolation may be off by up to 1.00 percentage points "
                   "(limit 0.5) near 3000 MHz: add a point between 2000 MHz and 3000 MHz",
                   "page 1, row 4: interpolation may be off by up to 1.00 percentage points "
                   "(limit 0.5) near 3000 MHz: add a point between 3000 MHz and 4000 MHz"}},
        // At 10 MHz: the line through 1 and 50 MHz gives 10.0018367..., half
        // the distance is 0.0991; the 20 dB setting is straight.
        TableCase{"an attenuator setting that bends",
                  "AT50G",
                  {"* 10  :   1.00E05   :  10.0000", "* 10  :   1.00E06   :  10.0000",
                   "* 10  :   1.00E07   :  10.2000", "* 10  :   5.00E07   :  10.0100",
                   "* 20  :   1.00E05   :  20.0000", "* 20  :   1.00E06   :  20.0100",
                   "* 20  :   1.00E07   :  20.0200", "!End"},
                  {"page 1, row 3: interpolation at 10 dB may be off by up to 0.099 dB (limit "
                   "0.05) near 10 MHz: add a point between 1 MHz and 10 MHz",
                   "page 1, row 3: interpolation at 10 dB may be off by up to 0.099 dB (limit "
                   "0.05) near 10 MHz: add a point between 10 MHz and 50 MHz"}},
        TableCase{"attenuator settings and frequencies in order",
                  "AT50H",
                  {"* 10  :   5.00E07   :  10.0123", "* 10  :   1.00E09   :  10.0456",
                   "* 20  :   5.00E07   :  20.0456", "!End"},
                  {}},
        TableCase{"attenuator out of order and repeated",
                  "AT50G",
                  {"* 10  :   1.00E09   :  10.0123", "* 10  :   5.00E07   :  10.0456",
                   "* 20  :   5.00E07   :  20.0456", "* 20  :   5.0E07   :  20.0456", "!End"},
                  {"page 1, row 2: setting / frequency 10 / 5.00E07 is not above the row "
                   "before (10 / 1.00E09)",
                   "page 1, row 4: duplicate point 20 / 5.0E07 (as in row 3)"}},
        TableCase{"attenuation that is not a number",
                  "AT50G",
                  {"* 10  :   5.00E07   :  ten", "!End"},
                  {"page 1, row 1: \"Cal Data [dB]\": \"ten\" is not a number"}},
        TableCase{"capacitor pages with units, one page out of order",
                  "CS300A",
                  {"#CS301A    :     12345",
                   "*         1000 :       1.000012pF :    0.0005 :            0.00001 :   0.00002",
                   "*        10000 :        1.00001pF :     0.005 :            0.00002 :   0.00002",
                   "!END", "!", "#CS302A    :     12346",
                   "*        10000 :       10.00001pF :    0.0005 :            0.00001 :   0.00002",
                   "*         1000 :       10.00002pF :    0.0005 :            0.00001 :   0.00002",
                   "!END", "!"},
                  {"page 2 (CS302A), row 2: frequency 1000 is not above the row before "
                   "(10000)"}},
        TableCase{
            "resistor set: models in any order, frequencies ascending",
            "RS400A",
            {"!", "!DC Resistance", "!Model     : Nominal Value : Calibrated Value : Unc.(%)",
             "*   RS405A :        10 ohm :      10.000  ohm :       0.5 % ", "!END", "!",
             "!High Freqency Calibration Results", "! 10 ohm (MODEL QX RS405A)",
             "!Frequency :  Resistance  :  Uncertainty :  Reactance     : Uncertainty",
             "*        2 :   10.001 ohm :   0.03000 % :      0.123 ohm :   0.002 ohm",
             "*        1 :   10.001 ohm :      0.05 % :      0.123 ohm :   0.002 ohm", "!END"},
            {"page 3 (HF Calibration at 10ohm), row 2: frequency 1 is not above the row "
             "before (2)"}}),
    testsupport::NameByField<&TableCase::name>());

// New files start from the templates: their tables pass every check.
TEST(TemplateCheckTest, TemplatesAreSound) {
    // The list is written out by hand, so a template for a further model is checked only once its
    // name is added here.
    for (const char* model :
         {"PW10A", "PW10D", "PW20A", "PW30A", "AT50G", "AT50H", "CS300A", "CS300C", "RS400A"}) {
        std::unique_ptr<cifCaldata> data = CreateCalData(model);
        // Loaded by full path, so this test needs no template folder override, unlike a load of
        // "NEW".
        ASSERT_TRUE(data->LoadCalibrationDataFromFile(std::string(VANTREL_SOURCE_TEMPLATES) +
                                                      "/Temp" + model));
        std::vector<std::string> got;
        for (const CheckFinding& f : CheckTables(*data, model)) {
            got.push_back(f.where + ": " + f.text);
        }
        // On failure the difference shows the unwanted findings themselves, each with its page and
        // row.
        EXPECT_EQ(got, std::vector<std::string>{}) << model;
    }
}

// One pair of header dates and the findings wanted for it, as "where: text" in order. An empty
// list means the pair is sound.
struct DateCase {
    const char* name;
    // Year, month, day, in the order CheckHeaderDates takes them; zeros stand for parts that are
    // not there.
    int cal[3];
    int due[3];
    std::vector<std::string> findings;
};

class HeaderDateTest : public ::testing::TestWithParam<DateCase> {};

// Needs no file or data object, since the check works on six plain numbers. This allows dates that
// a file reader might not deliver in this form.
TEST_P(HeaderDateTest, Findings) {
    const DateCase& c = GetParam();
    std::vector<std::string> got;
    for (const CheckFinding& f :
         CheckHeaderDates(c.cal[0], c.cal[1], c.cal[2], c.due[0], c.due[1], c.due[2])) {
        got.push_back(f.where + ": " + f.text);
    }
    EXPECT_EQ(got, c.findings) << c.name;
}

// A date is first tested for existing at all: 2024-02-29 passes and 2023-02-29 does not. Due dates
// must be strictly later, so the same day is a finding. With both dates at zero only the two
// "cannot exist" findings are wanted, although the dates are also equal: impossible dates are not
// reported a second time for their order. The texts pad to four, two and two digits, so day 0
// shows as 00.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderDateTest,
    ::testing::Values(
        DateCase{"sound", {2024, 2, 29}, {2025, 2, 28}, {}},
        DateCase{"29 February of a common year",
                 {2023, 2, 29},
                 {2024, 2, 29},
                 {"header: calibration date 2023-02-29 cannot exist"}},
        DateCase{"month 00 and day 0",
                 {2005, 0, 12},
                 {2006, 1, 0},
                 {"header: calibration date 2005-00-12 cannot exist",
                  "header: due date 2006-01-00 cannot exist"}},
        DateCase{"no dates at all",
                 {0, 0, 0},
                 {0, 0, 0},
                 {"header: calibration date 0000-00-00 cannot exist",
                  "header: due date 0000-00-00 cannot exist"}},
        DateCase{"due on the calibration day",
                 {2005, 1, 12},
                 {2005, 1, 12},
                 {"header: due date 2005-01-12 is not after the calibration date 2005-01-12"}},
        DateCase{"due before calibration",
                 {2005, 1, 12},
                 {2004, 12, 31},
                 {"header: due date 2004-12-31 is not after the calibration date "
                  "2005-01-12"}}),
    testsupport::NameByField<&DateCase::name>());

// Fixes which cell texts count as a number: blanks around it, a known unit with or without a
// space, and a circuit prefix such as "Ls/" are accepted, and so are "25." and "-.5", which have
// digits on one side of the point only.
TEST(CellNumberTest, NumbersWithTheirUnits) {
    double v = 0;
    for (const char* text : {"98.5", " 5.00E07 ", "1.000012pF", "5 ppm", "0.005 %", "10.001  mohm",
                             "Ls/0.25 nH", "25. ppm", "-.5", "12.3 uS"}) {
        EXPECT_TRUE(CellNumber(text, v)) << text;
    }
    // Checks the value as well: the prefix and the unit are both dropped, which leaves 2.25. The
    // loop above looks only at the return value.
    EXPECT_TRUE(CellNumber("Cp/2.25 pF", v));
    EXPECT_DOUBLE_EQ(v, 2.25);
    // Rejected are a decimal comma, a second point, unknown words after the number, an exponent
    // without digits before it, and a unit on its own. What v holds after a rejection is not
    // tested, so callers should go by the return value.
    for (const char* text :
         {"", "  ", "abc", "1.2.3", "12abc", "97,2", ".", "-", "5 apples", "E5", "pF"}) {
        EXPECT_FALSE(CellNumber(text, v)) << text;
    }
}

}  // namespace
