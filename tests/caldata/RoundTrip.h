// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The round-trip promise of every calibration file reader, as one check that
// the tests and the fuzz targets share: a file loaded, saved and loaded again
// shows the same header and cells (an uncertainty may come back in the other
// unit, ppm or %, with the same value: the documented conversion), and from
// then on load and save are a fixed point (same cells, same bytes).

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "caldata/CalDataBase.h"
#include "caldata/CalGrid.h"
#include "caldata/Models.h"
#include "caldata/cifCaldata.h"
#include "common/NumberFormat.h"
#include "common/Text.h"

namespace roundtrip {

struct Snapshot {
    std::vector<std::string> header;
    std::vector<std::string> pageSerials;
    // pages[p][row][col] as GetCalData shows them, heading row included.
    std::vector<std::vector<std::vector<std::string>>> pages;
};

inline std::string DateText(std::int16_t y, const std::string& m, std::int16_t d) {
    return std::to_string(y) + "/" + m + "/" + std::to_string(d);
}

inline Snapshot Take(cifCaldata& d) {
    Snapshot s;
    std::int16_t y = 0;
    std::int16_t dd = 0;
    std::string m;
    d.GetCalDate(y, m, dd);
    const std::string cal = DateText(y, m, dd);
    d.GetDueDate(y, m, dd);
    // ModelNumber is left out: a file without its model line leaves it empty,
    // and every save writes the class's own model number.
    s.header = {d.SerialNumber(), d.CalibrationNumber(), d.Comment(), cal, DateText(y, m, dd)};
    const int pages = d.GetCalPageCount();
    for (int p = 0; p < pages; ++p) {
        s.pageSerials.push_back(d.GetCalPageSerial(static_cast<std::int16_t>(p)));
        MemoryGrid grid(5);
        d.GetCalData(static_cast<std::int16_t>(p), grid);
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < grid.Rows(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < grid.Cols(); ++c) {
                row.push_back(grid.TextMatrix(r, c));
            }
            rows.push_back(std::move(row));
        }
        s.pages.push_back(std::move(rows));
    }
    return s;
}

// The value of an uncertainty cell in percent; false for a cell without a
// number and unit.
inline bool PercentValue(const std::string& cell, double& percent) {
    const std::string t = TrimBlanks(cell);
    if (t.size() >= 2 && t.back() == '%') {
        percent = NumericValue(t.substr(0, t.size() - 1));
        return true;
    }
    if (t.size() >= 4 && ToUpperAscii(t.substr(t.size() - 3)) == "PPM") {
        percent = NumericValue(t.substr(0, t.size() - 3)) / 10000;
        return true;
    }
    return false;
}

inline bool SameUncertainty(const std::string& a, const std::string& b) {
    double pa = 0;
    double pb = 0;
    if (!PercentValue(a, pa) || !PercentValue(b, pb)) {
        return false;
    }
    return std::fabs(pa - pb) <= 1e-12 + 1e-12 * std::fabs(pa);
}

inline std::string Where(int page, size_t row, size_t col) {
    return "page " + std::to_string(page) + " grid row " + std::to_string(row) + " column " +
           std::to_string(col);
}

// "" when `b` shows what `a` shows; with `conversions`, an uncertainty cell
// may hold the same value in the other unit.
inline std::string Compare(const Snapshot& a, const Snapshot& b, const caldata::ModelInfo* model,
                           bool conversions) {
    if (a.header != b.header) {
        for (size_t i = 0; i < a.header.size(); ++i) {
            if (a.header[i] != b.header[i]) {
                return "header field " + std::to_string(i) + ": \"" + a.header[i] + "\" became \"" +
                       b.header[i] + "\"";
            }
        }
    }
    if (a.pageSerials != b.pageSerials) {
        return "page serials or page count changed";
    }
    for (size_t p = 0; p < a.pages.size(); ++p) {
        if (a.pages[p].size() != b.pages[p].size()) {
            return "page " + std::to_string(p) + ": " + std::to_string(a.pages[p].size()) +
                   " grid rows became " + std::to_string(b.pages[p].size());
        }
        for (size_t r = 0; r < a.pages[p].size(); ++r) {
            const auto& ra = a.pages[p][r];
            const auto& rb = b.pages[p][r];
            if (ra.size() != rb.size()) {
                return Where(static_cast<int>(p), r, 0) + ": column count changed";
            }
            for (size_t c = 0; c < ra.size(); ++c) {
                if (ra[c] == rb[c]) {
                    continue;
                }
                const bool unitCell =
                    model != nullptr && r > 0 &&
                    caldata::HasUnitChooser(*model, static_cast<int>(p), static_cast<int>(c));
                if (conversions && unitCell && SameUncertainty(ra[c], rb[c])) {
                    continue;
                }
                return Where(static_cast<int>(p), r, c) + ": \"" + ra[c] + "\" became \"" + rb[c] +
                       "\"";
            }
        }
    }
    return "";
}

struct Options {
    // Load the model's template first, as the tabbed editor does.
    bool overTemplate = false;
};

// "" when the promise holds for `bytes` read as a file of `modelNumber`;
// otherwise what broke it. Each file is read from its bytes and saved as the
// bytes a save writes (`FileContents`), so nothing touches the disk.
inline std::string Check(const std::string& modelNumber, const std::string& bytes,
                         Options options = {}) {
    const caldata::ModelInfo* model = caldata::FindModel(modelNumber);
    auto fresh = [&]() {
        std::unique_ptr<cifCaldata> d = CreateCalData(modelNumber);
        if (d && options.overTemplate) {
            // A missing template leaves the object empty, which is checked too.
            static_cast<void>(d->SetInitialDefaultData());
        }
        return d;
    };
    std::unique_ptr<cifCaldata> d1 = fresh();
    if (!d1) {
        return "no data class for " + modelNumber;
    }
    d1->LoadCalibrationDataFromBytes(bytes);
    const Snapshot l1 = Take(*d1);
    std::string saved[4];
    Snapshot shown[4];
    shown[1] = l1;
    cifCaldata* current = d1.get();
    std::unique_ptr<cifCaldata> later[4];
    for (int i = 1; i <= 3; ++i) {
        saved[i] = static_cast<const CalDataBase&>(*current).FileContents();
        if (i == 3) {
            break;
        }
        later[i + 1] = fresh();
        later[i + 1]->LoadCalibrationDataFromBytes(saved[i]);
        current = later[i + 1].get();
        shown[i + 1] = Take(*current);
    }
    if (std::string diff = Compare(shown[1], shown[2], model, true); !diff.empty()) {
        return "first reload: " + diff;
    }
    if (std::string diff = Compare(shown[2], shown[3], model, false); !diff.empty()) {
        return "second reload: " + diff;
    }
    if (saved[2] != saved[3]) {
        return "the save after a reload wrote other bytes";
    }
    if (Compare(shown[1], shown[2], model, false).empty() && saved[1] != saved[2]) {
        return "the same cells were saved as other bytes after a reload";
    }
    return "";
}

}  // namespace roundtrip
