// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The due dates as an iCalendar file (RFC 5545) for a lab's shared calendar:
// one all-day event per calibration file or station record that has a due
// date. Every event's UID comes from what it stands for (the file's place in
// its data folder), so a calendar that imports the file again updates its
// events instead of doubling them.

#include <string>
#include <vector>

#include "overview/DueList.h"
#include "platform/Clock.h"

struct CalendarOptions {
    // The data folders the rows' paths lie in; a path is named relative to
    // its folder in the UID, so the same data mounted elsewhere keeps its UIDs.
    std::string calibrationDir;
    std::string stationDir;
    // The date the file is made (DTSTAMP, at midnight UTC).
    platform::CalendarDate today;
    std::string version;  // "A.02.61", in PRODID
};

// A VCALENDAR with one VEVENT per row of `order` (indexes into `rows`) that
// has a due date, in that order; lines end with CR LF and are folded at 75
// octets. The rows' texts are UTF-8.
std::string DueCalendar(const std::vector<DueRow>& rows, const std::vector<size_t>& order,
                        const CalendarOptions& options);

// A TEXT value escaped (backslash, semicolon, comma, line break).
std::string CalendarText(const std::string& utf8);

// One content line folded: at most 75 octets a line, never inside a UTF-8
// character, each continuation starting with a blank; CR LF after each.
std::string FoldCalendarLine(const std::string& line);
