// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <string>

#include "caldata/cInstrPW.h"
#include "common/Dates.h"
#include "common/NumberFormat.h"
#include "store/CalStore.h"
#include "support/TempDir.h"

using testsupport::CrLf;
using testsupport::TempDir;

namespace {

struct DateCase {
    const char* value;
    std::int16_t year;
    std::int16_t month;
    std::int16_t day;
};

// Hand-edited values included: the store's listing and the editor's data
// object must read the same date from the same line.
const DateCase kDates[] = {
    {"20050112", 2005, 1, 12},
    {"00000", 0, 0, 0},
    {"1.500112", 2, 1, 12},      // a year "1.50" rounds to 2, not 1
    {"2.500112", 2, 1, 12},      // halves go to the even neighbour
    {"3.500112", 4, 1, 12},      //
    {"-1.70112", -2, 1, 12},     //
    {"9E991312", 9999, 13, 12},  // held at what four digits write back; no month 13
    {"2005", 2005, 0, 5},        // a short value is read by the same positions
    {"", 0, 0, 0},
    {"abcd0a1x", 0, 0, 1},
};

TEST(HeaderDate, DecodesEachPartByPosition) {
    for (const DateCase& c : kDates) {
        const DateParts d = DecodeHeaderDate(c.value);
        EXPECT_EQ(d.year, c.year) << c.value;
        EXPECT_EQ(d.month, c.month) << c.value;
        EXPECT_EQ(d.day, c.day) << c.value;
    }
}

// Parts of plain digits are read directly; every one of them, with and
// without leading zeros, gives what the general number reading gives, and so
// do the parts that are not plain digits.
TEST(HeaderDate, PlainDigitPartsReadAsTheirNumber) {
    for (int n = 0; n <= 9999; ++n) {
        for (int width = 1; width <= 4; ++width) {
            std::string text = std::to_string(n);
            if (text.size() > static_cast<size_t>(width)) {
                continue;
            }
            text.insert(0, static_cast<size_t>(width) - text.size(), '0');
            ASSERT_EQ(DatePart(text), RoundToInt16(NumericValue(text))) << text;
            ASSERT_EQ(DatePart(text), n) << text;
        }
    }
    for (const char* text :
         {"", " 12", "12 ", "+12", "-1", "1.5", "0x12", "12345", "99999", "1e3"}) {
        EXPECT_EQ(DatePart(text), RoundToInt16(NumericValue(text))) << '"' << text << '"';
    }
}

TEST(HeaderDate, ListingAndDataObjectReadTheSameDate) {
    for (const DateCase& c : kDates) {
        TempDir dir;
        dir.Write(
            "PW20A/SN12345",
            CrLf({"#MODEL_NO : PW20A", "#SER_NO   : 12345", std::string("#CAL_DATE : ") + c.value,
                  "#CAL_NO   : 1", std::string("#DUE_DATE : ") + c.value, "#COMMENT  : ", "!End"}));
        const std::vector<CalListEntry> listed = ListCalFiles(dir / "PW20A");
        ASSERT_EQ(listed.size(), 1u) << c.value;

        cInstrPW20A opened;
        ASSERT_TRUE(opened.LoadCalibrationDataFromFile(listed[0].Path).ok) << c.value;
        std::int16_t year = -99;
        std::string month = "?";
        std::int16_t day = -99;
        opened.GetCalDate(year, month, day);

        EXPECT_EQ(listed[0].CalYear, c.year) << c.value;
        EXPECT_EQ(listed[0].CalMonth, c.month) << c.value;
        EXPECT_EQ(listed[0].CalDay, c.day) << c.value;
        EXPECT_EQ(year, c.year) << c.value;
        EXPECT_EQ(month, GetMonthName(c.month)) << c.value;
        EXPECT_EQ(day, c.day) << c.value;
        opened.GetDueDate(year, month, day);
        EXPECT_EQ(listed[0].DueYear, year) << c.value;
        EXPECT_EQ(GetMonthName(listed[0].DueMonth), month) << c.value;
        EXPECT_EQ(listed[0].DueDay, day) << c.value;
    }
}

// The date form takes the year from four characters: a shorter year is
// written with leading zeros so it reads back as itself; four-digit years and
// the empty date keep their usual form.
TEST(HeaderDate, EveryYearThatFourCharactersHoldReadsBack) {
    struct Written {
        std::int16_t year;
        const char* month;
        std::int16_t day;
        const char* line;
    };
    const Written cases[] = {
        {2005, "JAN", 12, "20050112"}, {0, "", 0, "00000"},        {2, "JAN", 12, "00020112"},
        {999, "DEC", 1, "09991201"},   {-5, "MAR", 9, "-0050309"}, {9999, "", 99, "99990099"},
        {0, "FEB", 3, "00000203"},
    };
    for (const Written& c : cases) {
        TempDir dir;
        cInstrPW20A d;
        d.SetCalDate(c.year, c.month, c.day);
        ASSERT_TRUE(d.SaveCalibrationDataToFile(dir / "f").ok);
        EXPECT_NE(
            testsupport::ReadBytes(dir / "f").find(std::string("#CAL_DATE : ") + c.line + "\r\n"),
            std::string::npos)
            << c.line;
        cInstrPW20A back;
        ASSERT_TRUE(back.LoadCalibrationDataFromFile(dir / "f").ok);
        std::int16_t year = 0;
        std::string month;
        std::int16_t day = 0;
        back.GetCalDate(year, month, day);
        EXPECT_EQ(year, c.year) << c.line;
        EXPECT_EQ(month, c.month) << c.line;
        EXPECT_EQ(day, c.day) << c.line;
    }
}

}  // namespace
