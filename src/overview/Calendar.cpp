// SPDX-License-Identifier: GPL-3.0-or-later

#include "overview/Calendar.h"

#include <cstdint>
#include <cstdio>

namespace {

// 64-bit FNV-1a: the same on every host and in every build.
std::uint64_t StableHash(const std::string& text) {
    // A UID is made from this value, so a change to either constant, or to the order of the xor
    // and the multiplication, would give every event a new UID, and calendars would add the events
    // a second time.
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : text) {
        // Without the cast, a byte above 0x7F would be sign-extended where char is signed, and the
        // hash would differ between hosts.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// `path` relative to `folder` when it lies inside it, else whole.
std::string RelativeTo(const std::string& folder, const std::string& path) {
    std::string root = folder;
    // Trailing slashes go, so "/data/cal/" and "/data/cal" give the same relative path; a lone "/"
    // is kept.
    while (root.size() > 1 && root.back() == '/') {
        root.pop_back();
    }
    // The slash required after the root keeps "/data/cal2/x" from counting as inside "/data/cal".
    if (!root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
        path[root.size()] == '/') {
        return path.substr(root.size() + 1);
    }
    return path;
}

std::string Compact(const std::string& isoDate) {
    std::string out;
    for (const char c : isoDate) {
        if (c != '-') {
            out.push_back(c);
        }
    }
    return out;
}

// The day after the date `daysLeft` days from `today`, as YYYYMMDD.
std::string DayAfter(const platform::CalendarDate& today, int daysLeft) {
    // Years are counted from March, so that a leap day is the last day of its year; the result is
    // 0 for 1970-01-01.
    const auto toDays = [](long long y, long long m, long long d) {
        y -= m <= 2 ? 1 : 0;
        const long long era = (y >= 0 ? y : y - 399) / 400;
        const long long yoe = y - era * 400;
        const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
    };
    // The 1 is the step to the following day; 719468 moves the count back to start at 0000-03-01,
    // which the steps below need. Today 2024-02-28 with 0 days left gives z = 739250, which comes
    // out as 20240229.
    const long long z = toDays(today.year, today.month, today.day) + daysLeft + 1 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February end the March-based year, so they belong to the next calendar year.
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
    return buf;
}

}  // namespace

std::string CalendarText(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case ';':
                out += "\\;";
                break;
            case ',':
                out += "\\,";
                break;
            case '\n':
                out += "\\n";
                break;
            // Dropped, so that a CR LF pair becomes a single escaped line break.
            case '\r':
                break;
            default:
                // Other control characters are not allowed in a TEXT value.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    out.push_back(' ');
                } else {
                    out.push_back(c);
                }
                break;
        }
    }
    return out;
}

std::string FoldCalendarLine(const std::string& line) {
    std::string out;
    size_t start = 0;
    size_t room = 75;  // the first line; continuations give one to the blank
    // A line of exactly 75 octets stays whole; 160 ASCII characters become pieces of 75, 74 and
    // 11.
    while (line.size() - start > room) {
        size_t cut = start + room;
        // Back to the start of a UTF-8 character.
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        out.append(line, start, cut - start);
        out += "\r\n ";
        start = cut;
        room = 74;
    }
    out.append(line, start, std::string::npos);
    out += "\r\n";
    return out;
}

// Each event is built from its row alone. `options.today` must be the day the rows' daysLeft were
// counted from, because DTSTART comes from the date text but DTEND from that count.
std::string DueCalendar(const std::vector<DueRow>& rows, const std::vector<size_t>& order,
                        const CalendarOptions& options) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT000000Z", options.today.year,
                  options.today.month, options.today.day);
    std::string out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    out += FoldCalendarLine("PRODID:-//Norvale//Vantrel " + options.version + "//EN");
    out += "CALSCALE:GREGORIAN\r\n";
    for (const size_t i : order) {
        const DueRow& r = rows[i];
        // daysLeft is missing for a date such as 2024-02-30. The length test drops an empty date
        // text and one with a five-digit year, which would not compact to YYYYMMDD.
        if (!r.daysLeft || r.dueDate.size() != 10) {
            continue;  // no due date, or one the calendar does not have
        }
        const bool record = r.source == DueSource::StationRecord;
        // The leading words keep a station record and a calibration file with the same relative
        // path apart. They are part of the hashed key, so rewording them changes the UIDs.
        const std::string key =
            record ? "station record\n" + RelativeTo(options.stationDir, r.path)
                   : "calibration file\n" + RelativeTo(options.calibrationDir, r.path);
        char uid[64];
        std::snprintf(uid, sizeof uid, "%s-%016llx@vantrel", record ? "station" : "cal",
                      static_cast<unsigned long long>(StableHash(key)));
        std::string stations;
        for (const std::string& s : r.stations) {
            stations += (stations.empty() ? "" : ", ") + s;
        }
        std::string summary = "Calibration due: " + r.model + " " + r.serial;
        std::string description;
        if (record) {
            summary += " (station " + stations + ")";
            description = "Due date of the station record of " + stations + ".";
        } else {
            description = "Calibration date " + (r.calDate.empty() ? "none" : r.calDate) + ".";
            if (!stations.empty()) {
                description += "\nUsed at " + stations + ".";
            }
        }
        out += "BEGIN:VEVENT\r\n";
        out += FoldCalendarLine(std::string("UID:") + uid);
        out += std::string("DTSTAMP:") + stamp + "\r\n";
        out += "DTSTART;VALUE=DATE:" + Compact(r.dueDate) + "\r\n";
        // The end date of an all-day event is exclusive: a due date of 2024-05-01 gives DTSTART
        // 20240501 and DTEND 20240502.
        out += "DTEND;VALUE=DATE:" + DayAfter(options.today, *r.daysLeft) + "\r\n";
        // Escape first, then fold: the other way round, the line breaks put in by the folding
        // would be escaped as text, and the escapes would not be counted in the 75 octets.
        out += FoldCalendarLine("SUMMARY:" + CalendarText(summary));
        out += FoldCalendarLine("DESCRIPTION:" + CalendarText(description));
        // Transparent events do not mark the calendar's owner as busy.
        out += "TRANSP:TRANSPARENT\r\n";
        out += "END:VEVENT\r\n";
    }
    out += "END:VCALENDAR\r\n";
    return out;
}
