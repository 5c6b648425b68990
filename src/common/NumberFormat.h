// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Numbers as the calibration tables show them: the numeric value of a text, the
// plain decimal form and the number masks of the cell formats.
//
// Every number is written with "." as the decimal mark, whatever the host's
// locale says.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Length of the decimal number at the very start of the text (no blanks
// skipped): an optional sign, digits with an optional "." and an optional
// exponent (E or e, an optional sign and at least one digit; an "E" not
// followed so is not part of the number). 0 when the text does not start with
// a number. "-1.5E3 MHz" gives 6, "5E" gives 1, "." gives 0.
size_t NumberLength(std::string_view text);

// The decimal number at the start of the text: leading blanks (and tabs) are
// skipped, then an optional sign, digits with an optional "." and an optional
// exponent (E or e, an optional sign and at least one digit). 0 when the text
// does not start with a number, and also when the number lies outside the range
// of a double. "5.00E07" gives 50000000, " -.5x" gives -0.5.
double NumericValue(std::string_view text);

// The value a number reads back as once written in its plain form (below):
// NumericValue(PlainDecimal(NumericValue(text))), and for a value
// NumericValue(PlainDecimal(value)). A plain decimal of up to fifteen digits
// reads back as itself (a double holds fifteen digits), so it is not written
// out for that. Zero reads back as 0, never as -0.
double NumericValueAsShown(std::string_view text);
double ValueAsShown(double value);

// A number as NumericValueAsShown reads it, keeping the digits of a plain
// decimal of up to fifteen digits, so that formatting it (FormatMask,
// PlainDecimal) takes them as they are instead of finding them again in the
// value: the same text, without the conversions.
struct ShownNumber {
    double value = 0;
    // Set when read from such a plain decimal: its digits as one whole number
    // and how many of them follow the mark.
    bool plain = false;
    bool negative = false;
    std::uint64_t digits = 0;
    int decimals = 0;
};
ShownNumber ReadShownNumber(std::string_view text);
// ReadShownNumber of PlainDecimal(value): the value as shown, with its digits.
ShownNumber ShownNumberOf(double value);
// ShownNumberOf(number.value * 10^power), power 0 to 15, without finding
// the digits of the product again when the number kept its own.
ShownNumber ShownNumberTimesPowerOfTen(const ShownNumber& number, int power);
// A value with no digits kept.
inline ShownNumber ShownValue(double value) {
    ShownNumber n;
    n.value = value;
    return n;
}
std::string PlainDecimal(const ShownNumber& number);
std::string FormatMask(const ShownNumber& number, std::string_view mask);

// The shortest plain decimal form of a value: at most 15 significant digits, no
// exponent, no trailing zeros, a whole number without a decimal mark, a zero
// before the decimal mark of a value below 1. 98.50 gives "98.5", 100 gives
// "100", 5E07 gives "50000000", 0.05 gives "0.05", -0 gives "0".
std::string PlainDecimal(double value);

// The same without the zero before the decimal mark: 0.005 gives ".005", -0.5
// gives "-.5", 0 gives "0".
std::string PlainDecimalNoLeadingZero(double value);

// Formats a value with a number mask:
//   "0"  a digit that is always shown;
//   "#"  before the decimal mark an integer digit shown only when the number
//        needs it; after it a decimal shown only when it is not a trailing zero;
//   "."  the decimal mark, always written when the mask has one (also when no
//        decimal follows: "0.##" gives "25." for 25);
//   "E-" / "E+" (or "e-" / "e+") scientific form: the mantissa gets one integer
//        digit, the exponent at least as many digits as the mask has after the
//        sign; "E-" writes a sign only for a negative exponent, "E+" always;
//   any other character (a blank, a unit) is written unchanged where it stands.
// Integer digits that do not fit the mask's integer places are all written.
//
// Rounding: the value is first taken at 15 significant digits (what the user
// sees of a double), and that decimal number is rounded half away from zero to
// the last decimal place of the mask. So 98.45 gives "98.5" with "##0.0" and
// 1.005 gives "1.01" with "0.00", although neither is exactly representable.
// A negative value that rounds to zero is written without a sign ("0.0" for
// -0.01 with "##0.0"). An empty mask gives PlainDecimal(value).
std::string FormatMask(double value, std::string_view mask);

// Rounds to a 16-bit integer, halves to the even neighbour; values outside the
// range are held at its ends, and a NaN gives 0. The one rounding of numbers to
// 16-bit date parts, point settings and the like.
std::int16_t RoundToInt16(double value);
