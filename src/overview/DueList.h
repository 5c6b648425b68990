// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Which standards are overdue or due soon: one row per calibration file of
// every model folder (its dates, the days left until its due date and a
// status), with the stations whose instrument records name that model and
// serial number; optionally also one row per station record with the due date
// the record itself carries. Today comes from the platform clock's date, so
// tests fix it.
//
// The rows' texts are valid UTF-8, ready for a window, a table, CSV or JSON:
// the files' 8-bit texts are converted from Latin-1, folder names that are not
// valid UTF-8 show their odd bytes escaped (NameToUtf8).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "store/CalStore.h"

enum class DueStatus { Overdue, DueSoon, Ok, NoDueDate, NotRead };

// "Overdue", "Due soon", "OK", "No due date", "Not read".
const char* DueStatusText(DueStatus status);

// Whole days from `today` to the given date: negative when it has passed, 0
// on the day itself. Nothing when the parts make no date (a month outside 1 to
// 12, a day the month does not have, a year before 1).
std::optional<int> DaysLeft(const platform::CalendarDate& today, int year, int month, int day);

// Overdue below 0 days, due soon from 0 to `withinDays`, OK beyond, and no due
// date when there is no number of days.
DueStatus StatusOf(const std::optional<int>& daysLeft, int withinDays);

// "2006-01-12"; empty text for a date left at zero (year, month and day 0).
std::string DateText(int year, int month, int day);

enum class DueSource { CalibrationFile, StationRecord };

struct DueRow {
    DueSource source = DueSource::CalibrationFile;
    std::string model;
    std::string serial;
    std::string calDate;  // empty for a station record
    std::string dueDate;
    std::optional<int> daysLeft;
    DueStatus status = DueStatus::NoDueDate;
    // A calibration file: the stations whose records name it, in listing
    // order. A station record: its own station.
    std::vector<std::string> stations;
    std::string path;  // the file, in the host's encoding
    // What is wrong with the row beyond its dates: why the file could not be
    // read ("SN00001 was passed over: no read permission").
    std::string problem;
};

struct DueOptions {
    std::string calibrationDir;
    std::string stationDir;  // empty: no station data is read
    platform::CalendarDate today;
    int withinDays = 30;
    bool stationRecordRows = false;  // add one row per station record
    // Add a row (status "Not read", the reason as its problem) for every file
    // the listing passed over.
    bool unlistedRows = false;
    // Called before each model folder is read, with the number of folders
    // read so far and of all; false stops the reading (the report is then
    // marked cancelled). It may be called from another thread than the one
    // that made the options.
    std::function<bool(size_t done, size_t total)> progress;
};

struct DueReport {
    std::vector<DueRow> rows;
    // One line per folder or file that could not be read; the rows hold what
    // could.
    std::vector<std::string> errors;
    // The files named like calibration files, and the entries of station
    // folders, that could not be read, with the reason: calibration files in
    // listing order, then station records.
    std::vector<UnlistedFile> unlisted;
    // The model folders' names as the rows give models (upper case, UTF-8),
    // in listing order, those without files too.
    std::vector<std::string> modelFolders;
    bool cancelled = false;  // the progress function stopped the reading
};

// The rows in listing order (models, then files; station records after them).
DueReport BuildDueReport(const DueOptions& options);

// Sets every row's status again for another "due within" number of days
// (rows of files that could not be read keep theirs).
void ApplyWithin(std::vector<DueRow>& rows, int withinDays);

// Files that could not be read first, then fewest days left, rows without a
// due date last; ties keep their order.
void SortByDaysLeft(std::vector<DueRow>& rows);
// The same order as indexes into `rows`, leaving the rows where they are.
std::vector<size_t> DaysLeftOrder(const std::vector<DueRow>& rows);

// Overdue or due soon.
bool NeedsAttention(const DueRow& row);
