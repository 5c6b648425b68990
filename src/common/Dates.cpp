// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/Dates.h"

#include <algorithm>
#include <array>

#include "common/NumberFormat.h"

namespace {

constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Characters [first, first + count) of a text, as far as it has them.
std::string_view Mid(std::string_view text, size_t first, size_t count) {
    return first >= text.size() ? std::string_view() : text.substr(first, count);
}

std::string_view Right(std::string_view text, size_t count) {
    return count >= text.size() ? text : text.substr(text.size() - count);
}

}  // namespace

std::string GetMonthName(std::int16_t month) {
    if (month < 1 || month > 12) {
        return "";
    }
    return kMonths[static_cast<size_t>(month - 1)];
}

std::int16_t GetMonthNumber(std::string_view month) {
    for (size_t i = 0; i < kMonths.size(); ++i) {
        if (month == kMonths[i]) {
            return static_cast<std::int16_t>(i + 1);
        }
    }
    return 0;
}

bool IsLeapYear(int year) {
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

std::int16_t DatePart(std::string_view text) {
    // The usual part is two or four plain digits, whose value is the number
    // they spell.
    if (!text.empty() && text.size() <= 4 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int value = 0;
        for (char c : text) {
            value = value * 10 + (c - '0');
        }
        return static_cast<std::int16_t>(value);
    }
    return RoundToInt16(NumericValue(text));
}

DateParts DecodeHeaderDate(std::string_view value) {
    DateParts d;
    d.year = DatePart(Mid(value, 0, 4));
    // Four characters spell at most 9999 as digits; a year beyond that
    // ("9E99") could not be written back in the date form.
    d.year = std::clamp<std::int16_t>(d.year, -999, 9999);
    d.month = DatePart(Mid(value, 4, 2));
    d.day = DatePart(Right(value, 2));
    return d;
}
