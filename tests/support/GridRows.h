// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Calibration file lines and moving a page of calibration data through a
// grid, as the editors do.

#include <cstdint>
#include <string>
#include <vector>

#include "caldata/CalGrid.h"
#include "caldata/cifCaldata.h"

namespace testsupport {

// The six header lines of a calibration file.
inline std::vector<std::string> HeaderLines(const std::string& model, const std::string& serial,
                                            const std::string& cal, const std::string& calNo,
                                            const std::string& due, const std::string& comment) {
    return {"#MODEL_NO : " + model, "#SER_NO   : " + serial, "#CAL_DATE : " + cal,
            "#CAL_NO   : " + calNo, "#DUE_DATE : " + due,    "#COMMENT  : " + comment};
}

// The header of a new object whose fields were never set.
inline std::vector<std::string> EmptyHeader(const std::string& model) {
    return HeaderLines(model, "", "00000", "", "00000", "");
}

// The bytes of a PW20A calibration file (serial 2702A12345, due 2099) with
// its rows ("50 : 100.0", written after "* "), as the history tests keep one
// version after another.
inline std::string Pw20aFile(const std::string& cal, const std::string& calNo,
                             const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& line : HeaderLines("PW20A", "2702A12345", cal, calNo, "20990101", "")) {
        out += line + "\r\n";
    }
    for (const std::string& r : rows) {
        out += "* " + r + "\r\n";
    }
    return out;
}

inline std::vector<std::string> Concat(std::vector<std::string> a,
                                       const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Puts rows (cells joined by tabs) into a page through a grid of `cols` columns.
inline void FillPage(cifCaldata& d, int page, int cols, const std::vector<std::string>& rows) {
    MemoryGrid grid(cols);
    for (const auto& r : rows) {
        grid.AddItem(r);
    }
    d.SetCalData(static_cast<std::int16_t>(page), grid);
}

// The rows of a grid from `firstRow` on (0: the heading row too), cells
// joined by "|".
inline std::vector<std::string> GridText(const CalGrid& grid, int firstRow = 0) {
    std::vector<std::string> out;
    for (int r = firstRow; r < grid.Rows(); ++r) {
        std::string row;
        for (int c = 0; c < grid.Cols(); ++c) {
            row += (c ? "|" : "") + grid.TextMatrix(r, c);
        }
        out.push_back(row);
    }
    return out;
}

// The grid rows of a page after GetCalData into a grid of `cols` columns (the
// model may change the count), heading row first, cells joined by "|".
inline std::vector<std::string> ShownPage(cifCaldata& d, int page, int cols) {
    MemoryGrid grid(cols);
    d.GetCalData(static_cast<std::int16_t>(page), grid);
    return GridText(grid);
}

}  // namespace testsupport
