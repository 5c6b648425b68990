// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/Text.h"
#include "platform/SystemInfo.h"
#include "store/CommonString.h"
#include "store/FileIOCommon.h"
#include "store/OSVersion.h"
#include "support/FakeClock.h"
#include "support/Overrides.h"
#include "support/TempDir.h"

using testsupport::FakeClock;
using testsupport::TempDir;

namespace {

using Words = std::vector<std::string>;

// Tests small helpers for month names, word splitting, trimming, dates, folders, waiting and the
// operating system version. Most are called directly with edge cases. The waiting tests put a
// simulated clock in place for the length of a test, so no real time needs to pass, and the
// version test does the same with scoped overrides, then reads the result from the globals that
// GetOSVersionText fills.
TEST(MonthNames, NamesAndNumbersBothWays) {
    const char* names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (std::int16_t m = 1; m <= 12; ++m) {
        EXPECT_EQ(GetMonthName(m), names[m - 1]);
        EXPECT_EQ(GetMonthNumber(names[m - 1]), m);
    }
    for (std::int16_t m :
         {std::int16_t{0}, std::int16_t{13}, std::int16_t{-1}, std::int16_t{32767}}) {
        EXPECT_EQ(GetMonthName(m), "") << m;
    }
    // The match is exact, in capitals and without blanks. The answer 0 lies outside 1 to 12, so a
    // failed lookup cannot be taken for a month.
    for (const char* bad : {"jan", "Jan", "dEC", " JAN", "JAN ", "", "JANUARY"}) {
        EXPECT_EQ(GetMonthNumber(bad), 0) << '"' << bad << '"';
    }
}

TEST(SplitWords, SeparatorsAndCounts) {
    struct Case {
        std::string line;
        Words words;
    };
    // A run of separators counts as one, so "\r\n" yields no empty word. NUL separates too; that
    // case passes its length, 5, because the string would otherwise end at the NUL.
    const Case cases[] = {
        {"   one   two    three   ", {"one", "two", "three"}},
        {"", {}},
        {"      ", {}},
        {"a\tb", {"a", "b"}},
        {"\t\ta\r\nb\rc\nd\be\vf\fg\t", {"a", "b", "c", "d", "e", "f", "g"}},
        {std::string("x\0y z", 5), {"x", "y", "z"}},
        {"single", {"single"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitWords(c.line), c.words) << '"' << c.line << '"';
    }
}

TEST(SplitWords, StopsAtThirtyWords) {
    std::string line;
    for (int i = 1; i <= 35; ++i) {
        line += "w" + std::to_string(i) + " ";
    }
    // The filler "old" tells entries that were cleared from entries that were never touched.
    Words list(40, "old");
    // Of the 35 words, 30 are stored in entries 0 to 29. Entries 30 to 38 are emptied and entry 39
    // keeps its filler.
    EXPECT_EQ(SplitWords(line, list), 30);
    EXPECT_EQ(list[0], "w1");
    EXPECT_EQ(list[29], "w30");
    // The entries after the words were cleared, except the last one.
    EXPECT_EQ(list[30], "");
    EXPECT_EQ(list[38], "");
    EXPECT_EQ(list[39], "old");
}

TEST(SplitWords, ListSmallerThanTheWordsHoldsWhatFits) {
    Words list(3, "old");
    // The last entry can take a word, although clearing leaves it alone, as the short line below
    // shows.
    EXPECT_EQ(SplitWords("a b c d e", list), 3);
    EXPECT_EQ(list, (Words{"a", "b", "c"}));

    Words shortLine(3, "old");
    EXPECT_EQ(SplitWords("a", shortLine), 1);
    EXPECT_EQ(shortLine, (Words{"a", "", "old"}));

    Words none;
    // With no entry to fill, the count is 0 even though the line has words.
    EXPECT_EQ(SplitWords("a b", none), 0);
}

TEST(TrimAtNull, CutsAtFirstNulThenTrailingBlanks) {
    // The explicit length keeps the NULs and the text after them in the string: 10 characters, 3
    // NULs and 4 more make 17.
    EXPECT_EQ(TrimAtNull(std::string("C:\\WINDOWS\0\0\0junk", 17)), "C:\\WINDOWS");
    // The cut has to come before the trimming: the two blanks are at the end only once "\0def" is
    // gone.
    EXPECT_EQ(TrimAtNull(std::string("abc  \0def", 9)), "abc");
    EXPECT_EQ(TrimAtNull("  lead kept  "), "  lead kept");
    EXPECT_EQ(TrimAtNull(std::string("\0abc", 4)), "");
    EXPECT_EQ(TrimAtNull(""), "");
}

TEST(Dates, ValidDatesAndDaysInMonth) {
    struct Case {
        std::int16_t year, month, day;
        bool valid;
    };
    const Case cases[] = {
        {2000, 2, 29, true},  {1900, 2, 29, false}, {2004, 2, 29, true},  {2001, 2, 29, false},
        {2001, 2, 28, true},  {2001, 4, 31, false}, {2001, 4, 30, true},  {2001, 0, 1, false},
        {2001, 13, 1, false}, {2001, 1, 0, false},  {2001, 1, 31, true},  {2001, 12, 32, false},
        {2001, 6, -1, false}, {2001, 9, 31, false}, {2001, 11, 30, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidDate(c.year, c.month, c.day), c.valid)
            << c.year << "-" << c.month << "-" << c.day;
    }

    const int days2001[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (std::int16_t m = 1; m <= 12; ++m) {
        EXPECT_EQ(GetDaysInMonth(2001, m), days2001[m - 1]) << m;
    }
    EXPECT_EQ(GetDaysInMonth(2000, 2), 29);
    // 2100 is divisible by 100 but not by 400, so it is no leap year.
    EXPECT_EQ(GetDaysInMonth(2100, 2), 28);
    EXPECT_EQ(GetDaysInMonth(2024, 2), 29);
    // A month outside 1 to 12 gives -1, which no real month length can equal.
    EXPECT_EQ(GetDaysInMonth(2000, 13), -1);
    EXPECT_EQ(GetDaysInMonth(2000, 0), -1);
}

TEST(FolderExists, FoldersOnlyWithOrWithoutTrailingSeparator) {
    TempDir dir;
    dir.MakeFolder("sub");
    dir.Write("file", "x");
    EXPECT_TRUE(FolderExists(dir / "sub"));
    EXPECT_TRUE(FolderExists(dir / "sub/"));
    EXPECT_FALSE(FolderExists(dir / "file"));
    // A trailing separator must not turn a plain file into a folder.
    EXPECT_FALSE(FolderExists(dir / "file/"));
    EXPECT_FALSE(FolderExists(dir / "missing"));
    EXPECT_FALSE(FolderExists(dir / "missing/"));
    EXPECT_FALSE(FolderExists(""));
}

TEST(WaitSeconds, WaitsTheTimeGiven) {
    FakeClock clock(1000.0, 0.25);
    EXPECT_TRUE(WaitSeconds(1.0));
    EXPECT_GE(clock.now(), 1001.0);
    EXPECT_LE(clock.now(), 1001.5);
}

TEST(WaitSeconds, LongWaitsAreCappedAt500Seconds) {
    FakeClock clock(0.0, 0.5);
    // The result is true even though the wait was cut short, so callers cannot tell a capped wait
    // from a full one.
    EXPECT_TRUE(WaitSeconds(1000.0));
    EXPECT_GE(clock.now(), 500.0);
    EXPECT_LE(clock.now(), 501.0);
}

TEST(WaitSeconds, NegativeTimeReturnsFalseAtOnce) {
    FakeClock clock(100.0, 0.25);
    EXPECT_FALSE(WaitSeconds(-1.0));
    EXPECT_FALSE(WaitSeconds(-0.001));
    // The negative time is turned down before the clock is read even once. Zero, below, is a valid
    // wait.
    EXPECT_EQ(clock.readings(), 0);
    EXPECT_TRUE(WaitSeconds(0.0));
}

TEST(WaitSeconds, WaitAcrossMidnightEndsAfterIt) {
    FakeClock clock(86399.0, 0.25);
    EXPECT_TRUE(WaitSeconds(2.0));
    // 86399 plus 2 is 86401, and a day has 86400 seconds, so the wait ends at 1.0 of the next day.
    // The elapsed time does not wrap and shows that the two seconds really passed.
    EXPECT_GE(clock.now(), 1.0);
    EXPECT_LE(clock.now(), 1.5);
    EXPECT_GE(clock.elapsed(), 2.0);
}

// The host clock ticks in steps: readings right after the start often give
// the start itself again. That must not pass for the midnight wrap.
class SteppingClock final : public platform::Clock {
public:
    SteppingClock(double start, int repeats) : now_(start), repeats_(repeats) {
        platform::SetClock(this);
    }
    // Unregisters the clock, so that no pointer to the destroyed object stays behind.
    ~SteppingClock() override { platform::SetClock(nullptr); }
    double SecondsSinceMidnight() override {
        // The time is taken before it advances, so the start is returned once more after the
        // repeats are used up: with 5 repeats, the first six readings are equal and the seventh is
        // 0.25 later.
        const double t = now_;
        if (repeats_ > 0) {
            --repeats_;
        } else {
            now_ += 0.25;
            elapsed_ += 0.25;
            // From 86399.5, two steps reach 86400.0, which becomes 0.0. The elapsed total runs on.
            if (now_ >= 86400.0) {
                now_ -= 86400.0;
            }
        }
        return t;
    }
    double elapsed() const { return elapsed_; }

private:
    double now_;
    int repeats_;
    double elapsed_ = 0;
};

TEST(WaitSeconds, AClockThatHasNotMovedIsNoMidnightWrap) {
    SteppingClock clock(86399.5, 5);
    EXPECT_TRUE(WaitSeconds(1.0));
    // Taking an unchanged reading for the wrap would end the wait early, with less than a second
    // elapsed.
    EXPECT_GE(clock.elapsed(), 1.0);
}

TEST(GetOSVersionText, FillsVersionAndPlatformOrFail) {
    {
        const testsupport::ScopedOSVersion os(true, {"6.1.0", "Linux"});
        GetOSVersionText();
        EXPECT_EQ(gOSVersion, "6.1.0");
        EXPECT_EQ(gOSPlatform, "Linux");
        // Declared inside the scope of the first override and destroyed before it, so the two are
        // undone in reverse order.
        const testsupport::ScopedOSVersion failing(false, {});
        GetOSVersionText();
        // A failed query marks the version only.
        EXPECT_EQ(gOSVersion, "FAIL");
        EXPECT_EQ(gOSPlatform, "Linux");  // left as it was
    }
    // Both overrides are gone here, so this call must replace the "FAIL" still in the global.
    GetOSVersionText();
    EXPECT_NE(gOSVersion, "FAIL");
    EXPECT_FALSE(gOSPlatform.empty());
}

}  // namespace
