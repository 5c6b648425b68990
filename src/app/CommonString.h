#pragma once
// Texts from the system, the timed wait and date checks.

#include <cstdint>
#include <string>
#include <string_view>

// Cuts the text at its first NUL and removes trailing blanks.
std::string TrimAtNull(std::string_view text);

// Removes blanks at both ends.
std::string TrimBlanks(std::string_view text);

// ASCII letters in upper case; other characters as they are.
std::string ToUpperAscii(std::string_view text);

// Busy-waits on the clock (no window events are handled); waits at most 500 s.
// False at once for a negative time.
bool WaitSeconds(double seconds);

bool IsLeapYear(int year);
bool IsValidDate(std::int16_t year, std::int16_t month, std::int16_t day);
// 28..31, or -1 for a month outside 1..12.
int GetDaysInMonth(std::int16_t year, std::int16_t month);
