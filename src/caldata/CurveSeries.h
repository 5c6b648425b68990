// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the editors' curve plot draws for one page of a table, read from the
// grid as the editor shows it: no widgets here, so the plot window only draws
// these numbers and the tests read them.
//
//   power sensors   calibration factor (%) against frequency in the table's
//                   unit, the 50 MHz reference point marked;
//   attenuators     the attenuation (dB) against frequency (MHz), one line
//                   per setting;
//   capacitor sets  per page, the deviation of the capacitance from the
//                   standard's nominal value (ppm) against frequency (Hz),
//                   its uncertainty as an error bar;
//   resistor set    the DC page: each resistor's deviation from its nominal
//                   value (ppm) with its uncertainty; the high-frequency
//                   pages: the deviation of the resistance from the page's
//                   nominal value against frequency (MHz). The inductance
//                   page has no nominal values and draws nothing.
//
// Lines are joined in frequency order, as a meter interpolates; a row whose
// numbers cannot be read is left out (the table checks name it).

#include <string>
#include <string_view>
#include <vector>

class CalGrid;

namespace caldata {

struct ModelInfo;

struct CurvePoint {
    double x = 0;
    double y = 0;
    // Half the error bar (the uncertainty, in y units); 0 for none.
    double err = 0;
    // The grid cell the point stands for (the value the user edits).
    int row = 0;
    int col = 0;
};

struct CurveLine {
    std::string name;  // "10 dB" for an attenuator setting; "" for a page's one line
    std::vector<CurvePoint> points;
};

// A stretch of a line between two neighbouring points where the straight
// line may be off by more than the interpolation limit.
struct CurveStretch {
    size_t line = 0;
    double fromX = 0;
    double toX = 0;
};

struct CurveData {
    std::string xTitle;  // "Frequency [MHz]"
    std::string yTitle;  // "Calibration factor [%]"
    // The x axis: frequencies, or one place per entry of `categories` (x = 0,
    // 1, ...) for the resistor set's DC page.
    bool categoryAxis = false;
    std::vector<std::string> categories;
    // Frequencies spanning a decade or more start on a logarithmic axis.
    bool logarithmic = false;
    bool errorBars = false;
    std::vector<CurveLine> lines;
    bool hasReference = false;
    CurvePoint reference;  // power sensors: the reference point
    std::vector<CurveStretch> flagged;
    // Why the page draws nothing, when it does not.
    std::string note;
};

// The curve of `page` (from 0) shown in `grid`. `interpolationLimit` is the
// limit of the interpolation check in the page's value unit (percentage
// points or dB; unused for the sets).
CurveData BuildCurve(const ModelInfo& model, int page, std::string_view pageName,
                     const CalGrid& grid, double interpolationLimit);

// The nominal value of a capacitor standard from its page name ("CS301A":
// 1 pF ... "CS308A": 10 uF), in pF; 0 for a name that is none of them.
double NominalCapacitancePf(std::string_view pageName);

}  // namespace caldata
