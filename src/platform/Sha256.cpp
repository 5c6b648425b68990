// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Sha256.h"

#include <QByteArrayView>
#include <QCryptographicHash>

namespace platform {

// Hashes bytes in memory with Qt and tests whether a text has the form of such a hash, without
// looking at what it was made from.
std::string Sha256Hex(std::string_view bytes) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                 QCryptographicHash::Sha256);
    return digest.toHex().toStdString();
}

bool IsSha256Hex(std::string_view text) {
    if (text.size() != 64) {
        return false;
    }
    for (const char c : text) {
        // Upper-case digits are refused, so one hash has one accepted spelling, the one toHex
        // gives.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace platform
