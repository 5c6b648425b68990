// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/OSVersion.h"

#include "platform/SystemInfo.h"

// Both texts start empty and are filled from a single platform query when GetOSVersionText is
// called.
std::string gOSPlatform;
std::string gOSVersion;

void GetOSVersionText() {
    platform::OSVersion v;
    if (!platform::QueryOSVersion(v)) {
        gOSVersion = "FAIL";
        return;
    }
    gOSPlatform = v.platform;
    gOSVersion = v.numbers;
}
