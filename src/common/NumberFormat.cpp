// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits of a Decimal: never more than seventeen (fifteen significant
// digits, one more when rounding carries), so they live in the object itself.
class Digits {
public:
    bool empty() const { return n_ == 0; }
    size_t size() const { return n_; }
    char operator[](size_t i) const { return d_[i]; }
    char& operator[](size_t i) { return d_[i]; }
    char back() const { return d_[n_ - 1]; }
    void pop_back() { --n_; }
    void clear() { n_ = 0; }
    void push_back(char c) {
        if (n_ < sizeof d_) {
            d_[n_++] = c;
        }
    }
    void reserve(size_t) {}
    void resize(size_t n) { n_ = std::min(n, n_); }
    void assign(const char* text, size_t n) {
        n_ = std::min(n, sizeof d_);
        std::memcpy(d_, text, n_);
    }
    // Removes the first `count` digits.
    void erase(size_t, size_t count) {
        std::memmove(d_, d_ + count, n_ - count);
        n_ -= count;
    }
    // Puts a digit before the first.
    void push_front(char c) {
        std::memmove(d_ + 1, d_, std::min(n_, sizeof d_ - 1));
        d_[0] = c;
        n_ = std::min(n_ + 1, sizeof d_);
    }

private:
    char d_[24];
    size_t n_ = 0;
};

// A non-negative decimal number 0.d1d2d3... x 10^intLen; no digits means zero.
// The digits carry no trailing zeros.
struct Decimal {
    Digits digits;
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
                digits.push_front('1');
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

// The digits of a plain decimal as a Decimal: what ToDecimal gives for the
// value it reads as (its fifteen or fewer digits are the value's own).
Decimal DecimalOfDigits(std::uint64_t digits, int decimals) {
    Decimal d;
    if (digits == 0) {
        return d;
    }
    // The digits written from the last on, its trailing zeros left out.
    char buf[24];
    char* end = buf + sizeof buf;
    char* at = end;
    int count = 0;
    while (digits % 10 == 0) {
        digits /= 10;
        ++count;
    }
    const char* last = end;
    for (; digits != 0; digits /= 10) {
        *--at = static_cast<char>('0' + digits % 10);
    }
    count += static_cast<int>(last - at);
    d.digits.assign(at, static_cast<size_t>(last - at));
    d.intLen = count - decimals;
    return d;
}

Decimal ToDecimal(const ShownNumber& n) {
    return n.plain ? DecimalOfDigits(n.digits, n.decimals) : ToDecimal(n.value);
}

// A text built character by character in a buffer on the stack (a longer one
// on the heap) and handed out whole: std::string's own appends are a call
// each.
class TextBuilder {
public:
    // `most`: the most characters that will be put.
    explicit TextBuilder(size_t most) {
        if (most > sizeof small_) {
            big_.resize(most);
        }
    }
    void Put(char c) { Data()[n_++] = c; }
    void Put(std::string_view text) {
        std::memcpy(Data() + n_, text.data(), text.size());
        n_ += text.size();
    }
    std::string Text() { return std::string(Data(), n_); }

private:
    char* Data() { return big_.empty() ? small_ : big_.data(); }
    char small_[96];
    std::string big_;
    size_t n_ = 0;
};

std::string PlainOf(const Decimal& d, bool negative, bool leadingZero) {
    if (d.IsZero()) {
        return "0";
    }
    const int decimals = static_cast<int>(d.digits.size()) - d.intLen;
    TextBuilder out(static_cast<size_t>(3 + std::max(d.intLen, 1) + std::max(decimals, 0)));
    if (negative) {
        out.Put('-');
    }
    if (d.intLen <= 0) {
        if (leadingZero) {
            out.Put('0');
        }
    } else {
        for (int i = 0; i < d.intLen; ++i) {
            out.Put(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0');
        }
    }
    if (decimals > 0) {
        out.Put('.');
        for (int p = 0; p < decimals; ++p) {
            out.Put(d.DigitAfterMark(p));
        }
    }
    return out.Text();
}

std::string Plain(double value, bool leadingZero) {
    return PlainOf(ToDecimal(value), value < 0, leadingZero);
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

double ValueAsShown(double value) {
    const double shown = NumericValue(Plain(value, true));
    return shown == 0 ? 0.0 : shown;
}

namespace {

// ShownNumberOf(value) where `d` is ToDecimal(value).
ShownNumber ShownNumberOfDecimal(const Decimal& d, double value) {
    ShownNumber n;
    if (d.IsZero()) {
        n.plain = true;
        return n;
    }
    // PlainDecimal's text: the integer digits (a "0" when there are none),
    // then the decimals; NumericValue reads it directly when it has at most
    // fifteen digits in all.
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.intLen);
    const int written = std::max(d.intLen, 1) + decimals;
    if (written > kMostExactDigits) {
        n.value = ValueAsShown(value);
        return n;
    }
    std::uint64_t digits = 0;
    for (size_t i = 0; i < d.digits.size(); ++i) {
        digits = digits * 10 + static_cast<std::uint64_t>(d.digits[i] - '0');
    }
    for (int i = static_cast<int>(d.digits.size()); i < d.intLen; ++i) {
        digits *= 10;  // the zeros of a whole number before the mark
    }
    const double shown = static_cast<double>(digits) / kPowersOfTen[decimals];
    n.plain = true;
    n.digits = digits;
    n.decimals = decimals;
    n.negative = value < 0;
    n.value = value < 0 ? -shown : shown;
    return n;
}

}  // namespace

ShownNumber ShownNumberOf(double value) {
    return ShownNumberOfDecimal(ToDecimal(value), value);
}

ShownNumber ShownNumberTimesPowerOfTen(const ShownNumber& number, int power) {
    const double value = number.value * kPowersOfTen[power];
    if (!number.plain || number.digits == 0) {
        return ShownNumberOf(value);
    }
    // The product rounded to fifteen digits is the shifted decimal itself
    // (it lies within two roundings of it, and fifteen-digit decimals lie
    // further apart), so the digits are shifted instead of found again.
    Decimal d = DecimalOfDigits(number.digits, number.decimals);
    d.intLen += power;
    return ShownNumberOfDecimal(d, value);
}

ShownNumber ReadShownNumber(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) {
        ++start;
    }
    const NumberScan scan = ScanNumber(text.substr(start));
    ShownNumber n;
    if (scan.length == 0) {
        return n;
    }
    if (!scan.hasExponent && scan.digitCount <= kMostExactDigits) {
        // Read as NumericValue reads it; its fifteen digits are its plain form.
        const double value = static_cast<double>(scan.digits) / kPowersOfTen[scan.decimals];
        n.plain = true;
        n.digits = scan.digits;
        n.decimals = scan.decimals;
        n.negative = scan.negative && value != 0;
        n.value = value == 0 ? 0.0 : (scan.negative ? -value : value);
        return n;
    }
    n.value = ValueAsShown(NumericValue(text));
    return n;
}

double NumericValueAsShown(std::string_view text) {
    return ReadShownNumber(text).value;
}

std::string PlainDecimal(const ShownNumber& number) {
    if (!number.plain || number.digits == 0) {
        return PlainOf(ToDecimal(number), number.value < 0, true);
    }
    // The digits kept written out as they are, without a Decimal between:
    // what PlainOf writes of them (the trailing zeros after the mark left
    // out, a zero before the mark of a number below 1).
    char digits[24];
    int n = 0;
    for (std::uint64_t rest = number.digits; rest != 0; rest /= 10) {
        digits[n++] = static_cast<char>('0' + rest % 10);
    }
    std::reverse(digits, digits + n);
    int decimals = number.decimals;
    while (decimals > 0 && digits[n - 1] == '0') {
        --n;
        --decimals;
    }
    TextBuilder out(static_cast<size_t>(4 + n + decimals));
    if (number.value < 0) {
        out.Put('-');
    }
    if (n <= decimals) {
        out.Put('0');
        out.Put('.');
        for (int i = n; i < decimals; ++i) {
            out.Put('0');
        }
        out.Put(std::string_view(digits, static_cast<size_t>(n)));
    } else {
        out.Put(std::string_view(digits, static_cast<size_t>(n - decimals)));
        if (decimals > 0) {
            out.Put('.');
            out.Put(std::string_view(digits + n - decimals, static_cast<size_t>(decimals)));
        }
    }
    return out.Text();
}

std::string PlainDecimalNoLeadingZero(double value) {
    return Plain(value, false);
}

namespace {

// The parsed form of a mask. A table formats its rows with the same few
// masks, column after column: the last ones parsed are kept (per thread).
const Mask& ParsedMask(std::string_view text) {
    struct Entry {
        std::string text;  // the pieces of `mask` point into it
        Mask mask;
        bool used = false;
    };
    constexpr size_t kKept = 8;
    thread_local Entry kept[kKept];
    thread_local size_t next = 0;
    for (const Entry& e : kept) {
        if (e.used && e.text == text) {
            return e.mask;
        }
    }
    Entry& e = kept[next];
    next = (next + 1) % kKept;
    e.text.assign(text);
    e.mask = ParseMask(e.text);
    e.used = true;
    return e.mask;
}

std::string FormatDecimal(Decimal d, bool negative, std::string_view maskText) {
    if (maskText.empty()) {
        return PlainOf(d, negative, true);
    }
    const Mask& m = ParsedMask(maskText);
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

    // Written straight into the result: the integer digits padded with zeros
    // to the required places, filled into the integer section right to left
    // one per placeholder, the leftmost placeholder taking all that are left
    // (no placeholder: all of them before the section); then the decimals.
    const int own = std::max(d.intLen, 0);
    const int count = std::max(own, m.requiredIntegers);
    TextBuilder out(static_cast<size_t>(count) + maskText.size() + 16);
    if (negative && !d.IsZero()) {
        out.Put('-');
    }
    auto integerDigit = [&](int i) {
        const int k = i - (count - own);
        return k >= 0 && k < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(k)]
                                                               : '0';
    };
    const int placeholders = m.integerPlaces;
    if (placeholders == 0) {
        for (int i = 0; i < count; ++i) {
            out.Put(integerDigit(i));
        }
        out.Put(m.integerPart);
    } else {
        int j = 0;
        for (const char c : m.integerPart) {
            if (!IsPlaceholder(c)) {
                out.Put(c);
                continue;
            }
            if (j == 0) {
                for (int i = 0; i < count - (placeholders - 1); ++i) {
                    out.Put(integerDigit(i));
                }
            } else if (const int i = count - placeholders + j; i >= 0) {
                out.Put(integerDigit(i));
            }
            ++j;
        }
    }
    if (m.hasMark) {
        out.Put('.');
        const int shown = ShownDecimals(d, m);
        int place = 0;
        for (const char c : m.fractionPart) {
            if (!IsPlaceholder(c)) {
                out.Put(c);
            } else {
                if (place < shown) {
                    out.Put(d.DigitAfterMark(place));
                }
                ++place;
            }
        }
    }
    if (m.scientific) {
        out.Put(m.expLetter);
        if (exponent < 0) {
            out.Put('-');
        } else if (m.expPlus) {
            out.Put('+');
        }
        char buf[16];
        const auto res = std::to_chars(buf, buf + sizeof buf, exponent < 0 ? -exponent : exponent);
        int minDigits = 0;
        for (char c : m.expDigits) {
            if (c == '0') {
                ++minDigits;
            }
        }
        for (int pad = minDigits - static_cast<int>(res.ptr - buf); pad > 0; --pad) {
            out.Put('0');
        }
        out.Put(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
        out.Put(m.expSuffix);
    }
    return out.Text();
}

}  // namespace

std::string FormatMask(double value, std::string_view maskText) {
    return FormatDecimal(ToDecimal(value), value < 0, maskText);
}

std::string FormatMask(const ShownNumber& number, std::string_view maskText) {
    return FormatDecimal(ToDecimal(number), number.value < 0, maskText);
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
