#include "common/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A non-negative decimal number 0.d1d2d3... x 10^intLen; no digits means zero.
// The digits carry no trailing zeros.
struct Decimal {
    std::string digits;
    int intLen = 0;

    bool IsZero() const { return digits.empty(); }

    void Normalise() {
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
        size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0') {
            ++lead;
        }
        digits.erase(0, lead);
        intLen -= static_cast<int>(lead);
        if (digits.empty()) {
            intLen = 0;
        }
    }

    // The digit `places` places after the decimal mark (negative: before it,
    // -1 being the units digit).
    char DigitAfterMark(int place) const {
        const int index = intLen + place;
        if (index < 0 || index >= static_cast<int>(digits.size())) {
            return '0';
        }
        return digits[static_cast<size_t>(index)];
    }

    std::string IntegerDigits() const {
        std::string out;
        for (int i = 0; i < intLen; ++i) {
            out += i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0';
        }
        return out;
    }

    // Rounds half away from zero to `decimals` places after the mark.
    void Round(int decimals) {
        const int kept = intLen + decimals;
        if (static_cast<int>(digits.size()) <= kept) {
            return;
        }
        if (kept < 0) {
            digits.clear();
            intLen = 0;
            return;
        }
        const bool up = digits[static_cast<size_t>(kept)] >= '5';
        digits.resize(static_cast<size_t>(kept));
        if (up) {
            int i = kept - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[static_cast<size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++intLen;
            }
        }
        Normalise();
    }
};

// |value| at 15 significant digits.
Decimal ToDecimal(double value) {
    Decimal d;
    if (!std::isfinite(value) || value == 0) {
        return d;
    }
    char buf[64];
    // The shortest form that reads back as the value is, when it has at most
    // 15 significant digits, also the value at 15 digits (a double holds 15
    // decimal digits exactly); it is much cheaper to find than a fixed
    // precision. Longer ones are rounded to 15 digits.
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    if (text.find('e') > 16) {  // "d." and more than 14 further digits
        res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                            14);
        text = std::string_view(buf, static_cast<size_t>(res.ptr - buf));
    }
    // d.dddddddddddddde[+-]xx
    const size_t e = text.find('e');
    d.digits.reserve(e);
    for (size_t i = 0; i < e; ++i) {
        if (IsDigit(text[i])) {
            d.digits.push_back(text[i]);
        }
    }
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);
    d.intLen = exponent + 1;
    d.Normalise();
    return d;
}

std::string Plain(double value, bool leadingZero) {
    const Decimal d = ToDecimal(value);
    if (d.IsZero()) {
        return "0";
    }
    std::string out = value < 0 ? "-" : "";
    const std::string whole = d.IntegerDigits();
    out += whole.empty() && leadingZero ? "0" : whole;
    const int decimals = static_cast<int>(d.digits.size()) - d.intLen;
    if (decimals > 0) {
        out += '.';
        for (int p = 0; p < decimals; ++p) {
            out += d.DigitAfterMark(p);
        }
    }
    return out;
}

bool IsPlaceholder(char c) {
    return c == '0' || c == '#';
}

// The pieces of a mask.
struct Mask {
    std::string_view integerPart;   // before the decimal mark (or the exponent)
    bool hasMark = false;           // the mask has a "."
    std::string_view fractionPart;  // after the decimal mark, up to the exponent
    bool scientific = false;
    char expLetter = 'E';
    bool expPlus = false;        // "E+": a sign also for positive exponents
    std::string_view expDigits;  // the placeholders after the sign
    std::string_view expSuffix;  // what follows them

    int fractionPlaces = 0;    // placeholders after the mark
    int requiredDecimals = 0;  // up to and including the last "0" after the mark
    int requiredIntegers = 0;  // from the first "0" before the mark on
    int integerPlaces = 0;
};

Mask ParseMask(std::string_view text) {
    Mask m;
    std::string_view mantissa = text;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if ((text[i] == 'E' || text[i] == 'e') && (text[i + 1] == '-' || text[i + 1] == '+')) {
            m.scientific = true;
            m.expLetter = text[i];
            m.expPlus = text[i + 1] == '+';
            mantissa = text.substr(0, i);
            std::string_view rest = text.substr(i + 2);
            size_t n = 0;
            while (n < rest.size() && IsPlaceholder(rest[n])) {
                ++n;
            }
            m.expDigits = rest.substr(0, n);
            m.expSuffix = rest.substr(n);
            break;
        }
    }
    const size_t mark = mantissa.find('.');
    if (mark == std::string_view::npos) {
        m.integerPart = mantissa;
    } else {
        m.hasMark = true;
        m.integerPart = mantissa.substr(0, mark);
        m.fractionPart = mantissa.substr(mark + 1);
    }
    bool seenZero = false;
    for (char c : m.integerPart) {
        if (IsPlaceholder(c)) {
            ++m.integerPlaces;
            seenZero = seenZero || c == '0';
            if (seenZero) {
                ++m.requiredIntegers;
            }
        }
    }
    for (char c : m.fractionPart) {
        if (IsPlaceholder(c)) {
            ++m.fractionPlaces;
            if (c == '0') {
                m.requiredDecimals = m.fractionPlaces;
            }
        }
    }
    return m;
}

// The integer section of the mask filled with `digits` (already padded to the
// required places): right to left one digit per placeholder, the leftmost
// placeholder taking all digits that are left; other characters stay.
std::string FillInteger(std::string_view section, std::string digits) {
    size_t leftmost = std::string_view::npos;
    for (size_t i = 0; i < section.size(); ++i) {
        if (IsPlaceholder(section[i])) {
            leftmost = i;
            break;
        }
    }
    std::string reversed;
    for (size_t i = section.size(); i-- > 0;) {
        const char c = section[i];
        if (!IsPlaceholder(c)) {
            reversed += c;
        } else if (i == leftmost) {
            for (size_t k = digits.size(); k-- > 0;) {
                reversed += digits[k];
            }
            digits.clear();
        } else if (!digits.empty()) {
            reversed += digits.back();
            digits.pop_back();
        }
    }
    if (leftmost == std::string_view::npos) {
        // No integer places at all: the integer digits go before the mark.
        for (size_t k = digits.size(); k-- > 0;) {
            reversed += digits[k];
        }
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

// The fraction section filled with the first `shown` decimals of the number.
std::string FillFraction(std::string_view section, const Decimal& d, int shown) {
    std::string out;
    int place = 0;
    for (char c : section) {
        if (!IsPlaceholder(c)) {
            out += c;
        } else {
            if (place < shown) {
                out += d.DigitAfterMark(place);
            }
            ++place;
        }
    }
    return out;
}

// The decimals shown of a rounded number: the required ones, plus optional ones
// up to the last non-zero decimal.
int ShownDecimals(const Decimal& d, const Mask& m) {
    int shown = m.requiredDecimals;
    for (int p = m.fractionPlaces - 1; p >= shown; --p) {
        if (d.DigitAfterMark(p) != '0') {
            shown = p + 1;
            break;
        }
    }
    return shown;
}

// What a scan of the number at the start of a text finds.
struct NumberScan {
    size_t length = 0;         // 0 when the text does not start with a number
    bool negative = false;     // it starts with "-"
    std::uint64_t digits = 0;  // its digits as one whole number, "-0.50" giving 50
    int digitCount = 0;        // how many digits it has, before and after the mark
    int decimals = 0;          // how many of them follow the mark
    bool hasExponent = false;
};

// The most digits read into NumberScan::digits: fifteen digits make a whole
// number below 2^53, which a double holds exactly.
constexpr int kMostExactDigits = 15;
constexpr double kPowersOfTen[kMostExactDigits + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

NumberScan ScanNumber(std::string_view text) {
    NumberScan scan;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        scan.negative = text[i] == '-';
        ++i;
    }
    auto takeDigits = [&]() {
        const size_t first = i;
        while (i < text.size() && IsDigit(text[i])) {
            if (scan.digitCount + static_cast<int>(i - first) < kMostExactDigits) {
                scan.digits = scan.digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
            }
            ++i;
        }
        return static_cast<int>(i - first);
    };
    scan.digitCount = takeDigits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        scan.decimals = takeDigits();
        scan.digitCount += scan.decimals;
    }
    if (scan.digitCount == 0) {
        return NumberScan{};
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
            ++j;
        }
        const size_t first = j;
        while (j < text.size() && IsDigit(text[j])) {
            ++j;
        }
        if (j > first) {
            i = j;
            scan.hasExponent = true;
        }
    }
    scan.length = i;
    return scan;
}

}  // namespace

size_t NumberLength(std::string_view text) {
    return ScanNumber(text).length;
}

double NumericValue(std::string_view text) {
    // Finds the number's extent and converts it in place: no copy is made.
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) {
        ++start;
    }
    const NumberScan scan = ScanNumber(text.substr(start));
    if (scan.length == 0) {
        return 0;
    }
    if (!scan.hasExponent && scan.digitCount <= kMostExactDigits) {
        // The usual plain decimal: a whole number that a double holds exactly
        // over a power of ten it holds exactly. The one rounding of the
        // division gives the correctly rounded double, as the general
        // conversion below does.
        const double value = static_cast<double>(scan.digits) / kPowersOfTen[scan.decimals];
        return scan.negative ? -value : value;
    }
    const size_t end = start + scan.length;
    if (text[start] == '+') {
        ++start;  // the converter takes no plus sign
    }
    double value = 0;
    const auto res = std::from_chars(text.data() + start, text.data() + end, value);
    if (res.ec != std::errc() || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

std::string PlainDecimal(double value) {
    return Plain(value, true);
}

std::string PlainDecimalNoLeadingZero(double value) {
    return Plain(value, false);
}

std::string FormatMask(double value, std::string_view maskText) {
    if (maskText.empty()) {
        return PlainDecimal(value);
    }
    const Mask m = ParseMask(maskText);
    Decimal d = ToDecimal(value);
    int exponent = 0;
    if (m.scientific && !d.IsZero()) {
        // One integer digit in the mantissa.
        exponent = d.intLen - 1;
        d.intLen = 1;
        d.Round(m.fractionPlaces);
        if (d.intLen > 1) {  // 9.996 rounded up to 10.00
            exponent += d.intLen - 1;
            d.intLen = 1;
        }
    } else {
        d.Round(m.fractionPlaces);
    }

    std::string integerDigits = d.IntegerDigits();
    while (static_cast<int>(integerDigits.size()) < m.requiredIntegers) {
        integerDigits.insert(integerDigits.begin(), '0');
    }
    std::string out;
    if (value < 0 && !d.IsZero()) {
        out += '-';
    }
    out += FillInteger(m.integerPart, integerDigits);
    if (m.hasMark) {
        out += '.';
        out += FillFraction(m.fractionPart, d, ShownDecimals(d, m));
    }
    if (m.scientific) {
        out += m.expLetter;
        if (exponent < 0) {
            out += '-';
        } else if (m.expPlus) {
            out += '+';
        }
        std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
        int minDigits = 0;
        for (char c : m.expDigits) {
            if (c == '0') {
                ++minDigits;
            }
        }
        while (static_cast<int>(e.size()) < minDigits) {
            e.insert(e.begin(), '0');
        }
        out += e;
        out += m.expSuffix;
    }
    return out;
}

std::int16_t RoundToInt16(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= INT16_MIN) {
        return INT16_MIN;
    }
    if (value >= INT16_MAX) {
        return INT16_MAX;
    }
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<std::int16_t>(std::nearbyint(value));
}
