// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/FieldRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using store::DateExists;
using store::DateRefusal;
using store::FirstCharOutsideLatin1;
using store::Latin1Refusal;
using store::SerialFileNameRefusal;

// Tests the rules that decide whether a text, a serial number or a date may go into a calibration
// file. A refusal function answers with a complete sentence for the user, or with an empty text
// when the value is accepted, so the tests compare whole messages, wording included. The checks
// that return the offending character or a bool get tables of edge cases, and the refusals add the
// field name and the reason.
TEST(Latin1Check, FindsTheFirstCharacterLatin1CannotHold) {
    const struct {
        const char* utf8;
        const char* found;
    } cases[] = {
        {"", ""},
        {"plain ASCII 0-9 ~", ""},
        {"caf\u00e9 \u00ff \u00a0 \u00b5", ""},       // the top of Latin-1 fits
        {"a\u0100b", "\u0100"},                       // the first one above it does not
        {"\u00e9\u4e2dabc", "\u4e2d"},                // three bytes
        {"x\u20ac", "\u20ac"},                        // the euro sign is not Latin-1
        {"ok \U0001F600 then \u4e2d", "\U0001F600"},  // four bytes, first one wins
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstCharOutsideLatin1(c.utf8), c.found) << c.utf8;
    }
}

TEST(Latin1Check, RefusalNamesTheFieldAndTheCharacter) {
    EXPECT_EQ(Latin1Refusal("Comment", "fine \u00e9"), "");
    EXPECT_EQ(Latin1Refusal("Comment", "a\u4e2d"),
              "The Comment holds the character \"\u4e2d\", which calibration files cannot "
              "store: they hold Latin-1 text only. Please replace it.");
}

TEST(ControlCharacters, EveryLineBreakAndControlCharacterIsRefusedNamingTheField) {
    // The samples touch both ends of the range, 01 and 1f, and the lone 7f above the printable
    // ASCII characters. Each hex escape ends its literal, because a hex digit after it would be
    // read as part of the escape.
    for (const char* text : {"a\rb", "a\nb", "\t", "a\x01", "a\x7f", "a\x1f"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(store::ControlCharacterRefusal("Comment", text),
                  "The Comment holds a line break or another control character, which a line of "
                  "a calibration file cannot hold. Please remove it.");
    }
    // Blanks, Latin-1 and other UTF-8 letters are no control characters.
    for (const char* text : {"", "a b", "caf\xc3\xa9", "\xe4\xb8\xad", "\xc2\x80"}) {
        SCOPED_TRACE(text);
        // The three bytes e4 b8 ad pass here although Latin1Refusal turns the same character down:
        // the two rules are separate, and bytes from 80 up do not count as control characters
        // here.
        EXPECT_EQ(store::ControlCharacterRefusal("Comment", text), "");
    }
    // The optional third argument replaces "calibration file" in the sentence; the calls above
    // leave it out and get that wording.
    EXPECT_EQ(store::ControlCharacterRefusal("COMMENT", "x\n", "station record"),
              "The COMMENT holds a line break or another control character, which a line of a "
              "station record cannot hold. Please remove it.");
}

TEST(SerialFileName, RefusalSaysWhatIsWrongWithTheSerialTyped) {
    EXPECT_EQ(SerialFileNameRefusal("0A123"), "");
    EXPECT_EQ(SerialFileNameRefusal("LONG-SERIAL.1/2-0A123"), "");  // only the last five count
    EXPECT_EQ(SerialFileNameRefusal("caf\xe9"), "");                // 8-bit letters are fine
    // Six characters were typed and the file name takes the last five, so the message quotes both
    // "AB12/3" and "B12/3".
    EXPECT_EQ(SerialFileNameRefusal("AB12/3"),
              "This serial number cannot be used: \"AB12/3\" ends in \"B12/3\", the name of its "
              "calibration file, and a file name cannot hold \"/\".");
    EXPECT_EQ(SerialFileNameRefusal("12.34"),
              "This serial number cannot be used: \"12.34\" ends in \"12.34\", the name of its "
              "calibration file, and a dot there would give the file an extension, so it would "
              "never be listed.");
    // A tab cannot be recognised in the quoted text, so the message also gives its code as two hex
    // digits.
    EXPECT_EQ(SerialFileNameRefusal("a\tb"),
              "This serial number cannot be used: \"a\tb\" ends in \"a\tb\", the name of its "
              "calibration file, and a file name cannot hold the control character 09 (hex).");
    // The other characters that Windows forbids in file names. Just the fact of a refusal is
    // checked here, not its wording.
    for (const char* bad : {"x\\", "x:", "x*", "x?", "x\"", "x<", "x>", "x|"}) {
        EXPECT_NE(SerialFileNameRefusal(bad), "") << bad;
    }
}

// Years run from 1 to 9999, with 0 and 10000 as the first refused on either side. Months must be
// the capital three-letter names. 2000 is a leap year because 400 divides it, while 1900 is
// divisible by 100 only and has no 29 February.
TEST(FieldDates, OnlyDatesTheCalendarHasPass) {
    const struct {
        int year;
        const char* month;
        int day;
        bool exists;
    } cases[] = {
        {2000, "FEB", 29, true},  {1900, "FEB", 29, false}, {2001, "APR", 31, false},
        {2001, "JAN", 99, false}, {2001, "JAN", 0, false},  {-5, "JAN", 1, false},
        {0, "JAN", 1, false},     {1, "JAN", 1, true},      {9999, "DEC", 31, true},
        {10000, "JAN", 1, false}, {2001, "", 1, false},     {2001, "jan", 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateExists(static_cast<std::int16_t>(c.year), c.month,
                             static_cast<std::int16_t>(c.day)),
                  c.exists)
            << c.year << " " << c.month << " " << c.day;
    }
}

TEST(FieldDates, RefusalNamesTheDate) {
    EXPECT_EQ(DateRefusal("Calibration Date", 2005, "JAN", 12), "");
    EXPECT_EQ(DateRefusal("Calibration Due Date", 2001, "JAN", 99),
              "The Calibration Due Date 2001 JAN 99 does not exist. Please enter a real date.");
    // An empty month is spelled out as "(no month)", so the sentence shows what is lacking instead
    // of a gap.
    EXPECT_EQ(DateRefusal("Calibration Date", 2001, "", 1),
              "The Calibration Date 2001 (no month) 1 does not exist. Please enter a real date.");
}

}  // namespace
