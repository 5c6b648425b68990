// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Deterministic changes to a file's bytes for the round-trip tests and the
// fuzz runs: the same seed gives the same files on every host.

#include <cstdint>
#include <string>
#include <vector>

namespace roundtrip {

// splitmix64: small, fast and the same everywhere (the standard library's
// distributions are not).
class Random {
public:
    // Any seed will do, 0 included, since the state is moved on before it is first used.
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        // The state only steps by a fixed odd number, wrapping at 64 bits as unsigned arithmetic
        // does, so it runs through all 2^64 values before repeating. The lines below scramble a
        // copy and leave the state alone. Changing any constant or shift changes the files a seed
        // gives.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1 (n > 0)
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
    // True once in n draws on average; n = 1 is always true, and n = 0 is not allowed because
    // Below divides by it.
    bool OneIn(size_t n) { return Below(n) == 0; }

private:
    std::uint64_t state_;
};

// Characters and lines that mean something to the readers.
inline const std::string& InterestingChars() {
    // The length is passed so that the text is not measured by its first null character. Keep it
    // in step with the literal: a count beyond the literal's array would read past its end.
    static const std::string chars = std::string(" :*!#%m.-+E05789\r\n\t,\"aXp", 25) + '\0';
    return chars;
}

inline const std::vector<std::string>& InterestingLines() {
    // Lines are drawn by index, so adding, removing or moving one changes what a seed gives. Some
    // entries differ from a neighbour only in letter case or a trailing blank, such as "!END",
    // "!End" and "!END ".
    static const std::vector<std::string> lines = {
        "!END",
        "!End",
        "!END ",
        "!",
        "*",
        "* : ",
        "*  :  :  :  : ",
        "#CAL_DATE : 1.500112",
        "#DUE_DATE : 9E991399",
        "#SER_NO   : a:b, c",
        "#COMMENT",
        "#CS301A    :     77",
        "#CS303A    :     *",
        "#CS305A    :     1",
        "#CS308A    :     /",
        "!DC Resistance",
        "!Series Inductance and/or Parallel Capacitance at 1MHz",
        "!High Freqency Calibration Results",
        "! 100 ohm (MODEL QX RS406A)",
        "! 100 kohm (MODEL QX RS409A)",
        "! 1 kohm (MODEL QX RS407A)",
        "! 10 kohm (MODEL QX RS408A)",
        "*        1 :   10.001 ohm :          : 0.123 ohm :   0.002 ohm",
        "*        9 :   10.001 ohm :       0.5 :      0.123 ohm :   0.002 ohm",
        "*   RS405A :        10 ohm :      10.000  ohm :         %",
        "*   RS405A :        10 ohm :      10.000  ohm : 25 ppm",
        "*         1000 :       1.000012pF :           :            0.00001 :   0.00002",
        "*      50:    100.0     : (Ref.)    :     0.0    :    0.0    :     0.0  ",
        "*    1000:              :    0.0    :     0.0    :    0.0    :     0.0  ",
        "* 10  :   5.00E07   :  ",
        "*     :   5.00E07   :  10.0000",
        "QX PW20A, 4711",
    };
    return lines;
}

// Only the pair "\r\n" ends a line; a lone "\r" or "\n" stays inside it. "a\r\n" gives one line
// and no empty one after it, and empty input gives no lines.
inline std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        // The last line may lack its end; what is left is kept as a line.
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Ends every line, the last one too, so "a\r\nb" comes back from SplitLines and JoinLines as
// "a\r\nb\r\n".
inline std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// One to four random changes: bytes replaced, inserted or deleted, lines
// duplicated, dropped, swapped or inserted, or the end cut off.
inline std::string Mutate(std::string bytes, Random& rnd) {
    const std::string& chars = InterestingChars();
    // Each change works on the result of the one before. A change can come to nothing, so the
    // bytes returned may equal those given.
    const size_t changes = 1 + rnd.Below(4);
    for (size_t n = 0; n < changes; ++n) {
        // 0 to 3 each pick one change to the bytes; 4 to 7 fall to default, so half of the draws
        // change whole lines.
        switch (rnd.Below(8)) {
            case 0:
                // An earlier change may have emptied the file, and Below must not be given 0.
                if (!bytes.empty()) {
                    bytes[rnd.Below(bytes.size())] = chars[rnd.Below(chars.size())];
                }
                break;
            case 1:
                // The + 1 allows a place after the last byte, which also makes this work on empty
                // input.
                bytes.insert(
                    bytes.begin() + static_cast<std::ptrdiff_t>(rnd.Below(bytes.size() + 1)),
                    chars[rnd.Below(chars.size())]);
                break;
            case 2:
                if (!bytes.empty()) {
                    const size_t at = rnd.Below(bytes.size());
                    // Asks for one to eight bytes; erase stops at the end of the string if fewer
                    // are left.
                    bytes.erase(at, 1 + rnd.Below(8));
                }
                break;
            case 3:
                if (!bytes.empty()) {
                    // The new length is at most size - 1, so at least one byte goes, and possibly
                    // all.
                    bytes.resize(rnd.Below(bytes.size()));
                }
                break;
            default: {
                std::vector<std::string> lines = SplitLines(bytes);
                // Can equal the number of lines, a place only the insertion can use; duplicating
                // and dropping then do nothing.
                const size_t at = rnd.Below(lines.size() + 1);
                switch (rnd.Below(4)) {
                    case 0:
                        if (at < lines.size()) {
                            // Inserting an element of the vector into itself is allowed here: the
                            // standard requires insert to cope with a reference to its own
                            // element.
                            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                                         lines[at]);
                        }
                        break;
                    case 1:
                        if (at < lines.size()) {
                            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
                        }
                        break;
                    case 2:
                        if (lines.size() >= 2) {
                            // Both draws may pick the same line, which leaves the order as it was.
                            std::swap(lines[rnd.Below(lines.size())],
                                      lines[rnd.Below(lines.size())]);
                        }
                        break;
                    default: {
                        const auto& pool = InterestingLines();
                        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                                     pool[rnd.Below(pool.size())]);
                        break;
                    }
                }
                // Runs even if no line was changed, so a missing line end at the end of the file
                // is added in any case.
                bytes = JoinLines(lines);
                break;
            }
        }
    }
    return bytes;
}

}  // namespace roundtrip
