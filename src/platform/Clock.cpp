#include "platform/Clock.h"

#include <ctime>
#include <utility>

namespace {
std::shared_ptr<const Clock> &InstalledClock() {
    static std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
} // namespace

LocalTime SystemClock::Now() const {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalTime GetLocalTime() { return InstalledClock()->Now(); }

void InstallClock(std::shared_ptr<const Clock> clock) {
    InstalledClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}
