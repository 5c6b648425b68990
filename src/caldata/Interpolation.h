// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a power sensor or attenuator table says between its points: a power
// meter takes the value at a frequency linearly in frequency between the two
// neighbouring points, the stored value at a point and the end value outside
// the table. Also how far that straight line can be off where the curve
// bends, which tells where a table wants one more point.
//
// Frequencies are in Hz throughout; the tables' own units (MHz or GHz for the
// sensors, Hz for the attenuators) are converted where a table is read.

#include <string>
#include <string_view>
#include <vector>

class CalGrid;

namespace caldata {

struct ModelInfo;

// A frequency as typed: a number with or without a unit, "2.45 GHz",
// "2450 MHz", "2450000 kHz" or "2450000000" (a bare number is in Hz). Units
// are Hz, kHz, MHz and GHz in any letter case, with or without a blank before
// them. False, with the reason in `why`, for anything else and for a
// frequency that is not above 0.
bool ParseFrequencyText(std::string_view text, double& hz, std::string& why);

// A frequency in the largest unit that keeps it at 1 or above, with at most
// 15 significant digits: "2.45 GHz", "50 MHz", "100 kHz", "10 Hz".
std::string FrequencyText(double hz);

// One point of a table: its frequency, its value (calibration factor in %,
// attenuation in dB) and the grid row it stands in.
struct TablePoint {
    double hz = 0;
    double value = 0;
    int row = 0;
};

// The points of one interpolated curve, in frequency order: a power sensor's
// table, or the points of one attenuator setting.
struct TableLine {
    int setting = 0;  // attenuators: the setting in dB; 0 for a power sensor
    std::vector<TablePoint> points;
};

// The curves of a power sensor (one) or attenuator (one per setting, settings
// in rising order) grid as the editors show it (row 0 the headings; the table
// ends at the first row whose first cell is empty). Points are sorted by
// frequency, keeping row order for equal ones; a row whose frequency,
// setting or value is not a number is left out (the table checks name it).
// Empty for any other model.
std::vector<TableLine> ReadTableLines(const CalGrid& grid, const ModelInfo& model);

struct ValueAt {
    enum class Where {
        AtPoint,  // the stored value of `lower` (== `upper`)
        Between,  // linear between `lower` and `upper`
        Below,    // below the first point: its value
        Above,    // above the last point: its value
        Empty,    // no points at all
    };
    Where where = Where::Empty;
    double value = 0;
    TablePoint lower;
    TablePoint upper;

    bool Outside() const { return where == Where::Below || where == Where::Above; }
};

// The value the meter uses at `hz` on a line of points sorted by frequency.
// At a frequency given twice the first of the two is taken.
ValueAt InterpolateAt(const std::vector<TablePoint>& points, double hz);

// Where the value came from, in words: "between 2000 MHz and 4000 MHz", "the
// point of row 2" or "outside the table: the value at 50 MHz".
std::string WhereText(const ValueAt& at, const ModelInfo& model);

// How a value is shown: a calibration factor with one to three decimals, an
// attenuation with four to six ("97.25", "10.0123").
std::string ValueText(double value, const ModelInfo& model);
// The value's unit: "%" or "dB".
std::string_view ValueUnit(const ModelInfo& model);
// A table frequency as the table's own unit shows it for a sensor ("3000 MHz",
// "2.5 GHz"), or in the largest fitting unit for an attenuator.
std::string TableFrequencyText(double hz, const ModelInfo& model);

// Where the straight line between two points can be off by more than a
// limit. For every inner point of a line, half the distance of its value from
// the straight line through its two neighbours estimates how far the
// interpolated values next to it are off; both stretches beside a point whose
// estimate passes the limit are flagged. Each stretch appears once, with the
// largest estimate of its two ends, in frequency order.
struct InterpolationStretch {
    TablePoint from;
    TablePoint to;
    TablePoint bend;  // the inner point whose estimate passed the limit
    double estimate = 0;
};
std::vector<InterpolationStretch> InterpolationStretches(const TableLine& line, double limit);

// The default limits: 0.5 percentage point of calibration factor, 0.05 dB.
inline constexpr double kDefaultFactorLimit = 0.5;
inline constexpr double kDefaultAttenuationLimit = 0.05;

}  // namespace caldata
