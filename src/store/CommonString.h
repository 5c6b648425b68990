// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Texts from the system, the timed wait and date checks. The pure text and
// date helpers are common/ ones (below the data models and the store); this
// module adds the wait, which needs the clock.

#include "common/Dates.h"
#include "common/Text.h"

#include <functional>

// Busy-waits on the clock (no window events are handled); waits at most 500 s.
// False at once for a negative time.
bool WaitSeconds(double seconds);
// The same wait, running `betweenReadings` between two readings of the clock
// (e.g. to handle window events and pause, so the wait does not spin).
bool WaitSeconds(double seconds, const std::function<void()>& betweenReadings);
