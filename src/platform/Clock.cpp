#include "platform/Clock.h"

#include <QTime>

namespace platform {
namespace {

class HostClock final : public Clock {
public:
    double SecondsSinceMidnight() override {
        return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    }
};

HostClock gHostClock;
Clock* gClock = &gHostClock;

}  // namespace

Clock& CurrentClock() { return *gClock; }

void SetClock(Clock* clock) { gClock = clock != nullptr ? clock : &gHostClock; }

}  // namespace platform
