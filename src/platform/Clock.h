#pragma once
// The time of day. Tests install their own clock so no test waits real time.

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since local midnight, with fractions (0 <= t < 86400).
    virtual double SecondsSinceMidnight() = 0;
};

// The clock in use: the host's unless a test installed another.
Clock& CurrentClock();

// Installs `clock` (not owned) until replaced; nullptr restores the host's.
void SetClock(Clock* clock);

}  // namespace platform
