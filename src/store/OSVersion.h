// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The operating system line of the main window.

#include <string>

extern std::string gOSPlatform;
extern std::string gOSVersion;

// Sets gOSPlatform and gOSVersion; gOSVersion "FAIL" when the system cannot be
// asked (gOSPlatform is then left as it was).
void GetOSVersionText();
