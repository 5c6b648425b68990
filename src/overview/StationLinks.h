// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What ties the station records to the calibration files, over the rows of
// one due report (calibration files, station records and the files that
// could not be read):
//
// - the cross-file checks: a record whose due date differs from that of the
//   calibration file it names, a record naming a serial number that has no
//   calibration file, the same instrument (model and serial number) at two
//   stations, a record whose model has no model folder;
// - which stations a standard affects: the records that name it, and the
//   in-date spares of the same model that no station uses.
//
// Models are compared ignoring letter case, serial numbers exactly.

#include <string>
#include <vector>

#include "overview/DueList.h"

struct StationFinding {
    size_t record = 0;  // the station record's row
    // What is wrong, UTF-8, without the record's path: "due date 2024-06-01
    // differs from 2024-06-15 in its calibration file SN12345".
    std::string text;
};

// The findings in row order (each record's findings in the order above).
// `modelFolders` are the model folders' names as the rows give models.
std::vector<StationFinding> CheckStationLinks(const std::vector<DueRow>& rows,
                                              const std::vector<std::string>& modelFolders);

// Puts every finding into its record's row problem (several joined by "; ").
void MarkFindings(std::vector<DueRow>& rows, const std::vector<StationFinding>& findings);

struct StandardImpact {
    std::string model;   // of the standard, as its row gives it
    std::string serial;  // empty: the row names no standard
    // The station records naming it, in row order.
    std::vector<size_t> records;
    // Calibration files of the same model that no station uses and that are
    // due beyond the "due within" days, most days left first.
    std::vector<size_t> spares;
};

// The impact of the standard a row names: a calibration file's own, or the
// one a station record names. Rows of files that could not be read name none.
StandardImpact ImpactOf(const std::vector<DueRow>& rows, size_t row, int withinDays);
