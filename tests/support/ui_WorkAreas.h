// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The openers of the main window's work areas replaced for the guard's
// lifetime (see shell/WorkAreas.h), so a test sees what Start opened without
// the window; the real windows come back however the test ends.

#include <utility>

#include "shell/WorkAreas.h"

namespace testsupport {

class ScopedWorkAreaOpeners {
public:
    ScopedWorkAreaOpeners(WorkAreaOpener stationList, WorkAreaOpener calibrationMenu) {
        SetWorkAreaOpenersForTesting(std::move(stationList), std::move(calibrationMenu));
    }
    ~ScopedWorkAreaOpeners() { SetWorkAreaOpenersForTesting({}, {}); }
    ScopedWorkAreaOpeners(const ScopedWorkAreaOpeners&) = delete;
    ScopedWorkAreaOpeners& operator=(const ScopedWorkAreaOpeners&) = delete;
};

}  // namespace testsupport
