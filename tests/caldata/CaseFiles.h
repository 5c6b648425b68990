// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The file-format cases of tests/caldata/cases/: one folder per case, named
// "<model>-<what it shows>", holding
//   input     a calibration file as it may be found on disk (CR LF lines),
//   expected  the file a save writes after loading `input`,
//   shown     what the windows show after loading `input`: the header fields
//             and every page as the grid gets it (see Shown below),
//   about     what the case shows and why it matters.
// A new case is a new folder. The same inputs seed the fuzz targets
// (fuzz/CMakeLists.txt). With VANTREL_UPDATE_CASES=1 the case test writes
// `expected` and `shown` from what the program does instead of comparing:
// read the difference before committing it.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "caldata/Models.h"
#include "caldata/cifCaldata.h"
#include "support/GridRows.h"

namespace casefiles {

// tests/caldata/cases
inline std::string Folder() {
    std::string here = __FILE__;
    here.erase(here.find_last_of('/') + 1);
    return here + "cases";
}

// The case folders' names, sorted.
inline std::vector<std::string> Names() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The model a case is a file of: its name up to the first "-".
inline std::string ModelOf(const std::string& name) {
    return name.substr(0, name.find('-'));
}

// The columns of the grid the model's editor hands to the data object.
inline int GridColumns(const std::string& model) {
    const caldata::ModelInfo* info = caldata::FindModel(model);
    return info != nullptr && caldata::IsSingleTable(*info) ? 2 : 5;
}

// The columns the model lays a page out in (the grid's count before).
inline int PageColumns(cifCaldata& d, int page, int gridColumns) {
    MemoryGrid grid(gridColumns);
    d.GetCalData(static_cast<std::int16_t>(page), grid);
    return grid.Cols();
}

inline std::string DateText(std::int16_t year, const std::string& month, std::int16_t day) {
    return std::to_string(year) + " " + month + " " + std::to_string(day);
}

// What the windows show of the data, one item a line (LF):
//   model=..., serial=..., calibration number=..., comment=...,
//   calibrated=<year> <month> <day>, due=<year> <month> <day>,
// then for each page "page <n> serial=<its serial>" and its grid rows,
// heading row first, cells joined by "|", in a grid of `gridColumns` columns
// as the editor hands it over (the single-table editor's has two, the tabbed
// editor's five; the model may change the count).
inline std::string Shown(cifCaldata& d, int gridColumns) {
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\n"; };
    line("model=" + d.ModelNumber());
    line("serial=" + d.SerialNumber());
    line("calibration number=" + d.CalibrationNumber());
    line("comment=" + d.Comment());
    std::int16_t year = 0;
    std::int16_t day = 0;
    std::string month;
    d.GetCalDate(year, month, day);
    line("calibrated=" + DateText(year, month, day));
    d.GetDueDate(year, month, day);
    line("due=" + DateText(year, month, day));
    const int pages = d.GetCalPageCount();
    for (int p = 0; p < pages; ++p) {
        const auto page = static_cast<std::int16_t>(p);
        line("page " + std::to_string(p) + " serial=" + d.GetCalPageSerial(page));
        for (const std::string& row : testsupport::ShownPage(d, p, gridColumns)) {
            line(row);
        }
    }
    return out;
}

}  // namespace casefiles
