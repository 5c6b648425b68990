// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A clock that moves only when asked: each reading advances it by `step`
// seconds, wrapping at midnight; its date is fixed. Its world time (UTC, what
// the history records) starts at 2024-05-01T12:00:00Z and moves one second
// at each reading. Installed for the lifetime of the object.

#include "platform/Clock.h"

namespace testsupport {

class FakeClock final : public platform::Clock {
public:
    explicit FakeClock(double start = 0.0, double step = 0.25) : now_(start), step_(step) {
        platform::SetClock(this);
    }
    ~FakeClock() override { platform::SetClock(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    double SecondsSinceMidnight() override {
        const double t = now_;
        now_ += step_;
        if (now_ >= 86400.0) {
            now_ -= 86400.0;
        }
        ++readings_;
        elapsed_ += step_;
        return t;
    }
    void Set(double t) { now_ = t; }
    // The date the clock gives as today (1 JAN 2000 unless set).
    platform::CalendarDate Today() override { return today_; }
    void SetToday(int year, int month, int day) { today_ = {year, month, day}; }
    long long UtcNanoseconds() override {
        const long long t = utc_;
        utc_ += 1'000'000'000LL;
        return t;
    }
    double now() const { return now_; }
    // Total simulated time that passed through readings.
    double elapsed() const { return elapsed_; }
    long readings() const { return readings_; }

private:
    double now_;
    double step_;
    platform::CalendarDate today_{2000, 1, 1};
    long long utc_ = 1'714'564'800'000'000'000LL;  // 2024-05-01T12:00:00Z
    double elapsed_ = 0;
    long readings_ = 0;
};

}  // namespace testsupport
