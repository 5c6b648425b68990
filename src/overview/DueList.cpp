// SPDX-License-Identifier: GPL-3.0-or-later

#include "overview/DueList.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "common/Dates.h"
#include "common/NumberFormat.h"
#include "common/Text.h"
#include "overview/ReportText.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/TextFile.h"
#include "station/StationFolders.h"
#include "station/StationRecord.h"
#include "store/CalStore.h"

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, int m, int d) {
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // at the end. For 1970-01-01 that gives era 4, yoe 369, doy 306 and doe 135080; 584388 +
    // 135080 - 719468 is 0.
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Must hold before DaysFromCivil is used, since that would count 30 February as a day in March
// without complaint. The month is checked first, so GetDaysInMonth is asked only about months 1 to
// 12.
bool IsDate(int year, int month, int day) {
    if (year < 1 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    return day <= GetDaysInMonth(static_cast<std::int16_t>(year), static_cast<std::int16_t>(month));
}

// What the overview needs of one station instrument record.
struct StationInstrument {
    std::string station;  // folder name, host encoding
    std::string model;    // 8-bit record texts
    std::string serial;
    // All three stay 0 for a record without a due date; DateText then gives an empty text and
    // DaysLeft gives nothing.
    int dueYear = 0;
    int dueMonth = 0;
    int dueDay = 0;
    std::string path;
};

// Whether the record's CAL DUE DATE line is there with an empty value. The
// record reader shows such a record as due 1 JAN 2000 (the editor's start
// value); the overview shows it without a due date.
bool HasEmptyDueLine(const std::string& path) {
    std::string bytes;
    // A file that cannot be read counts as not empty, so the caller keeps the date it already has.
    if (!platform::ReadFileBytes(path, bytes)) {
        return false;
    }
    platform::TextItemReader reader(std::move(bytes));
    bool empty = false;
    while (!reader.AtEnd()) {
        std::string label;
        std::string value;
        ParseRecordLine(reader.ReadTextLine(), label, value);
        if (label == "CAL DUE DATE") {
            // Assigned on every match, so when the label occurs more than once the last line
            // decides.
            empty = value.empty();
        }
    }
    return empty;
}

// Goes over the station folders twice: first for entries that are neither file nor folder, then
// for the records themselves. Problems go to `errors` or `unlisted` and do not stop the reading,
// so one bad record does not hide the others.
std::vector<StationInstrument> ReadStations(const std::string& stationDir,
                                            std::vector<std::string>& errors,
                                            std::vector<UnlistedFile>& unlisted) {
    std::vector<StationInstrument> out;
    // What the record listing passes over: anything in a station folder that
    // is neither a regular file nor a folder (a pipe, a device, a link that
    // leads nowhere).
    for (const std::string& station : ListStations(stationDir)) {
        const std::string folder = StationFolderPath(stationDir, station);
        for (const platform::DirEntry& e : platform::ListFolder(folder)) {
            // The index file is left out here whatever kind of entry it is.
            if (!e.isFile && !e.isFolder && e.name != kIndexFileName) {
                const std::string path = platform::JoinPath(folder, e.name);
                unlisted.push_back({path, platform::UnreadableReason(path)});
            }
        }
    }
    for (const StationRecordEntry& e : ListStationRecords(stationDir)) {
        // A record that was not loaded ends in one of three ways: with a reason from the platform
        // it is listed as passed over, without one but with a size other than 0 it is an error,
        // and an empty file is skipped silently.
        if (!e.loaded) {
            // An empty record holds nothing; one that has bytes could not be read.
            if (std::string why = platform::UnreadableReason(e.path); !why.empty()) {
                unlisted.push_back({e.path, std::move(why)});
            } else if (platform::FileSizeOf(e.path) != 0) {
                errors.push_back("The station record " + e.path + " could not be read.");
            }
            continue;
        }
        StationInstrument s;
        s.station = e.station;
        s.model = e.record.ModelNumber;
        s.serial = e.record.SerialNumber;
        s.path = e.path;
        // Only a date of 1 January 2000 makes the file worth reading a second time. A record that
        // really states that date has a value on its line and keeps it.
        const bool startValue = e.due.year == 2000 && e.due.month == 1 && e.due.day == 1;
        if (!(startValue && HasEmptyDueLine(e.path))) {
            s.dueYear = e.due.year;
            s.dueMonth = e.due.month;
            s.dueDay = e.due.day;
        }
        out.push_back(std::move(s));
    }
    return out;
}

// Builds the row that stands for a file nobody could read. It has no dates and no daysLeft, so its
// NotRead status is what DaysLeftOrder and ApplyWithin recognise it by. An empty `station` leaves
// the station list empty.
DueRow UnlistedRow(DueSource source, const std::string& model, const std::string& station,
                   const UnlistedFile& file) {
    DueRow row;
    row.source = source;
    row.model = model;
    row.status = DueStatus::NotRead;
    if (!station.empty()) {
        row.stations = {station};
    }
    row.path = file.Path;
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as
    // the name.
    const std::string name = file.Path.substr(file.Path.rfind('/') + 1);
    row.problem = NameToUtf8(name) + " was passed over: " + NameToUtf8(file.Reason);
    return row;
}

}  // namespace

const char* DueStatusText(DueStatus status) {
    switch (status) {
        case DueStatus::Overdue:
            return "Overdue";
        case DueStatus::DueSoon:
            return "Due soon";
        case DueStatus::Ok:
            return "OK";
        case DueStatus::NotRead:
            return "Not read";
        // Leaves the switch for the return below, which also serves a value outside the
        // enumeration. As there is no default label, a compiler can warn when a new status is not
        // handled.
        case DueStatus::NoDueDate:
            break;
    }
    return "No due date";
}

// Negative once the date has passed and 0 on the day itself: from 2024-02-28 to 2024-03-01 it is
// 2, as 2024 is a leap year. If either date does not exist the result is empty, which StatusOf
// turns into NoDueDate.
std::optional<int> DaysLeft(const platform::CalendarDate& today, int year, int month, int day) {
    if (!IsDate(year, month, day) || !IsDate(today.year, today.month, today.day)) {
        return std::nullopt;
    }
    return static_cast<int>(DaysFromCivil(year, month, day) -
                            DaysFromCivil(today.year, today.month, today.day));
}

DueStatus StatusOf(const std::optional<int>& daysLeft, int withinDays) {
    if (!daysLeft) {
        return DueStatus::NoDueDate;
    }
    if (*daysLeft < 0) {
        return DueStatus::Overdue;
    }
    // The limit is included: with withinDays 30, a date 30 days off is due soon and one 31 days
    // off is OK. Overdue has been settled above, so -1 never gets here.
    return *daysLeft <= withinDays ? DueStatus::DueSoon : DueStatus::Ok;
}

// Writes the numbers as they are, without asking whether the date exists. 2024-02-30 is therefore
// shown in a row although DaysLeft gives nothing for it and its status is NoDueDate.
std::string DateText(int year, int month, int day) {
    if (year == 0 && month == 0 && day == 0) {
        return {};
    }
    // Plain digits: this runs for every row of every listing.
    if (year >= 0 && year <= 9999 && month >= 0 && month <= 99 && day >= 0 && day <= 99) {
        // The dashes at positions 4 and 7 come from this template; only the digits around them are
        // overwritten. The range test above keeps each position to a single digit.
        std::string out = "0000-00-00";
        out[0] = static_cast<char>('0' + year / 1000);
        out[1] = static_cast<char>('0' + year / 100 % 10);
        out[2] = static_cast<char>('0' + year / 10 % 10);
        out[3] = static_cast<char>('0' + year % 10);
        out[5] = static_cast<char>('0' + month / 10);
        out[6] = static_cast<char>('0' + month % 10);
        out[8] = static_cast<char>('0' + day / 10);
        out[9] = static_cast<char>('0' + day % 10);
        return out;
    }
    char buf[40];
    // Reached only by numbers outside those ranges. Year 10000 gives eleven characters, which
    // DueCalendar takes as a sign to leave the row out. Three ints of any value fit the buffer.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

// Reads the stations first, because the calibration rows look up which stations use them, then
// goes through the model folders, and adds the station rows last. A missing data directory is
// reported in `errors` and the rest is still done. The rows are in reading order; sorting is left
// to the caller.
DueReport BuildDueReport(const DueOptions& options) {
    DueReport report;
    if (!platform::IsFolder(options.calibrationDir)) {
        report.errors.push_back("The calibration data directory " + options.calibrationDir +
                                " does not exist.");
    }

    std::vector<StationInstrument> instruments;
    std::vector<UnlistedFile> stationUnlisted;
    if (!options.stationDir.empty()) {
        if (platform::IsFolder(options.stationDir)) {
            instruments = ReadStations(options.stationDir, report.errors, stationUnlisted);
        } else {
            report.errors.push_back("The station data directory " + options.stationDir +
                                    " does not exist.");
        }
    }
    // Stations by model (upper case) and serial number as the records give them.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> users;
    for (const StationInstrument& s : instruments) {
        // The key holds the record's own 8-bit texts, with only the model in upper case; only the
        // station name is converted to UTF-8, as it goes into the rows as it is.
        users[{ToUpperAscii(s.model), s.serial}].push_back(NameToUtf8(s.station));
    }

    report.rows.reserve(8192);
    // Every model folder (a name without a dot, as the model list takes it);
    // an empty one simply has no files.
    std::vector<platform::DirEntry> folders = platform::ListFolder(options.calibrationDir);
    folders.erase(std::remove_if(folders.begin(), folders.end(),
                                 [](const platform::DirEntry& m) {
                                     return !m.isFolder || m.name.find('.') != std::string::npos;
                                 }),
                  folders.end());
    for (size_t done = 0; done < folders.size(); ++done) {
        const platform::DirEntry& m = folders[done];
        // Asked before each folder with the number already finished, so it is never called with
        // done equal to the total. On cancelling, the report keeps the rows so far but has no
        // station record rows, and the station files passed over are not added to `unlisted`.
        if (options.progress && !options.progress(done, folders.size())) {
            report.cancelled = true;
            return report;
        }
        const std::string model = ToUpperAscii(m.name);
        const std::string modelText = NameToUtf8(model);
        report.modelFolders.push_back(modelText);
        // `report.unlisted` is shared by all model folders; the entries from this index on are the
        // ones this folder added. An index stays valid when the vector grows, where an iterator
        // might not.
        const size_t firstUnlisted = report.unlisted.size();
        for (CalListEntry& e :
             ListCalFiles(platform::JoinPath(options.calibrationDir, m.name), &report.unlisted)) {
            DueRow row;
            row.model = modelText;
            row.serial = Latin1ToUtf8(e.SerialNumber);
            row.calDate = DateText(e.CalYear, e.CalMonth, e.CalDay);
            row.dueDate = DateText(e.DueYear, e.DueMonth, e.DueDay);
            row.daysLeft = DaysLeft(options.today, e.DueYear, e.DueMonth, e.DueDay);
            row.status = StatusOf(row.daysLeft, options.withinDays);
            // Only the path is moved out of the entry; its serial number is still needed for the
            // lookup below.
            row.path = std::move(e.Path);
            if (!users.empty()) {
                // Looks up with the unconverted `model` and serial number, as the map was filled.
                // Using the UTF-8 texts of the row would miss entries with characters beyond
                // ASCII.
                if (const auto found = users.find({model, e.SerialNumber}); found != users.end()) {
                    row.stations = found->second;
                }
            }
            report.rows.push_back(std::move(row));
        }
        if (options.unlistedRows) {
            for (size_t i = firstUnlisted; i < report.unlisted.size(); ++i) {
                report.rows.push_back(
                    UnlistedRow(DueSource::CalibrationFile, modelText, {}, report.unlisted[i]));
            }
        }
    }

    // Without this option the station records still supply the station names of the calibration
    // rows; they just get no rows of their own.
    if (options.stationRecordRows) {
        for (const StationInstrument& s : instruments) {
            DueRow row;
            row.source = DueSource::StationRecord;
            row.model = Latin1ToUtf8(s.model);
            row.serial = Latin1ToUtf8(s.serial);
            row.dueDate = DateText(s.dueYear, s.dueMonth, s.dueDay);
            row.daysLeft = DaysLeft(options.today, s.dueYear, s.dueMonth, s.dueDay);
            row.status = StatusOf(row.daysLeft, options.withinDays);
            row.stations = {NameToUtf8(s.station)};
            row.path = s.path;
            report.rows.push_back(std::move(row));
        }
        if (options.unlistedRows) {
            for (const UnlistedFile& u : stationUnlisted) {
                // The station is the folder the record lies in.
                const std::string folder = u.Path.substr(0, u.Path.rfind('/'));
                // For "/st/LAB1/rec" the folder is "/st/LAB1" and the station "LAB1".
                const std::string station = folder.substr(folder.rfind('/') + 1);
                report.rows.push_back(
                    UnlistedRow(DueSource::StationRecord, {}, NameToUtf8(station), u));
            }
        }
    }
    // Done whether or not rows were asked for, so `unlisted` is complete either way. It comes
    // after the folder loop, so station files do not fall into a model folder's range there.
    report.unlisted.insert(report.unlisted.end(), stationUnlisted.begin(), stationUnlisted.end());
    return report;
}

// Grades the rows again for a new limit without reading any file. The day counts stay those of the
// date the report was built for.
void ApplyWithin(std::vector<DueRow>& rows, int withinDays) {
    for (DueRow& row : rows) {
        // An unread file has no daysLeft, so StatusOf would turn it into NoDueDate and the failure
        // would no longer show.
        if (row.status != DueStatus::NotRead) {
            row.status = StatusOf(row.daysLeft, withinDays);
        }
    }
}

std::vector<size_t> DaysLeftOrder(const std::vector<DueRow>& rows) {
    // Sort small keys (days, then the row's place, so ties keep their order).
    std::vector<std::pair<long long, size_t>> keys;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // Files that could not be read first (nothing is known of them), rows
        // without a due date last.
        const long long key = rows[i].status == DueStatus::NotRead ? -(1LL << 40)
                              : rows[i].daysLeft                   ? *rows[i].daysLeft
                                                                   : (1LL << 40);
        keys.emplace_back(key, i);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<size_t> order;
    order.reserve(keys.size());
    for (const auto& key : keys) {
        order.push_back(key.second);
    }
    return order;
}

// The order names each row exactly once, so each can be moved out once; `rows` holds emptied
// entries until the swap.
void SortByDaysLeft(std::vector<DueRow>& rows) {
    std::vector<DueRow> sorted;
    sorted.reserve(rows.size());
    for (const size_t i : DaysLeftOrder(rows)) {
        sorted.push_back(std::move(rows[i]));
    }
    rows.swap(sorted);
}

// False for NotRead and NoDueDate, so a caller that wants unread files noticed has to test for
// them separately.
bool NeedsAttention(const DueRow& row) {
    return row.status == DueStatus::Overdue || row.status == DueStatus::DueSoon;
}
