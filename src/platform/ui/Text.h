// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Conversions between the core's 8-bit texts and Qt's strings. File contents
// (calibration values, serial numbers, comments) are Latin-1; paths are in the
// host's file-name encoding.
//
// A name on disk is bytes, and not every name is valid in the host's encoding
// (a folder copied from a Windows share is named in Latin-1). Such a name is
// only shown through FromName; the program keeps and uses its bytes, never a
// text converted back from what is shown.

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <string>
#include <string_view>

#include "platform/QtPath.h"

namespace platform {

inline QString FromFileText(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string ToFileText(const QString& s) {
    return s.toLatin1().toStdString();
}

inline QString FromPath(const std::string& s) {
    return ToQPath(s);
}
inline std::string ToPath(const QString& s) {
    return FromQPath(s);
}

// A file or folder name as shown: decoded as UTF-8 when it is valid UTF-8,
// otherwise each byte as its Latin-1 character, as the files' own texts are
// ("\xe9tat" shows "\u00e9tat"). For showing only: two names may show alike.
inline QString FromName(std::string_view name) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                    QStringConverter::Flag::ConvertInitialBom);
    QString shown = utf8.decode(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
    if (!utf8.hasError()) {
        return shown;
    }
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace platform
