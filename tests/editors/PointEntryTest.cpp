// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/PointEntry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "caldata/CalGrid.h"

#include "support/CaseNames.h"

using namespace pointentry;

namespace {

// A grid with the heading row and the given rows (tab-joined cells).
MemoryGrid GridWith(int cols, std::initializer_list<const char*> rows) {
    // A new grid already has its heading row, so the first row given here is row 1, and the row
    // numbers in the tests below count that way.
    MemoryGrid grid(cols);
    for (const char* row : rows) {
        grid.AddItem(row);
    }
    return grid;
}

// Entered and unit are the user's raw input; row is the complete new table row, cells joined by
// tabs.
struct SensorCase {
    const char* model;
    const char* entered;
    const char* unit;
    const char* row;  // "" when nothing is added
};

class NewSensorRow : public ::testing::TestWithParam<SensorCase> {};

TEST_P(NewSensorRow, ConvertsAndFormats) {
    const SensorCase& c = GetParam();
    // The kind decides the unit the table stores: MHz for PW10A, PW10D and PW20A, GHz for PW30A.
    const TableKind kind = KindOfModel(c.model);
    double value = 0;
    const bool added = SensorValueToAdd(kind, c.entered, c.unit, value);
    if (std::string(c.row).empty()) {
        EXPECT_FALSE(added) << "value " << value;
    } else {
        // Stops here when nothing was accepted, since a row formatted from the initial 0 would
        // only add a misleading second failure.
        ASSERT_TRUE(added);
        EXPECT_EQ(SensorRow(kind, value), c.row);
    }
}

// The entry is converted to the table's unit before it is formatted: 2 GHz becomes 2000.00 in a
// MHz table, and 500 MHz becomes 0.5000 in a GHz table. MHz values have two decimals up to and
// including 10000 and one above it, so 10.00001 GHz, which is 10000.01 MHz, shows as 10000.0. The
// second cell starts at 100.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewSensorRow,
    ::testing::Values(SensorCase{"PW20A", "2", "GHz", "2000.00\t100.0"},
                      SensorCase{"PW20A", "18", "GHz", "18000.0\t100.0"},
                      SensorCase{"PW20A", "10", "GHz", "10000.00\t100.0"},  // at most 10000
                      SensorCase{"PW20A", "10.00001", "GHz", "10000.0\t100.0"},
                      SensorCase{"PW20A", "50", "MHz", "50.00\t100.0"},
                      SensorCase{"PW20A", "100", "KHz", "0.10\t100.0"},
                      SensorCase{"PW10A", "0.123456", "MHz", "0.12\t100.0"},
                      SensorCase{"pw10d", "3", "GHz", "3000.00\t100.0"},
                      SensorCase{"PW20A", "7", "Hz", "7.00\t100.0"},  // other unit: as entered
                      SensorCase{"PW30A", "500", "MHz", "0.5000\t100.0"},
                      SensorCase{"PW30A", "50", "KHz", "0.0001\t100.0"},
                      SensorCase{"PW30A", "18", "GHz", "18.0000\t100.0"},
                      // nothing: zero, empty, not a number, negative
                      SensorCase{"PW20A", "0", "GHz", ""}, SensorCase{"PW20A", "", "MHz", ""},
                      SensorCase{"PW20A", "abc", "MHz", ""}, SensorCase{"PW20A", "-5", "MHz", ""},
                      SensorCase{"PW30A", "-0.001", "GHz", ""}),
    [](const ::testing::TestParamInfo<SensorCase>& param) {
        const SensorCase& c = param.param;
        std::string entered = c.entered;
        // GoogleTest allows no minus sign in a test name, so the sign is spelled out to keep it
        // visible there.
        if (!entered.empty() && entered.front() == '-') {
            entered.replace(0, 1, "minus ");
        }
        // Names must be unique within the suite. The entry alone is not: 18 GHz is tried on two
        // models and 50 with two units.
        return testsupport::CaseName(std::string(c.model) + " " +
                                     (entered.empty() ? "nothing" : entered) + " " + c.unit);
    });

TEST(NewAttenuatorRow, SettingFrequencyAndInitialValue) {
    // The third cell starts as the nominal setting with four decimals. The frequency is in Hz,
    // with at least two decimals in the mantissa and more when needed, as in 6.9925E09.
    EXPECT_EQ(AttenuatorRow(10, 1.00E05), "10\t1.00E05\t10.0000");
    EXPECT_EQ(AttenuatorRow(0, 5.00E07), "0\t5.00E07\t0.0000");
    EXPECT_EQ(AttenuatorRow(120, 6.9925E09), "120\t6.9925E09\t120.0000");
    EXPECT_EQ(AttenuatorRow(30, 3.00E09), "30\t3.00E09\t30.0000");
}

TEST(RoundToInt16, HalvesGoToEvenAndRangeIsKept) {
    EXPECT_EQ(RoundToInt16(10.0), 10);
    // A half goes to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(RoundToInt16(2.5), 2);
    EXPECT_EQ(RoundToInt16(3.5), 4);
    EXPECT_EQ(RoundToInt16(-2.5), -2);
    // Values out of range stop at the limits of a 16-bit integer instead of wrapping round.
    EXPECT_EQ(RoundToInt16(1e9), 32767);
    EXPECT_EQ(RoundToInt16(-1e9), -32768);
}

TEST(PlaceSensorPoint, KeepsTheTableInOrder) {
    const MemoryGrid grid = GridWith(2, {"0.10\t98.5", "50.00\t100.0", "1000.00\t97.2"});
    // For Insert, row is the index the new point takes; for Duplicate, the row that already holds
    // the value; for Append, the index after the last row. Three points below the heading occupy
    // rows 1 to 3, so 2000 is appended as row 4, and 10, between 0.10 and 50.00, is inserted as
    // row 2.
    struct Case {
        double value;
        Placement::Where where;
        int row;
    } cases[] = {
        {0.05, Placement::Where::Insert, 1},    // below all: row 1
        {10, Placement::Where::Insert, 2},      // between
        {2000, Placement::Where::Append, 4},    // above all: at the end
        {50, Placement::Where::Duplicate, 2},   // same numeric value
        {0.1, Placement::Where::Duplicate, 1},  // 0.10 is 0.1
    };
    for (const Case& c : cases) {
        const Placement p = PlaceSensorPoint(grid, c.value);
        EXPECT_EQ(p.where, c.where) << c.value;
        EXPECT_EQ(p.row, c.row) << c.value;
    }
}

TEST(PlaceSensorPoint, EmptyTableAppendsAsRowOne) {
    // Only the heading exists, and its text must not be taken for a point.
    MemoryGrid grid(2);
    const Placement p = PlaceSensorPoint(grid, 50);
    EXPECT_EQ(p.where, Placement::Where::Append);
    grid.AddItem(SensorRow(TableKind::MHzSensor, 50));
    // The count includes the heading, so two rows mean one point.
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), "50.00");
}

TEST(PlaceSensorPoint, UnsortedTableStopsAtTheFirstGreaterRow) {
    // The rows beyond the insertion point are not looked at, so a duplicate
    // there is not found.
    const MemoryGrid grid = GridWith(2, {"100\t1", "10\t1"});
    // Row 1 holds 100, already greater than 10, so the search ends there and never reaches the 10
    // in row 2.
    const Placement p = PlaceSensorPoint(grid, 10);
    EXPECT_EQ(p.where, Placement::Where::Insert);
    EXPECT_EQ(p.row, 1);
}

TEST(PlaceAttenuatorPoint, BySettingThenFrequency) {
    const MemoryGrid grid = GridWith(
        3, {"10\t1.00E05\t10.0", "10\t5.00E07\t10.0", "20\t1.00E05\t20.0", "20\t1.00E09\t20.0"});
    // The setting is compared first and the frequency only among equal settings. For 10 dB at
    // 1.00E08, both 10 dB rows are lower and row 3 is the first with a greater setting, so the
    // point goes in at row 3, although that row's frequency is lower.
    struct Case {
        int setting;
        double freq;
        Placement::Where where;
        int row;
    } cases[] = {
        {0, 6.9925E09, Placement::Where::Insert, 1},  // smaller setting than all
        {10, 1.00E06, Placement::Where::Insert, 2},   // same setting, between frequencies
        {10, 1.00E08, Placement::Where::Insert, 3},   // same setting, above its frequencies
        {20, 5.00E07, Placement::Where::Insert, 4},  {20, 3.00E09, Placement::Where::Append, 5},
        {120, 1.00E05, Placement::Where::Append, 5}, {10, 5.00E07, Placement::Where::Duplicate, 2},
        {20, 1E09, Placement::Where::Duplicate, 4},
    };
    for (const Case& c : cases) {
        const Placement p =
            PlaceAttenuatorPoint(grid, static_cast<std::int16_t>(c.setting), c.freq);
        EXPECT_EQ(p.where, c.where) << c.setting << " " << c.freq;
        EXPECT_EQ(p.row, c.row) << c.setting << " " << c.freq;
    }
}

TEST(PlaceAttenuatorPoint, SettingCellIsRoundedToAWholeNumber) {
    const MemoryGrid grid = GridWith(3, {"10.4\t1.00E05\t10.0"});
    // The cell's 10.4 counts as 10, and with an equal frequency the point is already there.
    EXPECT_EQ(PlaceAttenuatorPoint(grid, 10, 1.00E05).where, Placement::Where::Duplicate);
}

TEST(DeleteQuestion, TextsPerModel) {
    // The question shows the number without the table's trailing zeros: 0.10 reads 0.1 and 18000.0
    // reads 18000. The unit follows from the kind, as the cells hold none.
    const MemoryGrid sensor = GridWith(2, {"0.10\t98.5", "50.00\t100.0", "18000.0\t90.1"});
    EXPECT_EQ(DeleteQuestion(TableKind::MHzSensor, sensor, 1), "Are you want delete? (0.1MHz)");
    EXPECT_EQ(DeleteQuestion(TableKind::MHzSensor, sensor, 2), "Are you want delete? (50MHz)");
    EXPECT_EQ(DeleteQuestion(TableKind::MHzSensor, sensor, 3), "Are you want delete? (18000MHz)");
    const MemoryGrid pw30 = GridWith(2, {"0.0500\t100.0"});
    EXPECT_EQ(DeleteQuestion(TableKind::GHzSensor, pw30, 1), "Are you want delete? (0.05GHz)");

    // The cells hold Hz. From 1.00E09 on the question uses GHz, below that MHz, so 9.99E08 reads
    // 999MHz and 1.00E09 reads 1GHz.
    const MemoryGrid att =
        GridWith(3, {"10\t5.00E07\t10.0", "10\t9.99E08\t10.0", "20\t1.00E09\t20.0",
                     "30\t2.00E09\t30.0", "40\t6.9925E09\t40.0", "0\t1.00E05\t0.0"});
    EXPECT_EQ(DeleteQuestion(TableKind::Attenuator, att, 1), "Are you want delete? (10dB, 50MHz)");
    EXPECT_EQ(DeleteQuestion(TableKind::Attenuator, att, 2), "Are you want delete? (10dB, 999MHz)");
    EXPECT_EQ(DeleteQuestion(TableKind::Attenuator, att, 3), "Are you want delete? (20dB, 1GHz)");
    EXPECT_EQ(DeleteQuestion(TableKind::Attenuator, att, 4), "Are you want delete? (30dB, 2GHz)");
    EXPECT_EQ(DeleteQuestion(TableKind::Attenuator, att, 5),
              "Are you want delete? (40dB, 6.9925GHz)");
    EXPECT_EQ(DeleteQuestion(TableKind::Attenuator, att, 6), "Are you want delete? (0dB, 0.1MHz)");
}

// Letter case does not matter. A model without an editable point list, such as CS300A, gives
// Unknown, and so does an empty name.
TEST(KindOfModel, SixModelsAndNothingElse) {
    EXPECT_EQ(KindOfModel("PW10A"), TableKind::MHzSensor);
    EXPECT_EQ(KindOfModel("PW10D"), TableKind::MHzSensor);
    EXPECT_EQ(KindOfModel("pw20a"), TableKind::MHzSensor);
    EXPECT_EQ(KindOfModel("PW30A"), TableKind::GHzSensor);
    EXPECT_EQ(KindOfModel("AT50G"), TableKind::Attenuator);
    EXPECT_EQ(KindOfModel("at50h"), TableKind::Attenuator);
    EXPECT_EQ(KindOfModel("CS300A"), TableKind::Unknown);
    EXPECT_EQ(KindOfModel(""), TableKind::Unknown);
}

}  // namespace
