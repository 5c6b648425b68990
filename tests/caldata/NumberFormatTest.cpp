// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/NumberFormat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

struct MaskCase {
    double value;
    const char* mask;
    const char* expected;
};

// Every mask the cell formats and the editors use, with the results their
// users rely on.
const MaskCase kMaskCases[] = {
    // Power sensor calibration factor.
    {98.46, "##0.0", "98.5"},
    {-3, "##0.0", "-3.0"},
    {0, "##0.0", "0.0"},
    {100, "##0.0", "100.0"},
    {1234.56, "##0.0", "1234.6"},  // integer digits beyond the mask are all written
    // Attenuator frequency and calibration value.
    {50000000, "0.00E-00", "5.00E07"},
    {0.001, "0.00E-00", "1.00E-03"},
    {0, "0.00E-00", "0.00E00"},
    {6992500000, "0.00E-00", "6.99E09"},
    {1e9, "0.00E-00", "1.00E09"},
    {9.996e9, "0.00E-00", "1.00E10"},  // the carry moves the exponent
    {-5e7, "0.00E-00", "-5.00E07"},
    {1.5e100, "0.00E-00", "1.50E100"},
    {10.01234, "0.0000", "10.0123"},
    {10.01236, "0.0000", "10.0124"},
    {-0.01, "0.0000", "-0.0100"},
    // New points of the single-table editor.
    {2000, "####0.00", "2000.00"},
    {0.1, "####0.00", "0.10"},
    {18000, "#####0.0", "18000.0"},
    {0.5, "0.0000", "0.5000"},
    {10, "#0", "10"},
    {100000, "0.00##E-00", "1.00E05"},
    {50000000, "0.00##E-00", "5.00E07"},
    {6992500000, "0.00##E-00", "6.9925E09"},
    {3.5e9, "0.00##E-00", "3.50E09"},
    {1.23456e6, "0.00##E-00", "1.2346E06"},
    {10, "#0.0000", "10.0000"},
    // Capacitor sets.
    {12.346, "###0.00", "12.35"},
    {0.5, "###0.00", "0.50"},
    {10.0012, "#0.0000#", "10.0012"},
    {10.001234, "#0.0000#", "10.00123"},
    {5.4, "#0", "5"},
    {1.0000123, "0.000000", "1.000012"},
    {1000.04, "###0.0", "1000.0"},
    {0.005, "0.0000", "0.0050"},
    {0.005, "0.000", "0.005"},
    {0.0005, "0.0000", "0.0005"},
    {1.000005, "0.00000#", "1.000005"},
    {1.0, "0.00000#", "1.00000"},
    {1.0000123, "##0.000#", "1.000"},
    // Resistor set.
    {0.05, "0.##", "0.05"},
    {0.1, "0.##", "0.1"},
    {25, "0.##", "25."},
    {0.0025, "0.##", "0."},
    {0.01, "0.##", "0.01"},
    {10, "### ", "10 "},
    {100, "### ", "100 "},
    {10.0012, "#0.000", "10.001"},
    {12.6, "0", "13"},
    {1.00123, "0.0000", "1.0012"},
    {100.0004, "##0.000", "100.000"},
    {1.000012, "0.00000", "1.00001"},
    {0.25, "#0.##", "0.25"},
    {2.25, "0.###", "2.25"},
    {1.24, "#0.#", "1.2"},
    {0.0025, "0.00000", "0.00250"},
    {0.000254, "0.00000", "0.00025"},
    {1000000, "0.00", "1000000.00"},
    // Date parts.
    {5, "00", "05"},
    {12, "00", "12"},
    {123, "00", "123"},
    {-5, "00", "-05"},
    // Halves go away from zero, judged on the digits the user sees.
    {98.45, "##0.0", "98.5"},
    {1.005, "0.00", "1.01"},
    {0.125, "0.00", "0.13"},
    {2.5, "0", "3"},
    {-2.5, "0", "-3"},
    {0.5, "#0", "1"},
    {-98.45, "##0.0", "-98.5"},
    {9.95, "#0.0", "10.0"},
    {0.9995, "0.000", "1.000"},
    // A negative that rounds to zero has no sign.
    {-0.01, "##0.0", "0.0"},
    {-0.4, "#0", "0"},
    {-0.0, "0.00", "0.00"},
    // Integer places with "#" only.
    {0, "### ", " "},
    {0.5, "#.##", ".5"},
    // Exponent with a sign for positive exponents too.
    {1234, "0.00E+00", "1.23E+03"},
    {0.00001234, "0.00E+00", "1.23E-05"},
    {1234, "0.0e-00", "1.2e03"},
    // Literal characters stay where they stand.
    {2.25, "Cp/0.###", "Cp/2.25"},
    {3, "0 dB", "3 dB"},
    // An empty mask gives the plain decimal form.
    {98.50, "", "98.5"},
};

TEST(FormatMask, TableOfCases) {
    for (const MaskCase& c : kMaskCases) {
        EXPECT_EQ(FormatMask(c.value, c.mask), c.expected)
            << "value " << c.value << " mask \"" << c.mask << "\"";
    }
}

TEST(FormatMask, NonFiniteValuesFormatAsZero) {
    EXPECT_EQ(FormatMask(std::numeric_limits<double>::infinity(), "0.00"), "0.00");
    EXPECT_EQ(FormatMask(std::nan(""), "0.00E-00"), "0.00E00");
}

TEST(FormatMask, VeryLargeValueIsWrittenWhole) {
    EXPECT_EQ(FormatMask(1e20, "0.0"), "100000000000000000000.0");
}

struct ValueCase {
    const char* text;
    double expected;
};

TEST(NumericValue, LeadingDecimalNumber) {
    const ValueCase cases[] = {
        {"5.00E07", 5e7}, {"1.00E09", 1e9}, {"  -3", -3},     {"+2.5", 2.5},
        {".5", 0.5},      {"-.5x", -0.5},   {"abc", 0},       {"", 0},
        {"1e", 1},        {"1e+", 1},       {"2E-3", 0.002},  {"12abc", 12},
        {"1,5", 1},       {"\t7", 7},       {"1e999", 0},     {"- 5", 0},
        {"050", 50},      {"0.050", 0.05},  {"98.5pF", 98.5}, {"10.001  mohm", 10.001},
        {"5 ppm", 5},     {".", 0},         {"-", 0},         {"6.9925E09", 6.9925e9},
        {"1.5e-400", 0},  {"7.", 7},        {"+-5", 0},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(NumericValue(c.text), c.expected) << '"' << c.text << '"';
    }
}

// The number's extent at the very start of a cell, which the table check
// takes as the number before a unit.
TEST(NumberLength, ExtentOfTheLeadingNumber) {
    const struct {
        const char* text;
        size_t length;
    } cases[] = {
        {"98.5pF", 4}, {"-1.5E3 MHz", 6}, {"+.5", 3}, {"5E", 1},  {"5E-", 1},
        {"5e+07x", 5}, {"7.", 2},         {".", 0},   {"-", 0},   {"+-5", 0},
        {" 5", 0},     {"", 0},           {"E5", 0},  {"1,5", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberLength(c.text), c.length) << '"' << c.text << '"';
    }
}

// The general conversion of a number's text, for comparison: the correctly
// rounded double, 0 outside the range.
double GeneralConversion(std::string_view number) {
    double value = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    return res.ec == std::errc() && std::isfinite(value) ? value : 0;
}

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct NumberCase {
    const char* text;
    const char* number;  // the part of the text that is the number
};

// Plain decimals take a quicker path than other numbers; both give the same
// double, down to the sign of zero.
TEST(NumericValue, QuickPathGivesTheGeneralResult) {
    const NumberCase cases[] = {
        {"0", "0"},
        {"-0", "-0"},
        {"-0.000", "-0.000"},
        {"+0", "0"},
        {"  +12.5", "12.5"},
        {"\t \t-7.25 GHz", "-7.25"},
        {".5", ".5"},
        {"5.", "5."},
        {"-.5e1", "-.5e1"},
        {"0.1", "0.1"},
        {"0.3", "0.3"},
        {"2.675", "2.675"},
        {"1.005", "1.005"},
        {"98.45", "98.45"},
        {"0.125", "0.125"},  // a half at the last digit, exact in binary
        {"2.5E-1", "2.5E-1"},
        {"5.00E07", "5.00E07"},
        {"6.9925E09", "6.9925E09"},
        {"1e22", "1e22"},
        {"1e23", "1e23"},
        {"1e-22", "1e-22"},
        {"1e-23", "1e-23"},
        {"1e0022", "1e0022"},
        {"1e00022", "1e00022"},
        {"1e400", "1e400"},
        {"-1e400", "-1e400"},
        {"1e-400", "1e-400"},
        {"1E+308", "1E+308"},
        {"123456789012345", "123456789012345"},
        {"0.00000000000001", "0.00000000000001"},      // 15 digits, leading zeros counted
        {"-0.000000000000001", "-0.000000000000001"},  // 16
        {"999999999999999.5", "999999999999999.5"},    // a half beyond 15 digits
        {"0.5", "0.5"},
        {"-2.5", "-2.5"},                            // 15 digits
        {"1234567890123456", "1234567890123456"},    // 16 digits
        {"9007199254740992", "9007199254740992"},    // 2^53
        {"9007199254740993", "9007199254740993"},    // 2^53 + 1: rounds
        {"12345678901234567", "12345678901234567"},  // 17 digits
        {"0.12345678901234567", "0.12345678901234567"},
        {"1.2345678901234567890123", "1.2345678901234567890123"},
        {"9999999999999999999", "9999999999999999999"},    // 19 digits
        {"99999999999999999999", "99999999999999999999"},  // 20 digits
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"0.000000000000000000000000000001", "0.000000000000000000000000000001"},
        {"00000000000000000000000000000042.5", "00000000000000000000000000000042.5"},
        {"4.35000000000000000000000000000000", "4.35000000000000000000000000000000"},
        {"3.0000000000000004", "3.0000000000000004"},
        {"0.1e-21", "0.1e-21"},
        {"123e-25", "123e-25"},
        {"1.7976931348623157e308", "1.7976931348623157e308"},
        {"2.2250738585072014E-308", "2.2250738585072014E-308"},
        {"1e", "1"},
        {"7.5e+", "7.5"},
    };
    for (const NumberCase& c : cases) {
        const double general = GeneralConversion(c.number);
        EXPECT_TRUE(SameBits(NumericValue(c.text), general))
            << '"' << c.text << "\" gives " << NumericValue(c.text) << ", expected " << general;
    }
}

// Many generated plain decimals: every count of digits up to 17, the decimal
// mark anywhere, exponents on both sides of the exact powers of ten.
TEST(NumericValue, QuickPathAgreesOnGeneratedNumbers) {
    std::mt19937_64 random(20261218);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int n = 0; n < 200000; ++n) {
        const int count = 1 + n % 17;
        std::string text = n % 3 == 0 ? "-" : "";
        const int mark = static_cast<int>(random() % static_cast<unsigned>(count + 1));
        for (int d = 0; d < count; ++d) {
            if (d == mark) {
                text += '.';
            }
            text += static_cast<char>('0' + digit(random));
        }
        if (n % 2 == 0) {
            text += 'e' + std::to_string(exponent(random));
        }
        ASSERT_TRUE(SameBits(NumericValue(text), GeneralConversion(text))) << '"' << text << '"';
    }
}

TEST(PlainDecimal, ShortestDecimalForm) {
    const MaskCase cases[] = {
        // value, unused, expected
        {98.50, "", "98.5"},      {100.0, "", "100"},
        {5e7, "", "50000000"},    {1e9, "", "1000000000"},
        {10.0123, "", "10.0123"}, {0.05, "", "0.05"},
        {-0.5, "", "-0.5"},       {0, "", "0"},
        {-0.0, "", "0"},          {0.1 + 0.2, "", "0.3"},
        {1e-7, "", "0.0000001"},  {123456789012345678.0, "", "123456789012346000"},
        {2.5, "", "2.5"},         {10000 * 0.00025, "", "2.5"},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(PlainDecimal(c.value), c.expected) << c.value;
    }
}

TEST(PlainDecimal, WithoutLeadingZero) {
    EXPECT_EQ(PlainDecimalNoLeadingZero(1.000012), "1.000012");
    EXPECT_EQ(PlainDecimalNoLeadingZero(0.005), ".005");
    EXPECT_EQ(PlainDecimalNoLeadingZero(-0.5), "-.5");
    EXPECT_EQ(PlainDecimalNoLeadingZero(50), "50");
    EXPECT_EQ(PlainDecimalNoLeadingZero(0), "0");
}

TEST(NumberFormat, IgnoresTheHostLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale installed";
    }
    EXPECT_EQ(NumericValue("2.5"), 2.5);
    EXPECT_EQ(FormatMask(2.5, "0.00"), "2.50");
    EXPECT_EQ(PlainDecimal(2.5), "2.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// A number read with its digits kept formats, shows and reads back exactly as
// the value it stands for, written out in its plain form and read again: the
// fast way a file's cells take must not change a byte of any cell.
TEST(ShownNumber, FormatsAsThePlainFormReadBack) {
    const char* const masks[] = {"0.00000",   "#0.00000",   "##0.0000", "###0.0", "#0",
                                 "0.0000###", "####0.00",   "0.00E-00", "0.0e+0", "0",
                                 "0.##",      " #,##0.0 x", ""};
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "-0.000",
                                      ".5",
                                      "-.5",
                                      "99.95",
                                      "2.675",
                                      "1.005",
                                      "98.45",
                                      "1.000012",
                                      "5 ppm",
                                      "7.25x",
                                      "1e300",
                                      "1.5E3",
                                      "0.000000000000001",
                                      "",
                                      "-",
                                      "abc",
                                      "999999999999999",
                                      "1234567890123456789",
                                      "1.0000000000000002"};
    std::mt19937 random(20240601);
    for (int i = 0; i < 4000; ++i) {
        std::string t = random() % 4 == 0 ? "-" : "";
        const int length = 1 + static_cast<int>(random() % 17);
        const int mark = static_cast<int>(random() % 18);
        for (int k = 0; k < length; ++k) {
            if (k == mark) {
                t += '.';
            }
            t += static_cast<char>('0' + random() % 10);
        }
        if (random() % 6 == 0) {
            t += "E" + std::to_string(static_cast<int>(random() % 25) - 12);
        }
        texts.push_back(t);
    }
    auto bits = [](double v) {
        std::uint64_t b = 0;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        const double asShown = NumericValue(PlainDecimalNoLeadingZero(NumericValue(t)));
        const ShownNumber n = ReadShownNumber(t);
        ASSERT_EQ(bits(n.value), bits(asShown));
        ASSERT_EQ(bits(NumericValueAsShown(t)), bits(asShown));
        ASSERT_EQ(PlainDecimal(n), PlainDecimal(asShown));
        // A value computed from it (a percentage in ppm) shown the same way.
        const double ppm = 10000 * n.value;
        const ShownNumber p = ShownNumberOf(ppm);
        const double ppmShown = NumericValue(PlainDecimalNoLeadingZero(ppm));
        ASSERT_EQ(bits(p.value), bits(ppmShown));
        // The same number found by shifting the digits kept (any power).
        for (int power : {0, 1, 4, 15}) {
            const ShownNumber expected = ShownNumberOf(n.value * std::pow(10.0, power));
            const ShownNumber shifted = ShownNumberTimesPowerOfTen(n, power);
            ASSERT_EQ(bits(shifted.value), bits(expected.value)) << power;
            ASSERT_EQ(shifted.plain, expected.plain) << power;
            ASSERT_EQ(shifted.negative, expected.negative) << power;
            ASSERT_EQ(shifted.digits, expected.digits) << power;
            ASSERT_EQ(shifted.decimals, expected.decimals) << power;
        }
        for (const char* mask : masks) {
            ASSERT_EQ(FormatMask(n, mask), FormatMask(asShown, mask)) << mask;
            ASSERT_EQ(FormatMask(p, mask), FormatMask(ppmShown, mask)) << mask;
        }
    }
}

}  // namespace
