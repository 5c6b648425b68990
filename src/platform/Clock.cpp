// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Clock.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTime>
#include <chrono>
#include <cmath>
#include <thread>

namespace platform {
namespace {

// The time of day, read once from the wall clock and then carried forward on
// a steady clock, so a daylight-saving change or a clock adjustment cannot
// stretch a running wait by an hour.
class HostClock final : public Clock {
public:
    double SecondsSinceMidnight() override {
        if (!steady_.isValid()) {
            start_ = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
            steady_.start();
        }
        return std::fmod(start_ + static_cast<double>(steady_.nsecsElapsed()) / 1e9, 86400.0);
    }
    void Pause(double seconds) override {
        if (seconds > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }
    }

private:
    QElapsedTimer steady_;
    double start_ = 0;
};

HostClock gHostClock;
Clock* gClock = &gHostClock;

}  // namespace

CalendarDate Clock::Today() {
    const QDate today = QDate::currentDate();
    return CalendarDate{today.year(), today.month(), today.day()};
}

void Clock::Pause(double) {}

long long Clock::UtcNanoseconds() {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count());
}

Clock& CurrentClock() {
    return *gClock;
}

void SetClock(Clock* clock) {
    gClock = clock != nullptr ? clock : &gHostClock;
}

}  // namespace platform
