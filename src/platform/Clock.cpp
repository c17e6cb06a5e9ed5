/*
 * Answers for the local date and time and for the random seed through one shared, replaceable
 * clock, looked up again at every call, so a newly installed clock takes effect at once.
 */
#include "platform/Clock.h"

#include <ctime>
#include <utility>

#include <unistd.h>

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
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::uint32_t SystemClock::StartSeed() const {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    const auto mixed = static_cast<std::uint64_t>(ts.tv_sec) * 1000000007ULL +
                       static_cast<std::uint64_t>(ts.tv_nsec) * 2654435761ULL +
                       static_cast<std::uint64_t>(::getpid()) * 40503ULL;
    // Folds the upper half into the 32 bits the cast keeps.
    return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

std::uint32_t StartSeed() { return InstalledClock()->StartSeed(); }

LocalTime GetLocalTime() { return InstalledClock()->Now(); }

void InstallClock(std::shared_ptr<const Clock> clock) {
    InstalledClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}
