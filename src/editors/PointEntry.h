// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Adding and deleting calibration points of the single-table editor: the new
// row's texts, where it goes in the table, and the question asked before a
// row is deleted. Grid rows are numbered as the grid numbers them (row 0 is
// the heading row).

#include <cstdint>
#include <string>
#include <string_view>

#include "common/NumberFormat.h"

class CalGrid;

// How the attenuator point dialog was last closed: "OK" or "CANCEL". Empty
// until it is first used; only that dialog writes it and only the editor's
// add-point step reads it.
extern std::string gPointDialogResult;

namespace pointentry {

// "Cannot add to same calibration point"
extern const char* const kDuplicatePointMessage;
enum class TableKind {
    MHzSensor,   // PW10A, PW10D, PW20A: frequency in MHz
    GHzSensor,   // PW30A: frequency in GHz
    Attenuator,  // AT50G, AT50H: setting in dB, frequency in Hz
    Unknown,
};

// The table kind of a model number (letter case ignored), from the model
// table.
TableKind KindOfModel(std::string_view model);

// A power sensor's entered value in the table's unit: MHz tables multiply
// "GHz" by 1000 and divide "KHz" by 1000; the GHz table divides "MHz" by 1000
// and "KHz" by 1000000; any other unit text leaves the value.
double ToTableUnit(TableKind kind, double value, std::string_view unit);

// The tab-joined cells of a new power sensor row (frequency, "100.0").
std::string SensorRow(TableKind kind, double frequency);
// The tab-joined cells of a new attenuator row (setting, frequency, setting
// as the first calibration value).
std::string AttenuatorRow(std::int16_t setting, double frequencyHz);

// Rounds to a 16-bit integer, halves to the even neighbour (the one rounding
// of the program, from the number helpers).
using ::RoundToInt16;

struct Placement {
    enum class Where { Insert, Append, Duplicate } where = Where::Append;
    int row = 0;  // grid row to insert before (Insert)
};

// Where a power sensor point of `frequency` goes: before the first row with
// a greater frequency, at the end when none is, refused when a row walked
// over has the same frequency.
Placement PlaceSensorPoint(const CalGrid& grid, double frequency);
// The same for an attenuator point, ordered by setting, then frequency.
Placement PlaceAttenuatorPoint(const CalGrid& grid, std::int16_t setting, double frequencyHz);

// What the power sensor add step does with an entered text and unit: the
// value in the table's unit, or nothing when it is 0, negative, empty or not
// a number.
bool SensorValueToAdd(TableKind kind, std::string_view entered, std::string_view unit,
                      double& value);

// The question before grid row `row` is deleted, e.g.
// "Are you want delete? (50MHz)" or "Are you want delete? (10dB, 2GHz)".
std::string DeleteQuestion(TableKind kind, const CalGrid& grid, int row);

// The shortest decimal text of a value, without trailing zeros and without a
// decimal point for a whole number.
std::string GeneralForm(double value);

}  // namespace pointentry
