// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/CommonString.h"

#include "platform/Clock.h"

bool WaitSeconds(double seconds) {
    return WaitSeconds(seconds, {});
}

bool WaitSeconds(double seconds, const std::function<void()>& betweenReadings) {
    const auto between = [&betweenReadings] {
        if (betweenReadings) {
            betweenReadings();
        }
    };
    if (seconds > 500) {
        seconds = 500;
    }
    if (seconds < 0) {
        return false;
    }
    platform::Clock& clock = platform::CurrentClock();
    const double start = clock.SecondsSinceMidnight();
    double end = start + seconds;
    if (end >= 86400) {
        // Wait for the clock to wrap at midnight first. A reading equal to the
        // start is not a wrap: the clock has simply not moved on yet, and taking
        // it for one would end the wait at once.
        while (clock.SecondsSinceMidnight() >= start) {
            between();
        }
        end -= 86400;
    }
    while (clock.SecondsSinceMidnight() < end) {
        between();
    }
    return true;
}
