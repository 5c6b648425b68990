// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/SerialSearch.h"

#include <algorithm>
#include <string>

#include "common/Text.h"
#include "store/CalStore.h"

namespace {

// Lower case of a Latin-1 character: A-Z and the accented capitals
// (0xC0-0xDE but the multiplication sign 0xD7).
unsigned char LowerLatin1(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<unsigned char>(c + 0x20);
    }
    return c;
}

bool Contains(std::string_view text, std::string_view part) {
    const auto same = [](char a, char b) {
        return LowerLatin1(static_cast<unsigned char>(a)) ==
               LowerLatin1(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

}  // namespace

bool MatchesSearch(const CalListEntry& entry, std::string_view typed) {
    const std::string_view part = TrimBlanksView(typed);
    return part.empty() || Contains(entry.SerialNumber, part) ||
           Contains(entry.CalibrationNumber, part) || Contains(entry.Comment, part);
}
