// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Path.h"

#include <QFile>
#include <QString>

namespace platform {

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (out.empty() || (out.back() != '/' && out.back() != kPathSeparator)) {
        out += kPathSeparator;
    }
    out += name;
    return out;
}

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char ch : name) {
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

std::string HostFileName(std::string_view text) {
    return QFile::encodeName(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())))
        .toStdString();
}

}  // namespace platform
