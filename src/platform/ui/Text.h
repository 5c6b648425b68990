#pragma once
// Conversions between the core's 8-bit texts and Qt's strings. File contents
// (calibration values, serial numbers, comments) are Latin-1; paths are in the
// host's file-name encoding.

#include <QString>
#include <string>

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

}  // namespace platform
