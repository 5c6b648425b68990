// SPDX-License-Identifier: GPL-3.0-or-later
// The header rules of the editors: whole numbers of the year and day boxes,
// and the serial numbers that name a listed calibration file.

#include "store/HeaderRules.h"

#include <gtest/gtest.h>

#include <optional>

#include "store/FieldRules.h"

namespace {

TEST(WholeNumber, TakesSignedDigitsWithinSixteenBitsBetweenBlanks) {
    const std::pair<const char*, std::optional<std::int16_t>> cases[] = {{"2005", 2005},
                                                                         {" 7 ", 7},
                                                                         {"+12", 12},
                                                                         {"-5", -5},
                                                                         {"0", 0},
                                                                         {"32767", 32767},
                                                                         {"-32768", -32768},
                                                                         {"32768", std::nullopt},
                                                                         {"-32769", std::nullopt},
                                                                         {"99999", std::nullopt},
                                                                         {"", std::nullopt},
                                                                         {"   ", std::nullopt},
                                                                         {"1.5", std::nullopt},
                                                                         {"20x5", std::nullopt},
                                                                         {"++1", std::nullopt},

                                                                         {"1 2", std::nullopt},
                                                                         {"1e3", std::nullopt},
                                                                         {"\t7", std::nullopt}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(store::WholeNumber(text), expected) << "'" << text << "'";
    }
}

TEST(SerialGivesFileName, OnlyThePlainLastFiveCharactersCount) {
    const std::pair<const char*, bool> cases[] = {
        {"2702A12345", true},  // SN12345
        {"A1", true},          // shorter: all of it
        {"", true},            // asked for before this rule
        {"AB/12345", true},    // the separator is not in the last five
        {"A12/45", false},
        {"12:45", false},
        {"x\\y*z", false},
        {"ab?<>", false},
        {"AB12.345", false},  // a dot: the file would get an extension
        {"1.2", false},
        {"..", false},
        {"ABC\x01Z", false},
        {"12|34", false},
        {"12\xe9"
         "45",
         true},  // 8-bit letters are fine
    };
    for (const auto& [serial, expected] : cases) {
        EXPECT_EQ(store::SerialGivesFileName(serial), expected) << "'" << serial << "'";
        // The refusal at OK is the same rule with its reason.
        EXPECT_EQ(store::SerialFileNameRefusal(serial).empty(), expected) << "'" << serial << "'";
    }
}

}  // namespace
