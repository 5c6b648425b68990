// SPDX-License-Identifier: GPL-3.0-or-later
// Names on disk as report texts: valid UTF-8 kept, any other byte shown
// escaped, so every report is valid UTF-8.

#include "overview/ReportText.h"

#include <gtest/gtest.h>

#include <string>

#include "overview/Calendar.h"

namespace {

// Checks the text helpers for reports against fixed inputs. One table holds names as raw bytes
// beside the text expected for them, and each row goes through the validity check, the conversion
// and the validity check again on the result. A second test covers calendar lines, where escaping
// and folding work on bytes.
struct NameCase {
    const char* what;
    std::string name;
    std::string shown;
    bool valid;
};

TEST(ReportTextTest, NamesThatAreNotUtf8ShowTheirBytesEscaped) {
    const NameCase cases[] = {
        {"ASCII", "BENCH1", "BENCH1", true},
        {"UTF-8 letters", "\xc3\xa9tat \xe2\x82\xac \xf0\x9f\x94\xa7",
         "\xc3\xa9tat \xe2\x82\xac \xf0\x9f\x94\xa7", true},
        {"Latin-1 letter", "\xe9tat", "\\xE9tat", false},
        {"Latin-1 at the end", "PW\xe9", "PW\\xE9", false},
        {"a lone continuation byte", "a\x80z", "a\\x80z", false},
        {"overlong slash", "\xc0\xaf", "\\xC0\\xAF", false},
        {"overlong three bytes", "\xe0\x80\xaf", "\\xE0\\x80\\xAF", false},
        {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80", false},
        {"above U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", false},
        {"cut short", "ab\xe2\x82", "ab\\xE2\\x82", false},
        {"valid next to invalid", "\xc3\xa9\xe9", "\xc3\xa9\\xE9", false},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.name), c.valid) << c.what;
        EXPECT_EQ(NameToUtf8(c.name), c.shown) << c.what;
        EXPECT_TRUE(IsValidUtf8(NameToUtf8(c.name))) << c.what;
    }
}

TEST(ReportTextTest, CalendarLinesFoldBetweenCharactersAndTextIsEscaped) {
    // The line feed becomes a backslash and an n, while the carriage return leaves nothing behind.
    EXPECT_EQ(CalendarText("a;b,c\\d\ne\r"), "a\\;b\\,c\\\\d\\ne");
    const std::string shortLine(75, 'a');
    EXPECT_EQ(FoldCalendarLine(shortLine), shortLine + "\r\n");
    // 74 ASCII bytes, then two-byte letters: the first cut may not split one.
    const std::string line = std::string(74, 'a') + "\xc3\xa9\xc3\xa9";
    EXPECT_EQ(FoldCalendarLine(line), std::string(74, 'a') + "\r\n \xc3\xa9\xc3\xa9\r\n");
    // The space opening a continuation counts towards its 75 bytes, so 152 letters split into 75,
    // 74 and 3.
    const std::string longLine(75 + 74 + 3, 'b');
    EXPECT_EQ(FoldCalendarLine(longLine),
              std::string(75, 'b') + "\r\n " + std::string(74, 'b') + "\r\n bbb\r\n");
}

}  // namespace
