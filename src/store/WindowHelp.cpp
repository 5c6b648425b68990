// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/WindowHelp.h"

#include <vector>

#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/SystemInfo.h"

namespace {

// UTF-8 to Latin-1; what Latin-1 has not becomes "?".
std::string ToLatin1(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte gives the length and the first bits of the code. For 0xC3 0xA9 the length
        // is 2, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9, which Latin-1 has.
        size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        unsigned code = c & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
        // Bytes 0x80 to 0xBF cannot start a character, and a sequence cut off by the end of the
        // text is refused before the loop below could read past it.
        bool valid = c >= 0xC0 && i + length <= utf8.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        out += valid && code <= 0xFF ? static_cast<char>(code) : '?';
        // After a broken sequence only its first byte is skipped, so a good character right behind
        // it is still read.
        i += valid ? length : 1;
    }
    return out;
}

std::string WithoutMarks(std::string text) {
    for (const std::string_view mark : {"**", "`"}) {
        // Erasing moves the rest of the text down to the same index, so the search goes on from
        // there.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            text.erase(at, mark.size());
        }
    }
    return text;
}

}  // namespace

std::string HelpFromReadme(std::string_view readme, std::string_view window) {
    // The closing marks belong to the match, so a window whose name merely begins with this one is
    // not taken.
    const std::string start = "- **" + std::string(window) + "**";
    std::string help;
    bool inside = false;
    size_t pos = 0;
    while (pos <= readme.size()) {
        size_t end = readme.find('\n', pos);
        if (end == std::string_view::npos) {
            end = readme.size();
        }
        std::string_view line = readme.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // After a last line without a line break this is one past the size, which ends the loop.
        pos = end + 1;
        if (!inside) {
            if (line.substr(0, start.size()) == start) {
                inside = true;
                // Only the list dash and its blank are dropped here; the marks around the name go
                // at the end.
                help = std::string(line.substr(2));
            }
            continue;
        }
        // The entry goes on in lines indented under it.
        if (line.size() < 2 || line.substr(0, 2) != "  ") {
            break;
        }
        const size_t text = line.find_first_not_of(' ');
        help += ' ';
        help += line.substr(text);
    }
    return WithoutMarks(help);
}

std::string WindowHelpText(std::string_view window) {
    for (const std::string& folder : platform::TemplateFolders()) {
        const std::string path = platform::JoinPath(folder, "README.md");
        std::string bytes;
        if (platform::IsFile(path) && platform::ReadFileBytes(path, bytes)) {
            // A README without the entry does not end the search: the next folder is tried.
            const std::string help = HelpFromReadme(bytes, window);
            if (!help.empty()) {
                return ToLatin1(help);
            }
        }
    }
    return "The help on this window is in the program's README (share/vantrel/README.md).";
}
