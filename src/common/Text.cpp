// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/Text.h"

namespace {

// Trims, upper-cases, compares and splits text byte by byte, without asking the locale. Trimming
// takes only the space for a blank, while word splitting breaks at a wider set of characters. The
// copying forms of trimming and splitting call the other form, so each loop stands in one place.
constexpr size_t kMaxWords = 30;

// The characters a word split takes for blanks.
bool IsWordBreak(char c) {
    return c == ' ' || c == '\0' || c == '\t' || c == '\r' || c == '\n' || c == 8 || c == 11 ||
           c == 12;
}

}  // namespace

std::string TrimAtNull(std::string_view text) {
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
        text = text.substr(0, nul);
    }
    // Runs after the cut, so blanks that stood before the NUL go as well: "AB", two blanks, NUL,
    // "xy" gives "AB".
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string_view TrimBlanksView(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

std::string TrimBlanks(std::string_view text) {
    return std::string(TrimBlanksView(text));
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Bytes outside a to z compare as they are, so an accented letter matches only the same bytes.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words(kMaxWords);
    const int n = SplitWords(line, words);
    // Drops the entries that received no word, so the list's size is the word count.
    words.resize(static_cast<size_t>(n));
    return words;
}

int SplitWords(std::string_view line, std::vector<std::string>& words) {
    // Written as i + 1 < size because size - 1 would wrap round for an empty list. The last entry
    // keeps its old text unless a word reaches it, so go by the returned count.
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        words[i].clear();
    }
    const size_t room = words.size() < kMaxWords ? words.size() : kMaxWords;
    size_t count = 0;
    size_t i = 0;
    // Every break character is a blank and runs of blanks are one, so a word is
    // simply a run of other characters.
    while (count < room) {
        while (i < line.size() && IsWordBreak(line[i])) {
            ++i;
        }
        // Trailing blanks end here, before an empty word could be stored.
        if (i == line.size()) {
            break;
        }
        const size_t start = i;
        while (i < line.size() && !IsWordBreak(line[i])) {
            ++i;
        }
        words[count++].assign(line.data() + start, i - start);
    }
    return static_cast<int>(count);
}
