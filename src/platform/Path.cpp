// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Path.h"

#include <QFile>
#include <QString>

namespace platform {

// Builds paths and checks or encodes single file names, on plain strings and without touching the
// disk. JoinPath is a wrapper that hands a fresh string to JoinPathInto. That one clears `out`
// before it reads its inputs, so neither view may point into `out`. An empty folder still gets a
// separator: "" and "x" give "/x" on Linux.
void JoinPathInto(std::string& out, std::string_view folder, std::string_view name) {
    const bool separated =
        !folder.empty() && (folder.back() == '/' || folder.back() == kPathSeparator);
    out.clear();
    out.reserve(folder.size() + 1 + name.size());
    out += folder;
    if (!separated) {
        out += kPathSeparator;
    }
    out += name;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    // Made in one piece: a listing joins a path for every file it lists.
    std::string out;
    JoinPathInto(out, folder, name);
    return out;
}

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char ch : name) {
        // As a signed char, a byte from 0x80 up would be negative and fail the control-character
        // test; unsigned, the bytes of UTF-8 letters pass.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            return false;
        }
        switch (c) {
            case '<':
            case '>':
            case ':':
            case '"':
            case '/':
            case '\\':
            case '|':
            case '?':
            case '*':
                return false;
            default:
                break;
        }
    }
    return true;
}

// Each byte is taken as the character of the same number, so 0xE9 becomes the two bytes C3 A9
// where names are UTF-8.
std::string HostFileName(std::string_view text) {
    return QFile::encodeName(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())))
        .toStdString();
}

}  // namespace platform
