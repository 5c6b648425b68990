// SPDX-License-Identifier: GPL-3.0-or-later
// The value a meter takes between the points of a table, worked out by hand:
// between points, at points, outside, units in the frequency text and the
// attenuator settings; and where the straight line between points is off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "caldata/CalGrid.h"
#include "caldata/Interpolation.h"
#include "caldata/Models.h"

namespace {

using caldata::ValueAt;

// A grid as the editors show it: the heading row, then the rows.
MemoryGrid Grid(int cols, const std::vector<std::string>& rows) {
    // The heading takes row 0 and each string is added below it, so the first string of a table is
    // grid row 1. The row numbers expected in the cases count this way. A tab in a string parts
    // the cells.
    MemoryGrid grid(cols);
    grid.SetTextMatrix(0, 0, cols == 2 ? "Frequency  [MHz]" : "Setting [dB]");
    for (const std::string& r : rows) {
        grid.AddItem(r);
    }
    return grid;
}

// One frequency looked up in one table. The setting picks the line of an attenuator's table; the
// power sensors have no setting column and are found under setting 0.
struct ValueCase {
    const char* model;
    int setting;
    const char* frequency;
    ValueAt::Where where;
    double value;
    const char* shown;  // the value as shown
    // Neighbours go by frequency, not by place in the grid, so lowerRow can be the larger number:
    // 1.5 GHz in the PW20A table lies between row 3 (1000 MHz) and row 2 (2000 MHz). At a point
    // and outside the table both name the same row.
    int lowerRow;       // the grid rows of the neighbouring points
    int upperRow;
};

// PW20A (MHz): rows in the grid out of frequency order on purpose, the meter
// takes them sorted.
const std::vector<std::string> kPw20a = {"50.00\t100.0", "2000.00\t95.0", "1000.00\t98.0",
                                         "4000.00\t91.0"};
// PW30A (GHz).
const std::vector<std::string> kPw30a = {"0.0500\t100.0", "2.0000\t98.0", "4.0000\t97.0"};
// AT50H: two settings.
const std::vector<std::string> kAt50h = {"10\t5.00E07\t10.0123", "10\t1.00E09\t10.0456",
                                         "20\t5.00E07\t20.0000", "20\t1.00E09\t20.1000"};

class ValueAtTest : public ::testing::TestWithParam<ValueCase> {};

// Goes the whole way from text to shown value: the frequency text becomes Hz, the grid becomes one
// line of sorted points per setting, and the line of the case's setting is interpolated. A wrong
// unit for the table or a wrong sort order therefore shows up here as a wrong value or row.
TEST_P(ValueAtTest, AsWorkedOutByHand) {
    const ValueCase& c = GetParam();
    const caldata::ModelInfo* model = caldata::FindModel(c.model);
    ASSERT_NE(model, nullptr);
    const bool attenuator = model->kind == caldata::ModelKind::Attenuator;
    // Any model that is neither PW20A nor an attenuator gets the PW30A table in GHz, so a case for
    // a further sensor needs a branch of its own here.
    const MemoryGrid grid = Grid(attenuator ? 3 : 2, std::string(c.model) == "PW20A" ? kPw20a
                                                     : attenuator                    ? kAt50h
                                                                                     : kPw30a);
    // Hz is the common unit: the points read from the grid are in Hz too, whatever unit the table
    // has. A text without a unit is taken as Hz, so "3000000000" is 3 GHz.
    double hz = 0;
    std::string why;
    ASSERT_TRUE(caldata::ParseFrequencyText(c.frequency, hz, why)) << why;
    const std::vector<caldata::TableLine> lines = caldata::ReadTableLines(grid, *model);
    // Points into lines, so lines must stay alive and unchanged until the last use of line below.
    const caldata::TableLine* line = nullptr;
    for (const caldata::TableLine& l : lines) {
        if (l.setting == c.setting) {
            line = &l;
        }
    }
    // Has to stop the test and not just note a failure, since line is dereferenced next.
    ASSERT_NE(line, nullptr);
    const ValueAt at = caldata::InterpolateAt(line->points, hz);
    EXPECT_EQ(at.where, c.where) << c.frequency;
    // The tolerance takes up the rounding of the interpolation arithmetic.
    EXPECT_NEAR(at.value, c.value, 1e-9) << c.frequency;
    // At a point no arithmetic may touch the value, so it is compared bit for bit with the number
    // in the table. Only AtPoint is held to this; Below and Above, which give the end point's
    // value, pass within the tolerance.
    if (c.where == ValueAt::Where::AtPoint) {
        EXPECT_EQ(at.value, c.value) << "a point gives its stored value exactly";
    }
    // The number of decimals depends on the model: a sensor shows 99 as "99.0" and 97.631 in full,
    // while an attenuator pads 20.05 to "20.0500" and rounds 10.0280736... to "10.028074".
    EXPECT_EQ(caldata::ValueText(at.value, *model), c.shown) << c.frequency;
    EXPECT_EQ(at.lower.row, c.lowerRow) << c.frequency;
    EXPECT_EQ(at.upper.row, c.upperRow) << c.frequency;
}

// Outside the table the nearest end point's value is held and the line is not carried on: 5 GHz
// gives the 91.0 of 4000 MHz, with row 4 as both neighbours. Between points the share is taken
// over frequency: at 2500 MHz it is 95 - 4 * 500 / 2000 = 94.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueAtTest,
    ::testing::Values(
        // 100 + (98 - 100) * 475 / 950
        ValueCase{"PW20A", 0, "525 MHz", ValueAt::Where::Between, 99.0, "99.0", 1, 3},
        ValueCase{"PW20A", 0, "1.5 GHz", ValueAt::Where::Between, 96.5, "96.5", 3, 2},
        // 95 + (91 - 95) * 1000 / 2000, the frequency in Hz
        ValueCase{"PW20A", 0, "3000000000", ValueAt::Where::Between, 93.0, "93.0", 2, 4},
        ValueCase{"PW20A", 0, "2500000 kHz", ValueAt::Where::Between, 94.0, "94.0", 2, 4},
        // 95 - 4 * 450 / 2000; the unit in any letter case, without a blank
        ValueCase{"PW20A", 0, "2.45ghz", ValueAt::Where::Between, 94.1, "94.1", 2, 4},
        // 98 + (95 - 98) * 123 / 1000
        ValueCase{"PW20A", 0, "1123 MHz", ValueAt::Where::Between, 97.631, "97.631", 3, 2},
        ValueCase{"PW20A", 0, "1000 MHz", ValueAt::Where::AtPoint, 98.0, "98.0", 3, 3},
        ValueCase{"PW20A", 0, "1 GHz", ValueAt::Where::AtPoint, 98.0, "98.0", 3, 3},
        ValueCase{"PW20A", 0, " 50000000 ", ValueAt::Where::AtPoint, 100.0, "100.0", 1, 1},
        ValueCase{"PW20A", 0, "10 MHz", ValueAt::Where::Below, 100.0, "100.0", 1, 1},
        ValueCase{"PW20A", 0, "5 GHz", ValueAt::Where::Above, 91.0, "91.0", 4, 4},
        // The GHz table: 98 + (97 - 98) * 1 / 2
        ValueCase{"PW30A", 0, "3 GHz", ValueAt::Where::Between, 97.5, "97.5", 2, 3},
        ValueCase{"PW30A", 0, "50 MHz", ValueAt::Where::AtPoint, 100.0, "100.0", 1, 1},
        ValueCase{"PW30A", 0, "40 GHz", ValueAt::Where::Above, 97.0, "97.0", 3, 3},
        // Attenuator, setting 10: 10.0123 + 0.0333 * 450 / 950 = 10.02807368...
        ValueCase{"AT50H", 10, "500 MHz", ValueAt::Where::Between, 10.028073684210526, "10.028074",
                  1, 2},
        // Setting 20 never mixes with setting 10: 20 + 0.1 * 475 / 950
        ValueCase{"AT50H", 20, "525 MHz", ValueAt::Where::Between, 20.05, "20.0500", 3, 4},
        ValueCase{"AT50H", 20, "5.00E07", ValueAt::Where::AtPoint, 20.0, "20.0000", 3, 3},
        ValueCase{"AT50H", 10, "2 GHz", ValueAt::Where::Above, 10.0456, "10.0456", 2, 2},
        ValueCase{"AT50H", 20, "1 MHz", ValueAt::Where::Below, 20.0, "20.0000", 3, 3}));

TEST(FrequencyTextTest, RefusedWithTheReason) {
    // Whatever follows the number counts as the unit, which explains two of the reasons: in "2,45
    // GHz" the number ends at the comma, leaving ",45 GHz", and "GHz x" is refused as a whole.
    // Blank text has a reason of its own, without a quotation.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", "no frequency given"},
        {"  ", "no frequency given"},
        {"abc", "\"abc\" is not a frequency: a number is wanted, e.g. 2.45 GHz"},
        {"2.45 THz", "\"2.45 THz\" is not a frequency: the unit THz is none of Hz, kHz, MHz, GHz"},
        {"2.45 GHz x",
         "\"2.45 GHz x\" is not a frequency: the unit GHz x is none of Hz, kHz, MHz, GHz"},
        {"2,45 GHz",
         "\"2,45 GHz\" is not a frequency: the unit ,45 GHz is none of Hz, kHz, MHz, GHz"},
        {"-5 MHz", "\"-5 MHz\" is not a frequency above 0"},
        {"0", "\"0\" is not a frequency above 0"},
    };
    for (const auto& [text, reason] : cases) {
        // A marker that none of the texts could produce, so that a refused text which still wrote
        // a result would be noticed.
        double hz = 7;
        std::string why;
        EXPECT_FALSE(caldata::ParseFrequencyText(text, hz, why)) << text;
        EXPECT_EQ(why, reason) << text;
        EXPECT_EQ(hz, 7) << "left as it was";
    }
}

TEST(FrequencyTextTest, ShownInTheLargestFittingUnit) {
    EXPECT_EQ(caldata::FrequencyText(2.45e9), "2.45 GHz");
    EXPECT_EQ(caldata::FrequencyText(5e7), "50 MHz");
    EXPECT_EQ(caldata::FrequencyText(1e5), "100 kHz");
    EXPECT_EQ(caldata::FrequencyText(999), "999 Hz");
    const caldata::ModelInfo& pw20a = *caldata::FindModel("PW20A");
    const caldata::ModelInfo& pw30a = *caldata::FindModel("PW30A");
    EXPECT_EQ(caldata::TableFrequencyText(2.45e9, pw20a), "2450 MHz");
    EXPECT_EQ(caldata::TableFrequencyText(5e7, pw30a), "0.05 GHz");
}

TEST(ReadTableLinesTest, RowsThatAreNoNumbersAreLeftOutAndTheTableEndsAtAnEmptyRow) {
    // Row 2 has no number as its value and row 3 none as its frequency: a unit is allowed in a
    // typed frequency but not in a table cell. Row 5 is empty and ends the table, so the good row
    // 6 is not read.
    const MemoryGrid grid =
        Grid(2, {"50\t100.0", "1000\tabc", "2GHz\t97.0", "3000\t96.0", "\t", "4000\t95.0"});
    const std::vector<caldata::TableLine> lines =
        caldata::ReadTableLines(grid, *caldata::FindModel("PW20A"));
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 2u);
    // The points keep their grid rows, 1 and 4, and are not renumbered after the skipped ones;
    // otherwise a result would name the wrong row.
    EXPECT_EQ(lines[0].points[0].row, 1);
    EXPECT_EQ(lines[0].points[1].row, 4);
    EXPECT_EQ(lines[0].points[1].hz, 3e9);
}

struct StretchCase {
    const char* name;
    std::vector<std::pair<double, double>> points;  // MHz, value
    // An estimate has to be greater than this to be flagged; one equal to it is not.
    double limit;
    std::vector<std::string> stretches;  // "from-to@bend:estimate"
};

class StretchTest : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StretchTest, Flagged) {
    const StretchCase& c = GetParam();
    caldata::TableLine line;
    // Rows are numbered from 1 in the order of the points, as below a heading row. In the expected
    // texts "3-4@4" thus means third to fourth point, with the bend at the fourth.
    int row = 1;
    for (const auto& [mhz, value] : c.points) {
        line.points.push_back({mhz * 1e6, value, row++});
    }
    std::vector<std::string> got;
    // The estimate is half the distance between the bend's value and the straight line through its
    // two neighbours. The stretches on both sides of the bend are reported. std::to_string writes
    // six decimals, which the expected texts must match.
    for (const caldata::InterpolationStretch& s : caldata::InterpolationStretches(line, c.limit)) {
        got.push_back(std::to_string(s.from.row) + "-" + std::to_string(s.to.row) + "@" +
                      std::to_string(s.bend.row) + ":" + std::to_string(s.estimate));
    }
    EXPECT_EQ(got, c.stretches) << c.name;
}

// The first case is not quite straight, as its first step is 950 MHz and not 1000: at 1000 the
// line gives about 99.026, an estimate of 0.013, well under 0.5. End points lack a second
// neighbour and so cannot be bends.
INSTANTIATE_TEST_SUITE_P(
    Cases, StretchTest,
    ::testing::Values(
        StretchCase{"a straight line", {{50, 100}, {1000, 99}, {2000, 98}, {3000, 97}}, 0.5, {}},
        StretchCase{"two points have no inner point", {{50, 100}, {1000, 50}}, 0.5, {}},
        // At 3000: the line 2000..4000 gives 97, |95 - 97| / 2 = 1. At 2000
        // the line 1000..3000 gives 97, |98 - 97| / 2 = 0.5: not past 0.5.
        StretchCase{"one point too far from its neighbours",
                    {{50, 100}, {1000, 99}, {2000, 98}, {3000, 95}, {4000, 96}},
                    0.5,
                    {"3-4@4:1.000000", "4-5@4:1.000000"}},
        // Uneven spacing: at 100 the line 50..1000 gives 100 - 2 * 50 / 950.
        StretchCase{"uneven spacing",
                    {{50, 100}, {100, 97}, {1000, 98}},
                    0.5,
                    {"1-2@2:1.447368", "2-3@2:1.447368"}},
        // Two bends in a row share the stretch between them, with the larger
        // estimate: at 2000 |99 - 96| / 2 = 1.5, at 3000 |93 - 97.5| / 2 = 2.25.
        StretchCase{"two bends side by side",
                    {{1000, 99}, {2000, 99}, {3000, 93}, {4000, 96}},
                    0.5,
                    {"1-2@2:1.500000", "2-3@3:2.250000", "3-4@3:2.250000"}}));

}  // namespace
