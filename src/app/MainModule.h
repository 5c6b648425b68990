#pragma once
// Month names and splitting a line into words.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// "JAN".."DEC" for 1..12, "" for any other number.
std::string GetMonthName(std::int16_t month);
// 1..12 for exactly "JAN".."DEC" (upper case), 0 otherwise.
std::int16_t GetMonthNumber(std::string_view month);

// Splits a line into blank-separated words (tabs, CR, LF, NUL, backspace,
// vertical tab and form feed count as blanks; runs count as one). Words go to
// words[0], words[1], ...; at most 30 words, and at most as many as the list
// has room for. Every entry except the last is cleared first. Returns the
// number of words stored.
int SplitWords(std::string_view line, std::vector<std::string>& words);

// The same, into a fresh list of up to 30 words.
std::vector<std::string> SplitWords(std::string_view line);
