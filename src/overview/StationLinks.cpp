// SPDX-License-Identifier: GPL-3.0-or-later

#include "overview/StationLinks.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "common/Text.h"

namespace {

using Key = std::pair<std::string, std::string>;  // model upper case, serial

// Ties station records to calibration files through a key of upper-case model and exact serial
// number. CheckStationLinks indexes all rows in a first pass and compares each record with those
// indexes in a second, since a record may refer to rows anywhere in the list. Its findings hold
// row positions, so the rows must keep their order until MarkFindings has written the texts into
// them. ImpactOf uses the same key on its own to list the records that name a standard and the
// spares that could replace it.
Key KeyOf(const DueRow& row) {
    return {ToUpperAscii(row.model), row.serial};
}

bool IsFile(const DueRow& row) {
    return row.source == DueSource::CalibrationFile && row.status != DueStatus::NotRead;
}

bool IsRecord(const DueRow& row) {
    return row.source == DueSource::StationRecord && row.status != DueStatus::NotRead;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string NameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

std::vector<StationFinding> CheckStationLinks(const std::vector<DueRow>& rows,
                                              const std::vector<std::string>& modelFolders) {
    std::set<std::string> folders;
    for (const std::string& m : modelFolders) {
        folders.insert(ToUpperAscii(m));
    }
    std::map<Key, size_t> files;  // the first calibration file of each
    // Files that could not be read, by model and file name.
    std::set<std::pair<std::string, std::string>> unread;
    std::map<Key, std::vector<std::string>> stations;  // where each instrument is
    for (size_t i = 0; i < rows.size(); ++i) {
        const DueRow& r = rows[i];
        if (IsFile(r)) {
            // emplace keeps the first entry, so when two files share model and serial number,
            // records are compared with the earlier row.
            files.emplace(KeyOf(r), i);
        } else if (r.source == DueSource::CalibrationFile) {
            // Kept by file name because the second pass looks them up by a name built from the
            // record's serial number.
            unread.insert({ToUpperAscii(r.model), NameOf(r.path)});
        } else if (IsRecord(r) && !r.stations.empty()) {
            std::vector<std::string>& at = stations[KeyOf(r)];
            // A station is entered once however many of its records name the instrument, so
            // repeats within one station are not taken for a second place.
            if (std::find(at.begin(), at.end(), r.stations.front()) == at.end()) {
                at.push_back(r.stations.front());
            }
        }
    }

    std::vector<StationFinding> out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const DueRow& r = rows[i];
        if (!IsRecord(r) || TrimBlanks(r.model).empty()) {
            continue;  // an unused record names nothing
        }
        const Key key = KeyOf(r);
        if (folders.count(key.first) == 0) {
            out.push_back({i, "no model folder " + key.first + " in the calibration data"});
            // Without a folder the file and station checks are skipped; the record gets this one
            // finding.
            continue;
        }
        if (const auto file = files.find(key); file != files.end()) {
            const DueRow& f = rows[file->second];
            // Compared as texts, so two missing dates agree, while a date on one side only is
            // reported with "(none)" for the other.
            if (f.dueDate != r.dueDate) {
                out.push_back({i, "due date " + (r.dueDate.empty() ? "(none)" : r.dueDate) +
                                      " differs from " +
                                      (f.dueDate.empty() ? "(none)" : f.dueDate) +
                                      " in its calibration file " + NameOf(f.path)});
            }
        } else if (!r.serial.empty()) {
            // The file that would hold it: "SN" and the serial's last five.
            const std::string name =
                "SN" + (r.serial.size() > 5 ? r.serial.substr(r.serial.size() - 5) : r.serial);
            // Serial 1234567 gives SN34567. If that file was listed but unreadable, the finding
            // says so instead of claiming that no file has the serial number.
            out.push_back({i, unread.count({key.first, name}) != 0
                                  ? "its calibration file " + name + " could not be read"
                                  : "no calibration file of " + key.first +
                                        " has the serial number " + r.serial});
        }
        // For a record without a station this may add an empty list, which the size test below
        // passes over.
        const std::vector<std::string>& at = stations[key];
        if (at.size() > 1 && !r.stations.empty()) {
            // Each record involved gets its own finding: with stations A, B and C, the one at B
            // reads "is also at A, C".
            std::string others;
            for (const std::string& s : at) {
                if (s != r.stations.front()) {
                    others += (others.empty() ? "" : ", ") + s;
                }
            }
            out.push_back({i, key.first + " " + r.serial + " is also at " + others});
        }
    }
    return out;
}

// Appends to whatever problem the row already has, so marking the same findings twice repeats
// them.
void MarkFindings(std::vector<DueRow>& rows, const std::vector<StationFinding>& findings) {
    for (const StationFinding& f : findings) {
        std::string& problem = rows[f.record].problem;
        problem += (problem.empty() ? "" : "; ") + f.text;
    }
}

StandardImpact ImpactOf(const std::vector<DueRow>& rows, size_t row, int withinDays) {
    StandardImpact impact;
    if (row >= rows.size() || rows[row].status == DueStatus::NotRead) {
        return impact;
    }
    const Key key = KeyOf(rows[row]);
    impact.model = rows[row].model;
    impact.serial = rows[row].serial;
    // Stops here because records with an empty serial number would otherwise match one another as
    // if they named the same standard.
    if (impact.serial.empty()) {
        return impact;
    }
    // Instruments some station uses, of this model.
    std::set<std::string> used;
    for (size_t i = 0; i < rows.size(); ++i) {
        const DueRow& r = rows[i];
        if (!IsRecord(r)) {
            continue;
        }
        const Key k = KeyOf(r);
        // When the given row is itself a station record, it appears in this list too.
        if (k == key) {
            impact.records.push_back(i);
        }
        if (k.first == key.first) {
            used.insert(k.second);
        }
    }
    // A second loop, since a file counts as a spare only once all records have been seen. With
    // withinDays at 30, a file with 30 days left is not a spare and one with 31 is.
    for (size_t i = 0; i < rows.size(); ++i) {
        const DueRow& r = rows[i];
        if (IsFile(r) && ToUpperAscii(r.model) == key.first && r.serial != key.second &&
            used.count(r.serial) == 0 && r.daysLeft && *r.daysLeft > withinDays) {
            impact.spares.push_back(i);
        }
    }
    // Dereferencing daysLeft holds here because the filter above admits only rows that have it.
    // Equal days keep row order.
    std::stable_sort(impact.spares.begin(), impact.spares.end(),
                     [&](size_t a, size_t b) { return *rows[a].daysLeft > *rows[b].daysLeft; });
    return impact;
}
