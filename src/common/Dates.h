// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Month names, calendar checks and the date form of the calibration file
// headers. Pure functions of their arguments.

#include <cstdint>
#include <string>
#include <string_view>

// "JAN".."DEC" for 1..12, "" for any other number.
std::string GetMonthName(std::int16_t month);
// 1..12 for exactly "JAN".."DEC" (upper case), 0 otherwise.
std::int16_t GetMonthNumber(std::string_view month);

bool IsLeapYear(int year);
bool IsValidDate(std::int16_t year, std::int16_t month, std::int16_t day);
// 28..31, or -1 for a month outside 1..12.
int GetDaysInMonth(std::int16_t year, std::int16_t month);

// The number some characters of a date spell, as a 16-bit date part: their
// leading decimal number (0 when there is none), rounded to a whole number
// (halves to the even neighbour) and held within the 16-bit range.
std::int16_t DatePart(std::string_view text);

struct DateParts {
    std::int16_t year = 0;
    std::int16_t month = 0;  // 1..12 for a real month; anything else as read
    std::int16_t day = 0;
};

// A header date value "20050112": the year from its first four characters,
// the month from characters 5 and 6, the day from its last two; each read by
// DatePart, the year held within -999 to 9999 (what four characters can
// write back). Shorter values are read by the same positions ("00000" gives
// 0, 0, 0). The store's listing and the data models both read dates with
// this, so a hand-edited value lists as it opens.
DateParts DecodeHeaderDate(std::string_view value);
