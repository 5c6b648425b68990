// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The time of day. Tests install their own clock so no test waits real time.

namespace platform {

// A day of the calendar: year, month 1..12, day 1..31.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since local midnight, with fractions (0 <= t < 86400).
    virtual double SecondsSinceMidnight() = 0;
    // Today's local date; the host's calendar unless a clock says otherwise.
    virtual CalendarDate Today();
    // Lets about `seconds` pass without using the processor (the host's
    // clock sleeps); a clock of the tests may move its time on instead. Does
    // nothing unless a clock says otherwise.
    virtual void Pause(double seconds);
    // The time of the world (UTC) in nanoseconds since 1970-01-01, for what
    // is recorded (when a version was kept); the host's clock unless a clock
    // says otherwise.
    virtual long long UtcNanoseconds();
};

// The clock in use: the host's unless a test installed another.
Clock& CurrentClock();

// Installs `clock` (not owned) until replaced; nullptr restores the host's.
void SetClock(Clock* clock);

}  // namespace platform
