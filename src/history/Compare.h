// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Two versions of a calibration file compared table against table, point by
// point, as an engineer checks a new calibration against the last one.
//
// A point is found on both sides by what names it on its page: the frequency
// (power sensors, capacitor sets, the high-frequency pages of the resistor
// set), the setting and the frequency (attenuators), or the resistor's model
// (the resistor set's DC and inductance pages). Points only one side has are
// added or removed, never paired with another point; a point named twice on
// a page is paired in the order the rows stand.
//
// For each value of a point: the difference (later minus earlier, in the
// earlier side's unit) and, where both sides give an uncertainty (capacitor
// and resistor sets), the normalised error En = |difference| / sqrt(U1² + U2²)
// with the uncertainties as absolute values; En > 1 is marked. The files of
// power sensors and attenuators give no uncertainty: a difference beyond the
// user's limit is marked instead.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace history {

struct CompareLimits {
    double calFactorPoints = 1.0;  // power sensors: percentage points of calibration factor
    double attenuationDb = 0.05;   // attenuators
};

enum class PointState { Both, Added, Removed };

struct ComparedValue {
    std::string quantity;  // the column's heading
    std::string earlier;   // the cells as shown
    std::string later;
    bool numeric = false;  // both sides read as numbers of one unit
    double difference = 0;
    std::string unit;             // of the difference
    std::optional<double> en;     // where both sides give an uncertainty
    std::optional<double> limit;  // power sensors and attenuators
    bool marked = false;          // En > 1, or the difference beyond the limit
};

struct ComparedPoint {
    int page = 0;
    std::string pageName;
    std::string point;  // what names the point, as shown ("50.00", "10 / 1.00E05", "RS405A")
    PointState state = PointState::Both;
    std::vector<std::string> earlierCells;  // the rows as shown (empty on the side that lacks it)
    std::vector<std::string> laterCells;
    std::vector<ComparedValue> values;  // Both only
    bool marked = false;
};

struct HeaderChange {
    std::string field;  // "Calibration number", "Page 2 serial number", ...
    std::string earlier;
    std::string later;
};

struct Comparison {
    std::vector<HeaderChange> header;
    std::vector<ComparedPoint> points;  // page by page, in the later side's order,
                                        // removed points where they stood
    int marked = 0;                     // points of both sides with a marked value
    int added = 0;
    int removed = 0;
    int changed = 0;  // points of both sides with a value that differs
};

// Compares the bytes of two calibration files of `model`. Fails when the
// model is none the program can read.
platform::Result CompareCalFiles(std::string_view model, std::string_view earlier,
                                 std::string_view later, const CompareLimits& limits,
                                 Comparison& out);

// Drift: each point's value at every version with the change per year.
struct DriftVersion {
    std::string label;    // "3", "current", ...
    std::string calDate;  // "2024-05-01" ("" when the file gives none)
    std::string bytes;
};
struct DriftValue {
    std::string label;
    std::string calDate;
    std::string cell;                     // as shown ("" when this version lacks the point)
    std::optional<double> value;          // in the first version's unit
    std::optional<double> changePerYear;  // since the version before that has the point
};
struct DriftSeries {
    int page = 0;
    std::string pageName;
    std::string point;
    std::string quantity;
    std::string unit;
    std::vector<DriftValue> values;  // in the order of the versions given
};
// `versions` oldest first (by calibration date); versions of one calibration
// date are the caller's to choose.
platform::Result DriftOf(std::string_view model, const std::vector<DriftVersion>& versions,
                         std::vector<DriftSeries>& out);

}  // namespace history
