// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one conversion between the core's paths (std::string in the host's
// file-name encoding) and Qt's QString paths.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>
#include <string_view>

namespace platform {

inline QString ToQPath(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

inline std::string FromQPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace platform
