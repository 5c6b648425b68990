/*
 * Converts between month numbers and three-letter upper-case names, and cuts a line into
 * blank-separated words. The SplitWords that returns a list wraps the one that fills a caller's
 * vector, so both follow the same rules for separators and the limit of 30 words.
 */
#include "app/MainModule.h"

#include <array>

namespace {

constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr int kMaxWords = 30;

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

std::string GetMonthName(std::int16_t month) {
    if (month < 1 || month > 12) {
        return "";
    }
    return kMonths[static_cast<size_t>(month - 1)];
}

// The match is exact, so "Jan" gives 0, as does any other text not in the table.
std::int16_t GetMonthNumber(std::string_view month) {
    for (size_t i = 0; i < kMonths.size(); ++i) {
        if (month == kMonths[i]) {
            return static_cast<std::int16_t>(i + 1);
        }
    }
    return 0;
}

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words(kMaxWords);
    const int n = SplitWords(line, words);
    words.resize(static_cast<size_t>(n));
    return words;
}

int SplitWords(std::string_view line, std::vector<std::string>& words) {
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        words[i].clear();
    }
    std::string work;
    work.reserve(line.size());
    // Control characters used as separators become blanks first, so a single search for a blank
    // finds each word's end: AB, a tab, 12 and CR LF become "AB 12 ", which gives AB and 12.
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\r' && i + 1 < line.size() && line[i + 1] == '\n') {
            work += ' ';
            ++i;
        } else if (c == '\0' || c == '\t' || c == '\r' || c == '\n' || c == 8 || c == 11 ||
                   c == 12) {
            work += ' ';
        } else {
            work += c;
        }
    }
    std::string_view rest = TrimBlanks(work);
    int count = 0;
    // Words past the vector's size or past 30 are dropped; the vector is not grown.
    const int room =
        static_cast<int>(words.size()) < kMaxWords ? static_cast<int>(words.size()) : kMaxWords;
    while (count < room && !rest.empty()) {
        const size_t blank = rest.find(' ');
        if (blank == std::string_view::npos) {
            words[static_cast<size_t>(count++)] = std::string(rest);
            break;
        }
        words[static_cast<size_t>(count++)] = std::string(rest.substr(0, blank));
        // Trimming again skips a whole run of blanks, so no empty words arise.
        rest = TrimBlanks(rest.substr(blank));
    }
    return count;
}
