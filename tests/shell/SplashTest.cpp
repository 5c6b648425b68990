// SPDX-License-Identifier: GPL-3.0-or-later
// The splash's one-second stand: it waits on the clock without spinning,
// handling window events and pausing between readings.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "platform/Clock.h"
#include "shell/frmSplash.h"

namespace {

// A clock whose time moves mostly while the program pauses: each reading
// moves it on by a millisecond only, each pause by the time paused. A wait
// that spins reads it a thousand times a second and pauses never.
class PausingClock final : public platform::Clock {
public:
    explicit PausingClock(double start) : now_(start) { platform::SetClock(this); }
    ~PausingClock() override { platform::SetClock(nullptr); }

    double SecondsSinceMidnight() override {
        const double t = now_;
        Advance(0.001);
        ++readings;
        return t;
    }
    void Pause(double seconds) override {
        Advance(seconds);
        paused += seconds;
        ++pauses;
    }

    long readings = 0;
    long pauses = 0;
    double paused = 0;
    double elapsed = 0;

private:
    void Advance(double s) {
        now_ += s;
        elapsed += s;
        if (now_ >= 86400.0) {
            now_ -= 86400.0;
        }
    }
    double now_;
};

TEST(SplashStand, WaitsTheSecondPausingBetweenReadingsAndHandlingEvents) {
    for (double start : {36000.0, 86399.5}) {  // the second time across midnight
        PausingClock clock(start);
        frmSplash splash;
        splash.show();
        clock.readings = 0;  // the one reading of when it was shown
        bool eventHandled = false;
        QTimer::singleShot(0, [&] { eventHandled = splash.isVisible(); });
        splash.Stand(1.0);
        EXPECT_GE(clock.elapsed, 1.0) << start;
        EXPECT_LT(clock.elapsed, 1.1) << start;
        // Readings follow pauses, but for the first two and the one after the
        // midnight wrap.
        EXPECT_LE(clock.readings, clock.pauses + 3) << start;
        EXPECT_GE(clock.paused, 0.9) << start;
        EXPECT_TRUE(eventHandled) << start;
        splash.Unload();
    }
}

// Shown before the main window was built, the splash stands out the rest of
// its second: the building counts, across midnight too, and once the second
// is over it stands no more.
TEST(SplashStand, UntilCountsTheTimeSinceItWasShown) {
    for (double start : {36000.0, 86399.8}) {
        PausingClock clock(start);
        frmSplash splash;
        splash.show();
        clock.Pause(0.4);  // the main window being built
        const double before = clock.elapsed;
        splash.StandUntil(1.0);
        EXPECT_GE(clock.elapsed - before, 0.58) << start;
        EXPECT_LT(clock.elapsed - before, 0.65) << start;
        clock.Pause(2.0);
        const double after = clock.elapsed;
        splash.StandUntil(1.0);
        EXPECT_LT(clock.elapsed - after, 0.01) << start;
        splash.Unload();
    }
}

TEST(SplashStand, ANegativeTimeEndsAtOnce) {
    PausingClock clock(100.0);
    frmSplash splash;
    splash.Stand(-1.0);
    EXPECT_EQ(clock.readings, 0);
    EXPECT_EQ(clock.pauses, 0);
}

}  // namespace
