// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldata/Interpolation.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "caldata/CalGrid.h"
#include "caldata/Models.h"
#include "common/NumberFormat.h"
#include "common/Text.h"

namespace caldata {

namespace {

struct Unit {
    std::string_view name;
    double hz;
};
constexpr Unit kUnits[] = {{"Hz", 1.0}, {"kHz", 1e3}, {"MHz", 1e6}, {"GHz", 1e9}};

// The number of a cell as the power sensor and attenuator tables hold it: a
// bare number with blanks around it, nothing else.
bool BareNumber(std::string_view cell, double& value) {
    const std::string_view text = TrimBlanksView(cell);
    const size_t n = NumberLength(text);
    if (n == 0 || n != text.size()) {
        return false;
    }
    value = NumericValue(text);
    return std::isfinite(value);
}

// Hz per unit of the sensor table's frequency column.
double SensorUnitHz(const ModelInfo& model) {
    return model.frequencyUnit == "GHz" ? 1e9 : 1e6;
}

}  // namespace

bool ParseFrequencyText(std::string_view text, double& hz, std::string& why) {
    const std::string_view t = TrimBlanksView(text);
    if (t.empty()) {
        why = "no frequency given";
        return false;
    }
    const size_t n = NumberLength(t);
    if (n == 0) {
        why = "\"" + std::string(t) + "\" is not a frequency: a number is wanted, e.g. 2.45 GHz";
        return false;
    }
    const double number = NumericValue(t.substr(0, n));
    const std::string_view unit = TrimBlanksView(t.substr(n));
    double scale = 0;
    if (unit.empty()) {
        scale = 1.0;
    }
    for (const Unit& u : kUnits) {
        if (EqualsIgnoringCase(unit, u.name)) {
            scale = u.hz;
        }
    }
    if (scale == 0) {
        why = "\"" + std::string(t) + "\" is not a frequency: the unit " + std::string(unit) +
              " is none of Hz, kHz, MHz, GHz";
        return false;
    }
    const double value = number * scale;
    if (!(value > 0) || !std::isfinite(value)) {
        why = "\"" + std::string(t) + "\" is not a frequency above 0";
        return false;
    }
    hz = value;
    return true;
}

std::string FrequencyText(double hz) {
    const Unit* chosen = &kUnits[0];
    for (const Unit& u : kUnits) {
        if (std::fabs(hz) >= u.hz) {
            chosen = &u;
        }
    }
    return PlainDecimal(hz / chosen->hz) + " " + std::string(chosen->name);
}

std::vector<TableLine> ReadTableLines(const CalGrid& grid, const ModelInfo& model) {
    std::vector<TableLine> lines;
    if (model.kind == ModelKind::PowerSensor) {
        const double unitHz = SensorUnitHz(model);
        TableLine line;
        for (int r = 1; r < grid.Rows(); ++r) {
            const std::string freq = grid.TextMatrix(r, 0);
            if (TrimBlanksView(freq).empty()) {
                break;
            }
            double f = 0;
            double v = 0;
            if (BareNumber(freq, f) && BareNumber(grid.TextMatrix(r, 1), v)) {
                line.points.push_back({f * unitHz, v, r});
            }
        }
        lines.push_back(std::move(line));
    } else if (model.kind == ModelKind::Attenuator) {
        std::map<int, TableLine> bySetting;
        for (int r = 1; r < grid.Rows(); ++r) {
            const std::string setting = grid.TextMatrix(r, 0);
            if (TrimBlanksView(setting).empty()) {
                break;
            }
            double s = 0;
            double f = 0;
            double v = 0;
            if (BareNumber(setting, s) && BareNumber(grid.TextMatrix(r, 1), f) &&
                BareNumber(grid.TextMatrix(r, 2), v)) {
                // Settings are whole decibels; the point dialog rounds them so.
                const int key = RoundToInt16(s);
                TableLine& line = bySetting[key];
                line.setting = key;
                line.points.push_back({f, v, r});
            }
        }
        for (auto& [setting, line] : bySetting) {
            lines.push_back(std::move(line));
        }
    }
    for (TableLine& line : lines) {
        std::stable_sort(line.points.begin(), line.points.end(),
                         [](const TablePoint& a, const TablePoint& b) { return a.hz < b.hz; });
    }
    return lines;
}

ValueAt InterpolateAt(const std::vector<TablePoint>& points, double hz) {
    ValueAt out;
    if (points.empty()) {
        return out;
    }
    if (hz < points.front().hz) {
        out.where = ValueAt::Where::Below;
        out.lower = out.upper = points.front();
        out.value = points.front().value;
        return out;
    }
    if (hz > points.back().hz) {
        out.where = ValueAt::Where::Above;
        out.lower = out.upper = points.back();
        out.value = points.back().value;
        return out;
    }
    // The first point not below hz.
    const auto upper = std::lower_bound(points.begin(), points.end(), hz,
                                        [](const TablePoint& p, double f) { return p.hz < f; });
    if (upper->hz == hz) {
        out.where = ValueAt::Where::AtPoint;
        out.lower = out.upper = *upper;
        out.value = upper->value;
        return out;
    }
    const TablePoint& a = *(upper - 1);
    const TablePoint& b = *upper;
    out.where = ValueAt::Where::Between;
    out.lower = a;
    out.upper = b;
    out.value = a.value + (b.value - a.value) * (hz - a.hz) / (b.hz - a.hz);
    return out;
}

std::string ValueText(double value, const ModelInfo& model) {
    return FormatMask(value, model.kind == ModelKind::Attenuator ? "0.0000##" : "0.0##");
}

std::string_view ValueUnit(const ModelInfo& model) {
    return model.kind == ModelKind::Attenuator ? "dB" : "%";
}

std::string TableFrequencyText(double hz, const ModelInfo& model) {
    if (model.kind == ModelKind::PowerSensor) {
        return PlainDecimal(hz / SensorUnitHz(model)) + " " + std::string(model.frequencyUnit);
    }
    return FrequencyText(hz);
}

std::string WhereText(const ValueAt& at, const ModelInfo& model) {
    switch (at.where) {
        case ValueAt::Where::AtPoint:
            return "the point of row " + std::to_string(at.lower.row);
        case ValueAt::Where::Between:
            return "between " + TableFrequencyText(at.lower.hz, model) + " and " +
                   TableFrequencyText(at.upper.hz, model);
        case ValueAt::Where::Below:
        case ValueAt::Where::Above:
            return "outside the table: the value at " + TableFrequencyText(at.lower.hz, model);
        case ValueAt::Where::Empty:
            break;
    }
    return "the table has no points";
}

std::vector<InterpolationStretch> InterpolationStretches(const TableLine& line, double limit) {
    std::vector<InterpolationStretch> out;
    const std::vector<TablePoint>& p = line.points;
    // Stretch k runs from point k to point k + 1.
    const auto add = [&](size_t k, const TablePoint& bend, double estimate) {
        if (!out.empty() && out.back().from.row == p[k].row && out.back().from.hz == p[k].hz) {
            if (estimate > out.back().estimate) {
                out.back().estimate = estimate;
                out.back().bend = bend;
            }
            return;
        }
        out.push_back({p[k], p[k + 1], bend, estimate});
    };
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        const TablePoint& a = p[i - 1];
        const TablePoint& b = p[i];
        const TablePoint& c = p[i + 1];
        if (!(c.hz > a.hz)) {
            continue;  // a frequency given twice: the order check names it
        }
        const double line_at_b = a.value + (c.value - a.value) * (b.hz - a.hz) / (c.hz - a.hz);
        const double estimate = std::fabs(b.value - line_at_b) / 2;
        // Values of a few decimals: a last-bit difference is no excess.
        if (estimate > limit + 1e-9 * std::max(1.0, std::fabs(limit))) {
            add(i - 1, b, estimate);
            add(i, b, estimate);
        }
    }
    return out;
}

}  // namespace caldata
