// SPDX-License-Identifier: GPL-3.0-or-later

#include "overview/ReportText.h"

#include <algorithm>
#include <cstdio>

// Converts text to UTF-8 and writes UTF-8 text as CSV, JSON, escaped terminal text or aligned
// tables. Utf8CharLength alone decides what a valid character is, and both IsValidUtf8 and
// NameToUtf8 step through text by its answer. ControlLength does the same for control characters,
// for HasControlCharacter and TerminalText; AlignedTable calls those two before it measures cells
// with Utf8Length. The CSV and JSON writers copy bytes without checking the encoding, so their
// input has to be UTF-8 already. No state is kept between calls.
std::string Latin1ToUtf8(std::string_view latin1) {
    const bool ascii = std::all_of(latin1.begin(), latin1.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        return std::string(latin1);
    }
    std::string out;
    out.reserve(latin1.size());
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            // Latin-1 codes equal the first 256 Unicode code points, so two bytes always suffice:
            // 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {

// The length of the valid UTF-8 character at text[i], or 0 when none starts
// there.
size_t Utf8CharLength(std::string_view text, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) {
        return 1;
    }
    size_t n = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so two-byte characters start at
    // 0xC2. Stray continuation bytes and 0xF5 upwards end in the final branch.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        low = c == 0xE0 ? 0xA0 : 0x80;   // no overlong form
        high = c == 0xED ? 0x9F : 0xBF;  // no surrogate
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        // After 0xF0 a second byte below 0x90 would encode a value under U+10000, which three
        // bytes can hold.
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // Has to come before the next bytes are read, since indexing a string_view checks no bounds; a
    // character cut off at the end counts as invalid.
    if (i + n > text.size()) {
        return 0;
    }
    // Only the second byte can have a narrowed range; later ones may be anything from 0x80 to
    // 0xBF.
    if (at(i + 1) < low || at(i + 1) > high) {
        return 0;
    }
    for (size_t k = 2; k < n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return n;
}

}  // namespace

// Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8CharLength(text, i);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

std::string NameToUtf8(std::string_view name) {
    if (IsValidUtf8(name)) {
        return std::string(name);
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < name.size();) {
        const size_t n = Utf8CharLength(name, i);
        if (n == 0) {
            const auto c = static_cast<unsigned char>(name[i]);
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
            // Moves on by one byte only, so a valid character right after a broken one survives:
            // the bytes C3 41 give "\xC3" followed by "A".
            ++i;
        } else {
            out.append(name.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string CsvField(std::string_view utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(utf8);
    }
    // For example, a"b becomes "a""b" with the outer quotes included.
    std::string out = "\"";
    for (const char c : utf8) {
        if (c == '"') {
            out += "\"\"";
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

// An empty field leaves nothing between its commas, and an empty list gives just the line end.
std::string CsvRecord(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out.push_back(',');
        }
        out += CsvField(fields[i]);
    }
    out += "\r\n";
    return out;
}

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out.push_back(ch);
                }
                break;
        }
    }
    out.push_back('"');
    return out;
}

// Counts code points, not screen columns: a combining accent counts as one of its own.
size_t Utf8Length(std::string_view utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

namespace {

// The length of the control character at `i` (1, or 2 for a C1 character in
// UTF-8), 0 when there is none.
size_t ControlLength(std::string_view utf8, size_t i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7F) {
        return 1;
    }
    // 0xC2 also leads U+00A0 to U+00BF, which are printable or harmless, so the second byte
    // decides: C2 9B is a control character, C2 A0 is not.
    if (c == 0xC2 && i + 1 < utf8.size()) {
        const auto next = static_cast<unsigned char>(utf8[i + 1]);
        return next >= 0x80 && next <= 0x9F ? 2 : 0;
    }
    return 0;
}

}  // namespace

bool HasControlCharacter(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (ControlLength(utf8, i) > 0) {
            return true;
        }
    }
    return false;
}

std::string TerminalText(std::string_view utf8) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = ControlLength(utf8, i);
        if (n == 0) {
            out.push_back(utf8[i++]);
            continue;
        }
        // The last byte is the code in both cases: for the pair C2 9B it is 9B, which is U+009B.
        const auto code = static_cast<unsigned char>(utf8[i + n - 1]);
        out += "\\x";
        out.push_back(kHex[code >> 4]);
        out.push_back(kHex[code & 0xF]);
        i += n;
    }
    return out;
}

// Measures all cells first, then writes the lines. Rows may differ in length; the longest one sets
// the number of columns.
std::string AlignedTable(const std::vector<std::vector<std::string>>& given) {
    // A control character of a file would act on the terminal: such cells
    // are shown escaped (copied only when there is one).
    std::vector<std::vector<std::string>> escaped;
    // The break below leaves only the inner loop; the test for an empty copy ends the outer one.
    for (size_t r = 0; r < given.size() && escaped.empty(); ++r) {
        for (const std::string& cell : given[r]) {
            if (HasControlCharacter(cell)) {
                escaped = given;
                break;
            }
        }
    }
    for (auto& row : escaped) {
        for (std::string& cell : row) {
            cell = TerminalText(cell);
        }
    }
    const std::vector<std::vector<std::string>>& rows = escaped.empty() ? given : escaped;
    // Character counts once per cell; the output reserved in one piece.
    std::vector<std::vector<size_t>> lengths(rows.size());
    std::vector<size_t> widths;
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        if (widths.size() < row.size()) {
            widths.resize(row.size(), 0);
        }
        lengths[r].resize(row.size());
        for (size_t c = 0; c < row.size(); ++c) {
            // Measured after escaping, so an escape character counts as the four characters shown
            // for it.
            lengths[r][c] = Utf8Length(row[c]);
            widths[c] = std::max(widths[c], lengths[r][c]);
        }
    }
    // One byte for the line end. Widths are in characters, so this is only an estimate, and the
    // string still grows when non-ASCII text needs more.
    size_t lineBytes = 1;
    for (const size_t w : widths) {
        lineBytes += w + 2;
    }
    std::string out;
    out.reserve(rows.size() * lineBytes);
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        const size_t start = out.size();
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0) {
                out += "  ";
            }
            out += row[c];
            if (c + 1 < row.size()) {
                out.append(widths[c] - lengths[r][c], ' ');
            }
        }
        // Empty cells at the end of a row leave padding and separators behind. The start bound
        // keeps the loop within this line, and off an empty string when the first row has no
        // cells.
        while (out.size() > start && out.back() == ' ') {
            out.pop_back();
        }
        out.push_back('\n');
    }
    return out;
}
