// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Small text helpers shared by every part of the program: trimming, letter
// case and splitting a line into words. Pure functions of their arguments.

#include <string>
#include <string_view>
#include <vector>

// Cuts the text at its first NUL and removes trailing blanks.
std::string TrimAtNull(std::string_view text);

// Removes blanks at both ends.
std::string TrimBlanks(std::string_view text);
// The same without copying: a view into `text`.
std::string_view TrimBlanksView(std::string_view text);

// ASCII letters in upper case; other characters as they are.
std::string ToUpperAscii(std::string_view text);

// Whether two texts are equal when ASCII letters are compared ignoring case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Splits a line into blank-separated words (tabs, CR, LF, NUL, backspace,
// vertical tab and form feed count as blanks; runs count as one). Words go to
// words[0], words[1], ...; at most 30 words, and at most as many as the list
// has room for. Every entry except the last is cleared first. Returns the
// number of words stored.
int SplitWords(std::string_view line, std::vector<std::string>& words);

// The same, into a fresh list of up to 30 words.
std::vector<std::string> SplitWords(std::string_view line);
