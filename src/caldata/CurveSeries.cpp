// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldata/CurveSeries.h"

#include <algorithm>
#include <cmath>

#include "caldata/CalGrid.h"
#include "caldata/Interpolation.h"
#include "caldata/Models.h"
#include "common/NumberFormat.h"
#include "common/Text.h"

namespace caldata {

namespace {

struct UnitScale {
    std::string_view unit;
    double scale;
};

constexpr UnitScale kCapacitance[] = {{"pF", 1.0}, {"nF", 1e3}, {"uF", 1e6}};
constexpr UnitScale kResistance[] = {{"mohm", 1e-3}, {"ohm", 1.0}, {"kohm", 1e3}};

// The capacitor standards by page name and their nominal values in pF.
struct Nominal {
    std::string_view name;
    double value;
};
constexpr Nominal kCapacitors[] = {{"CS301A", 1.0},    {"CS302A", 10.0}, {"CS303A", 100.0},
                                   {"CS304A", 1000.0}, {"CS305A", 1e4},  {"CS306A", 1e5},
                                   {"CS307A", 1e6},    {"CS308A", 1e7}};

// The resistor set's high-frequency pages (2 to 6): nominal resistance in ohm.
constexpr double kHfNominalOhm[] = {10.0, 100.0, 1e3, 1e4, 1e5};

// A cell's number and the unit after it (blanks around both allowed).
bool NumberAndUnit(std::string_view cell, double& value, std::string_view& unit) {
    const std::string_view text = TrimBlanksView(cell);
    const size_t n = NumberLength(text);
    if (n == 0) {
        return false;
    }
    value = NumericValue(text.substr(0, n));
    unit = TrimBlanksView(text.substr(n));
    return std::isfinite(value);
}

// A cell's number scaled by its unit from `units`; a cell without a unit
// takes `bareScale` (0: a unit is wanted).
template <size_t N>
bool Scaled(std::string_view cell, const UnitScale (&units)[N], double bareScale, double& out) {
    double v = 0;
    std::string_view unit;
    if (!NumberAndUnit(cell, v, unit)) {
        return false;
    }
    double scale = unit.empty() ? bareScale : 0;
    for (const UnitScale& u : units) {
        if (unit == u.unit) {
            scale = u.scale;
        }
    }
    if (scale == 0) {
        return false;
    }
    out = v * scale;
    return true;
}

// An uncertainty cell in ppm: "5 ppm", "0.005 %" (50 ppm); a bare number is
// a percentage, as the files hold it. 0 when the cell holds none.
double UncertaintyPpm(std::string_view cell) {
    double v = 0;
    std::string_view unit;
    if (!NumberAndUnit(cell, v, unit)) {
        return 0;
    }
    if (EqualsIgnoringCase(unit, "ppm")) {
        return std::fabs(v);
    }
    if (unit.empty() || unit == "%") {
        return std::fabs(v) * 1e4;
    }
    return 0;
}

double DeviationPpm(double value, double nominal) {
    return (value - nominal) / nominal * 1e6;
}

bool SpansDecades(const std::vector<CurveLine>& lines) {
    double lo = 0;
    double hi = 0;
    bool any = false;
    for (const CurveLine& line : lines) {
        for (const CurvePoint& p : line.points) {
            if (p.x <= 0) {
                return false;  // a logarithmic axis cannot show it
            }
            lo = any ? std::min(lo, p.x) : p.x;
            hi = any ? std::max(hi, p.x) : p.x;
            any = true;
        }
    }
    return any && hi / lo >= 10.0;
}

void SortByX(CurveLine& line) {
    std::stable_sort(line.points.begin(), line.points.end(),
                     [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
}

// Rows of the page up to the first with an empty first cell.
template <class Each>
void ForEachRow(const CalGrid& grid, Each each) {
    for (int r = 1; r < grid.Rows(); ++r) {
        if (TrimBlanksView(grid.TextMatrix(r, 0)).empty()) {
            break;
        }
        each(r);
    }
}

void SingleTable(const ModelInfo& model, const CalGrid& grid, double limit, CurveData& out) {
    const bool attenuator = model.kind == ModelKind::Attenuator;
    // x in the table's own unit for a sensor, MHz for an attenuator.
    const double xHz = attenuator ? 1e6 : (model.frequencyUnit == "GHz" ? 1e9 : 1e6);
    out.xTitle =
        attenuator ? "Frequency [MHz]" : "Frequency [" + std::string(model.frequencyUnit) + "]";
    out.yTitle = attenuator ? "Attenuation [dB]" : "Calibration factor [%]";
    const int valueCol = model.firstEditableColumn;
    const double reference = model.frequencyUnit == "GHz" ? 0.05 : 50.0;
    for (const TableLine& table : ReadTableLines(grid, model)) {
        CurveLine line;
        if (attenuator) {
            line.name = std::to_string(table.setting) + " dB";
        }
        for (const TablePoint& p : table.points) {
            CurvePoint point{p.hz / xHz, p.value, 0, p.row, valueCol};
            if (!attenuator && !out.hasReference &&
                NumericValue(grid.TextMatrix(p.row, 0)) == reference) {
                out.hasReference = true;
                out.reference = point;
            }
            line.points.push_back(point);
        }
        for (const InterpolationStretch& s : InterpolationStretches(table, limit)) {
            out.flagged.push_back({out.lines.size(), s.from.hz / xHz, s.to.hz / xHz});
        }
        out.lines.push_back(std::move(line));
    }
}

void CapacitorPage(std::string_view pageName, const CalGrid& grid, CurveData& out) {
    out.xTitle = "Frequency [Hz]";
    out.yTitle = "Deviation from nominal [ppm]";
    out.errorBars = true;
    const double nominal = NominalCapacitancePf(pageName);
    if (nominal == 0) {
        out.note = "no nominal value for this page";
        return;
    }
    CurveLine line;
    ForEachRow(grid, [&](int r) {
        double f = 0;
        double c = 0;
        std::string_view unit;
        if (!NumberAndUnit(grid.TextMatrix(r, 0), f, unit) || !unit.empty() ||
            !Scaled(grid.TextMatrix(r, 1), kCapacitance, 0, c)) {
            return;
        }
        line.points.push_back(
            {f, DeviationPpm(c, nominal), UncertaintyPpm(grid.TextMatrix(r, 2)), r, 1});
    });
    SortByX(line);
    out.lines.push_back(std::move(line));
}

void ResistorPage(int page, const CalGrid& grid, CurveData& out) {
    out.errorBars = true;
    out.yTitle = "Deviation from nominal [ppm]";
    if (page == 0) {
        out.xTitle = "Resistor";
        out.categoryAxis = true;
        CurveLine line;
        ForEachRow(grid, [&](int r) {
            double nominal = 0;
            double value = 0;
            if (!Scaled(grid.TextMatrix(r, 1), kResistance, 0, nominal) || nominal == 0 ||
                !Scaled(grid.TextMatrix(r, 2), kResistance, 0, value)) {
                return;
            }
            line.points.push_back({static_cast<double>(out.categories.size()),
                                   DeviationPpm(value, nominal),
                                   UncertaintyPpm(grid.TextMatrix(r, 3)), r, 2});
            out.categories.push_back(TrimBlanks(grid.TextMatrix(r, 0)));
        });
        out.lines.push_back(std::move(line));
        return;
    }
    if (page < 2 || page > 6) {
        out.note = "no nominal values on this page";
        return;
    }
    out.xTitle = "Frequency [MHz]";
    const double nominal = kHfNominalOhm[page - 2];
    CurveLine line;
    ForEachRow(grid, [&](int r) {
        double f = 0;
        double value = 0;
        std::string_view unit;
        if (!NumberAndUnit(grid.TextMatrix(r, 0), f, unit) || !unit.empty() ||
            !Scaled(grid.TextMatrix(r, 1), kResistance, 0, value)) {
            return;
        }
        line.points.push_back(
            {f, DeviationPpm(value, nominal), UncertaintyPpm(grid.TextMatrix(r, 2)), r, 1});
    });
    SortByX(line);
    out.lines.push_back(std::move(line));
}

}  // namespace

double NominalCapacitancePf(std::string_view pageName) {
    const std::string_view name = TrimBlanksView(pageName);
    for (const Nominal& n : kCapacitors) {
        if (EqualsIgnoringCase(name, n.name)) {
            return n.value;
        }
    }
    return 0;
}

CurveData BuildCurve(const ModelInfo& model, int page, std::string_view pageName,
                     const CalGrid& grid, double interpolationLimit) {
    CurveData out;
    switch (model.kind) {
        case ModelKind::PowerSensor:
        case ModelKind::Attenuator:
            SingleTable(model, grid, interpolationLimit, out);
            break;
        case ModelKind::TabbedSet:
            if (model.number == "RS400A") {
                ResistorPage(page, grid, out);
            } else {
                CapacitorPage(pageName, grid, out);
            }
            break;
        case ModelKind::Kit:
            out.note = "no table to draw";
            break;
    }
    out.logarithmic = !out.categoryAxis && SpansDecades(out.lines);
    return out;
}

}  // namespace caldata
