// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/FieldRules.h"

#include <algorithm>
#include <cstdio>

#include "common/Dates.h"
#include "platform/Path.h"

namespace store {
namespace {

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray
// continuation byte, which is taken as one character).
size_t SequenceLength(unsigned char lead) {
    // The tests run from the highest lead byte down, so a lower bound is enough for each: 0xE2
    // fails the first, passes the second and gives 3.
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

// Walks the text one whole UTF-8 sequence at a time and returns the bytes of the first character
// above U+00FF, or "" when there is none. In "a", C3 A9, E2 82 AC it steps over one byte, then
// two, and returns the last three.
std::string FirstCharOutsideLatin1(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // A text that ends inside a sequence gives only the bytes left. A final lone C3 therefore
        // has length 1, fails the two-byte test below and is returned as it stands.
        const size_t len = std::min(SequenceLength(lead), utf8.size() - i);
        // U+0000..U+00FF take one byte or a two-byte sequence led by C2 or C3.
        const bool latin1 = lead < 0x80 || (len == 2 && (lead == 0xC2 || lead == 0xC3));
        if (!latin1) {
            return std::string(utf8.substr(i, len));
        }
        i += len;
    }
    return "";
}

// `files` must be a plural noun, since the message goes on with "they hold". An empty result means
// the field may be stored.
std::string Latin1Refusal(std::string_view field, std::string_view utf8, std::string_view files) {
    const std::string ch = FirstCharOutsideLatin1(utf8);
    if (ch.empty()) {
        return "";
    }
    return "The " + std::string(field) + " holds the character " + Quoted(ch) + ", which " +
           std::string(files) + " cannot store: they hold Latin-1 text only. Please replace it.";
}

std::string ControlCharacterRefusal(std::string_view field, std::string_view text,
                                    std::string_view file) {
    const bool holdsOne = std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for codes below
        // 0x20 without this cast.
        const auto code = static_cast<unsigned char>(c);
        return code < 0x20 || code == 0x7f;
    });
    if (!holdsOne) {
        return "";
    }
    return "The " + std::string(field) +
           " holds a line break or another control character, which a line of a " +
           std::string(file) + " cannot hold. Please remove it.";
}

std::string SerialFileNameRefusal(std::string_view serial) {
    // The same five bytes CalFileName takes, so a dot further forward does no harm: "1.23456"
    // leaves "23456", while "AB12.45" leaves "12.45" and is refused.
    const std::string_view tail = serial.size() > 5 ? serial.substr(serial.size() - 5) : serial;
    const std::string start = "This serial number cannot be used: " + Quoted(serial) + " ends in " +
                              Quoted(tail) + ", the name of its calibration file";
    if (tail.find('.') != std::string_view::npos) {
        return start +
               ", and a dot there would give the file an extension, so it would never "
               "be listed.";
    }
    // Each byte is tried as a name of its own so that the message can point to the one at fault.
    for (const char c : tail) {
        if (!platform::IsSafeFileName(std::string_view(&c, 1))) {
            const auto code = static_cast<unsigned char>(c);
            if (code < 0x20 || code == 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%02X", code);
                return start + ", and a file name cannot hold the control character " +
                       std::string(hex) + " (hex).";
            }
            return start + ", and a file name cannot hold " + Quoted(std::string_view(&c, 1)) + ".";
        }
    }
    // Catches a tail refused only as a whole, after each of its bytes has passed alone. An empty
    // serial number is not refused here.
    if (!tail.empty() && !platform::IsSafeFileName(tail)) {
        return start + ", which is not a valid file name.";
    }
    return "";
}

// The year range is tested first, so IsValidDate only sees years 1 to 9999.
bool DateExists(std::int16_t year, std::string_view month, std::int16_t day) {
    return year >= 1 && year <= 9999 && IsValidDate(year, GetMonthNumber(month), day);
}

std::string DateRefusal(std::string_view which, std::int16_t year, std::string_view month,
                        std::int16_t day) {
    if (DateExists(year, month, day)) {
        return "";
    }
    const std::string shownMonth = month.empty() ? "(no month)" : std::string(month);
    return "The " + std::string(which) + " " + std::to_string(year) + " " + shownMonth + " " +
           std::to_string(day) + " does not exist. Please enter a real date.";
}

}  // namespace store
