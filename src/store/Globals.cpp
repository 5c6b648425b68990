// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/Globals.h"

#include <cstdio>

// Formats the version numbers, zero-padded to two digits, and puts the title before them for the
// caption.
std::string VersionString() {
    char buf[16];
    std::snprintf(buf, sizeof buf, "A.%02d.%02d", kVersionMajor, kVersionMinor);
    return buf;
}

std::string AppCaption() {
    return std::string(kAppTitle) + " - " + VersionString();
}
