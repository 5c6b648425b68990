// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "caldata/cInstrCS300.h"
#include "caldata/cInstrRS400A.h"
#include "caldata/cifCaldata.h"
#include "support/GridRows.h"
#include "support/TempDir.h"

using testsupport::CrLf;
using testsupport::FillPage;
using testsupport::ReadBytes;
using testsupport::ShownPage;
using testsupport::TempDir;

namespace {

// Saves and reloads `times` times into fresh objects of the same model and
// returns the last one.
template <class Model>
std::unique_ptr<Model> SavedAndReloaded(cifCaldata& d, int times, const TempDir& dir) {
    std::unique_ptr<Model> back;
    cifCaldata* from = &d;
    for (int i = 0; i < times; ++i) {
        const std::string path = dir / ("f" + std::to_string(i));
        EXPECT_TRUE(from->SaveCalibrationDataToFile(path).ok);
        back = std::make_unique<Model>();
        EXPECT_TRUE(back->LoadCalibrationDataFromFile(path).ok);
        from = back.get();
    }
    return back;
}

// An uncertainty that was never entered stays empty: no "0.00 ppm" appears.
TEST(ValueDrift, EmptyResistorUncertaintyStaysEmpty) {
    TempDir dir;
    cInstrRS400A d;
    FillPage(d, 0, 4, {"RS405A\t10 ohm\t10.000  ohm\t", "RS406A\t100 ohm\t100.000 ohm\t3. ppm"});
    FillPage(d, 2, 5, {"1\t10.001 ohm\t\t0.123 ohm\t0.002 ohm"});
    const auto back = SavedAndReloaded<cInstrRS400A>(d, 2, dir);
    EXPECT_EQ(ShownPage(*back, 0, 5)[1], "RS405A|10 ohm|10.000  ohm|");
    EXPECT_EQ(ShownPage(*back, 0, 5)[2], "RS406A|100 ohm|100.000 ohm|3. ppm");
    EXPECT_EQ(ShownPage(*back, 2, 5)[1], "1|10.001 ohm||0.123 ohm|0.002 ohm");
}

// Rows beyond the ones the formats are laid out for keep their uncertainty:
// a number without a unit is the file's percent and is not taken for ppm (and
// divided by 10,000) at every save.
TEST(ValueDrift, ResistorUncertaintyBeyondTheFormatsKeepsItsValue) {
    TempDir dir;
    cInstrRS400A d;
    std::vector<std::string> rows;
    for (int i = 1; i <= 7; ++i) {
        rows.push_back(std::to_string(i) + "\t10.001 ohm\t0.05 %\t0.1 ohm\t0.01 ohm");
    }
    rows.push_back("8\t10.001 ohm\t0.5\t0.1 ohm\t0.01 ohm");     // no unit
    rows.push_back("9\t10.001 ohm\t25 ppm\t0.1 ohm\t0.01 ohm");  // ppm
    FillPage(d, 2, 5, rows);
    for (int times : {1, 3}) {
        const auto back = SavedAndReloaded<cInstrRS400A>(d, times, dir);
        const std::vector<std::string> shown = ShownPage(*back, 2, 5);
        ASSERT_EQ(shown.size(), 10u);
        EXPECT_EQ(shown[8], "8|10.001 ohm|0.5 %|0.1 ohm|0.01 ohm") << times;
        EXPECT_EQ(shown[9], "9|10.001 ohm|25 ppm|0.1 ohm|0.01 ohm") << times;
    }
}

// Hand-edited uncertainty fields: a percentage without its sign and a value
// given in ppm keep their value and unit.
TEST(ValueDrift, ResistorUncertaintyFieldsAsWrittenByHand) {
    TempDir dir;
    dir.Write("f", CrLf({"#MODEL_NO : RS400A", "!", "!DC Resistance", "!Model : x",
                         "*   RS405A :        10 ohm :      10.000  ohm :       0.5",
                         "*   RS406A :       100 ohm :      100.000 ohm : 25 ppm",
                         "*   RS407A :        1 kohm :      1.00000 kohm :  %",
                         "* RS408A :  : 10.000 kohm : 0.02 %", "!END"}));
    cInstrRS400A d;
    ASSERT_TRUE(d.LoadCalibrationDataFromFile(dir / "f").ok);
    const std::vector<std::string> shown = ShownPage(d, 0, 5);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[1], "RS405A|10 ohm|10.000  ohm|0.5 %");
    EXPECT_EQ(shown[2], "RS406A|100 ohm|100.000 ohm|25. ppm");
    EXPECT_EQ(shown[3], "RS407A|1 kohm|1.00000 kohm|");
    // An empty field empties its cell; the fields after it are still read.
    EXPECT_EQ(shown[4], "RS408A||10.000 kohm|0.02 %");
}

// A ppm value read from a file is shown as the file keeps it, so the next
// save writes the same number (a tenth of a ppm for the resistor set).
TEST(ValueDrift, ResistorPpmReadFromAFileIsWhatTheNextSaveWrites) {
    TempDir dir;
    dir.Write("f", CrLf({"#MODEL_NO : RS400A", "!", "!DC Resistance", "!Model : x",
                         "*   RS405A :        10 ohm :      10.000  ohm : 0.000254 %", "!END"}));
    cInstrRS400A d;
    ASSERT_TRUE(d.LoadCalibrationDataFromFile(dir / "f").ok);
    EXPECT_EQ(ShownPage(d, 0, 5)[1], "RS405A|10 ohm|10.000  ohm|2.5 ppm");
    const auto back = SavedAndReloaded<cInstrRS400A>(d, 1, dir);
    EXPECT_EQ(ShownPage(*back, 0, 5)[1], "RS405A|10 ohm|10.000  ohm|2.5 ppm");
}

template <class Model>
class CapacitorDrift : public ::testing::Test {};
using CapacitorModels = ::testing::Types<cInstrCS300A, cInstrCS300C>;
TYPED_TEST_SUITE(CapacitorDrift, CapacitorModels);

// A row line without a frequency is no row: it is not shown (the table would
// end at it) and the rows after it are neither hidden nor lost at the save.
TYPED_TEST(CapacitorDrift, RowWithoutFrequencyIsNotTaken) {
    TempDir dir;
    const std::string page = TypeParam().GetCalPageName(0);
    dir.Write(
        "f",
        CrLf({"#" + page + "    :     12345",
              "*              :       1.000012pF :    0.0005 :  0.00001 :   0.00002", "*",
              "*         1000 :       1.000012pF :    0.0005 :  0.00001 :   0.00002",
              "*         2000 :       1.000012pF :    0.0005 :  0.00001 :   0.00002", "!END"}));
    TypeParam d;
    ASSERT_TRUE(d.LoadCalibrationDataFromFile(dir / "f").ok);
    const std::vector<std::string> shown = ShownPage(d, 0, 5);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].substr(0, 5), "1000|");
    EXPECT_EQ(shown[2].substr(0, 5), "2000|");
    const auto back = SavedAndReloaded<TypeParam>(d, 1, dir);
    EXPECT_EQ(ShownPage(*back, 0, 5), shown);
}

// An empty cell or one holding a blank does not shift the cells after it.
TYPED_TEST(CapacitorDrift, CellsAreTheFieldsBetweenTheColons) {
    TempDir dir;
    const std::string page = TypeParam().GetCalPageName(1);
    dir.Write("f", CrLf({"#" + page + "    :     1",
                         "*         1000 :                  :    0.0005 :  0.00001 :   0.00002",
                         "!END"}));
    TypeParam d;
    ASSERT_TRUE(d.LoadCalibrationDataFromFile(dir / "f").ok);
    const std::vector<std::string> shown = ShownPage(d, 1, 5);
    ASSERT_EQ(shown.size(), 2u);
    // The empty capacitance shows the number 0 in its format; the uncertainty
    // and the dissipation factors stay in their columns.
    EXPECT_NE(shown[1].find("|5 ppm|0.00001|0.00002"), std::string::npos) << shown[1];
}

// Fractions of a ppm read from a file survive the save.
TEST(ValueDrift, CapacitorPpmFractionsSurviveTheSave) {
    TempDir dir;
    dir.Write(
        "f", CrLf({"#CS301A    :     1",
                   "*         1000 :       1.000012pF :  0.00123 :  0.00001 :   0.00002",
                   "*         2000 :        1.00002pF :  0.00123 :  0.00001 :   0.00002", "!END"}));
    cInstrCS300A d;
    ASSERT_TRUE(d.LoadCalibrationDataFromFile(dir / "f").ok);
    const std::vector<std::string> shown = ShownPage(d, 0, 5);
    EXPECT_EQ(shown[2], "2000|1.00002pF|12.300 ppm|0.00001|0.00002");
    const auto back = SavedAndReloaded<cInstrCS300A>(d, 2, dir);
    EXPECT_EQ(ShownPage(*back, 0, 5), shown);
    EXPECT_NE(ReadBytes(dir / "f1").find(" :   0.00123 : "), std::string::npos);
}

// On a row beyond the eight the formats are laid out for, the number is kept
// in its plain form, however small: the file gets every digit of it.
TEST(ValueDrift, CapacitorPpmBeyondTheFormatsKeepsEveryDigit) {
    TempDir dir;
    std::vector<std::string> lines = {"#CS301A    :     1"};
    for (int i = 1; i <= 9; ++i) {
        lines.push_back("*      " + std::to_string(1000 * i) + " :  1.000012pF :  " +
                        (i == 9 ? "0.00000001" : "0.0005") + " :  0.00001 :   0.00002");
    }
    lines.push_back("!END");
    std::string bytes;
    for (const std::string& l : lines) {
        bytes += l + "\r\n";
    }
    dir.Write("f", bytes);
    cInstrCS300A d;
    ASSERT_TRUE(d.LoadCalibrationDataFromFile(dir / "f").ok);
    const std::vector<std::string> shown = ShownPage(d, 0, 5);
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[9], "9000|1.000012pF|0.0001 ppm|0.00001|0.00002");
    const auto back = SavedAndReloaded<cInstrCS300A>(d, 2, dir);
    EXPECT_EQ(ShownPage(*back, 0, 5), shown);
}

}  // namespace
