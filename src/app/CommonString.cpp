/*
 * Trims and upper-cases text, waits on the platform clock and checks calendar dates. The text
 * functions take views and return new strings, so the caller's text is not changed. IsValidDate
 * relies on GetDaysInMonth, which asks IsLeapYear about February alone.
 */
#include "app/CommonString.h"

#include "platform/Clock.h"

// The cut at the NUL comes first, so blanks in front of it count as trailing ones. Leading blanks
// stay.
std::string TrimAtNull(std::string_view text) {
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
        text = text.substr(0, nul);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

bool WaitSeconds(double seconds) {
    // The cap also means that a wait crosses midnight at most once, which is all the code below
    // handles.
    if (seconds > 500) {
        seconds = 500;
    }
    if (seconds < 0) {
        return false;
    }
    platform::Clock& clock = platform::CurrentClock();
    const double start = clock.SecondsSinceMidnight();
    double end = start + seconds;
    if (end >= 86400) {
        // Wait for the clock to wrap at midnight first. A reading equal to the
        // start is not a wrap: the clock has simply not moved on yet, and taking
        // it for one would end the wait at once.
        while (clock.SecondsSinceMidnight() >= start) {
        }
        // A start of 86390 and 20 seconds give an end of 86410, which becomes 10 on the new day.
        end -= 86400;
    }
    while (clock.SecondsSinceMidnight() < end) {
    }
    return true;
}

bool IsLeapYear(int year) {
    // 2000 is a leap year by the first test; 1900 fails both.
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

bool IsValidDate(std::int16_t year, std::int16_t month, std::int16_t day) {
    if (month < 1 || month > 12 || day < 1) {
        return false;
    }
    return day <= GetDaysInMonth(year, month);
}

int GetDaysInMonth(std::int16_t year, std::int16_t month) {
    switch (month) {
        case 2:
            return IsLeapYear(year) ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;
        default:
            return -1;
    }
}
