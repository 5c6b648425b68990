// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/PointEntry.h"

#include <cmath>

#include "caldata/CalGrid.h"
#include "caldata/Models.h"
#include "common/NumberFormat.h"

std::string gPointDialogResult;

namespace pointentry {

const char* const kDuplicatePointMessage = "Cannot add to same calibration point";

// Sensors are split by the model table's unit text: exactly "GHz" gives GHzSensor, anything else
// MHzSensor. Tabbed sets and kits end as Unknown, the same answer as a model that is not found.
TableKind KindOfModel(std::string_view model) {
    const caldata::ModelInfo* info = caldata::FindModel(model);
    if (info == nullptr) {
        return TableKind::Unknown;
    }
    switch (info->kind) {
        case caldata::ModelKind::PowerSensor:
            return info->frequencyUnit == "GHz" ? TableKind::GHzSensor : TableKind::MHzSensor;
        case caldata::ModelKind::Attenuator:
            return TableKind::Attenuator;
        case caldata::ModelKind::TabbedSet:
        case caldata::ModelKind::Kit:
            break;
    }
    return TableKind::Unknown;
}

// Units are compared letter for letter, so another spelling leaves the value unscaled. 500 "MHz"
// becomes 0.5 in a GHz table, and 2 "GHz" becomes 2000 in any other kind of table.
double ToTableUnit(TableKind kind, double value, std::string_view unit) {
    if (kind == TableKind::GHzSensor) {
        if (unit == "MHz") {
            return value / 1000;
        }
        if (unit == "KHz") {
            return value / 1000000;
        }
        return value;
    }
    if (unit == "GHz") {
        return value * 1000;
    }
    if (unit == "KHz") {
        return value / 1000;
    }
    return value;
}

// Above 10000 the mask has one decimal instead of two; 10000 itself still gets two. A GHz table
// uses four decimals whatever the value.
std::string SensorRow(TableKind kind, double frequency) {
    std::string cell;
    if (kind == TableKind::GHzSensor) {
        cell = FormatMask(frequency, "0.0000");
    } else if (frequency <= 10000) {
        cell = FormatMask(frequency, "####0.00");
    } else {
        cell = FormatMask(frequency, "#####0.0");
    }
    return cell + "\t100.0";
}

std::string AttenuatorRow(std::int16_t setting, double frequencyHz) {
    return FormatMask(setting, "#0") + "\t" + FormatMask(frequencyHz, "0.00##E-00") + "\t" +
           FormatMask(setting, "#0.0000");
}

// Relies on the rows being in ascending order, since the walk ends at the first greater frequency.
// With rows 50, 100 and 200, adding 100 gives Duplicate at row 2, 150 gives Insert at row 3, and
// 300 gives Append with row 4, the current row count.
Placement PlaceSensorPoint(const CalGrid& grid, double frequency) {
    for (int i = 1; i < grid.Rows(); ++i) {
        const double cur = NumericValue(grid.TextMatrix(i, 0));
        if (frequency == cur) {
            return {Placement::Where::Duplicate, i};
        }
        if (frequency < cur) {
            return {Placement::Where::Insert, i};
        }
    }
    return {Placement::Where::Append, grid.Rows()};
}

// Rows must ascend by setting and, within one setting, by frequency. With rows (10, 1E9) and (20,
// 1E9), the point (10, 2E9) passes row 1 and is inserted at row 2, because 10 is below 20.
Placement PlaceAttenuatorPoint(const CalGrid& grid, std::int16_t setting, double frequencyHz) {
    for (int i = 1; i < grid.Rows(); ++i) {
        const std::int16_t rs = RoundToInt16(NumericValue(grid.TextMatrix(i, 0)));
        const double rf = NumericValue(grid.TextMatrix(i, 1));
        if (setting == rs && frequencyHz == rf) {
            return {Placement::Where::Duplicate, i};
        }
        if (setting < rs || (setting == rs && frequencyHz < rf)) {
            return {Placement::Where::Insert, i};
        }
    }
    return {Placement::Where::Append, grid.Rows()};
}

bool SensorValueToAdd(TableKind kind, std::string_view entered, std::string_view unit,
                      double& value) {
    // The value is written even when the answer is false, so a caller may use it only after true.
    value = ToTableUnit(kind, NumericValue(entered), unit);
    // A frequency of 0 is no entry; a negative one cannot be a calibration
    // frequency either, and would sort ahead of the heading row.
    return value > 0;
}

std::string DeleteQuestion(TableKind kind, const CalGrid& grid, int row) {
    const double first = NumericValue(grid.TextMatrix(row, 0));
    if (kind == TableKind::Attenuator) {
        const double f = NumericValue(grid.TextMatrix(row, 1));
        // The cell holds Hz: 50000000 reads "50MHz", while 1000000000 is no longer below the limit
        // and reads "1GHz".
        const std::string freq =
            f < 1000000000 ? GeneralForm(f / 1000000) + "MHz" : GeneralForm(f / 1000000000) + "GHz";
        return "Are you want delete? (" + GeneralForm(first) + "dB, " + freq + ")";
    }
    const char* unit = kind == TableKind::GHzSensor ? "GHz)" : "MHz)";
    return "Are you want delete? (" + GeneralForm(first) + unit;
}

std::string GeneralForm(double value) {
    return PlainDecimal(value);
}

}  // namespace pointentry
