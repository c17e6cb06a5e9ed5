#pragma once

#include <cstdint>
#include <memory>

// The local date and time, as the program reads it.
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Source of the local time. The program asks only GetLocalTime(), so tests can install a
// clock that runs on any day, crosses midnight or goes back.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime Now() const = 0;
    // A state for the random order's generator, taken at start. A clock of its own (a test's)
    // gives 1, the state the generator has always started from, unless it says otherwise.
    virtual std::uint32_t StartSeed() const { return 1; }
};

class SystemClock : public Clock {
public:
    LocalTime Now() const override;
    // From the time to the nanosecond and the process: two starts give two orders.
    std::uint32_t StartSeed() const override;
};

LocalTime GetLocalTime();
// The generator's state for this start, from the installed clock.
std::uint32_t StartSeed();
// Installs the clock used from now on; nullptr restores the system clock.
void InstallClock(std::shared_ptr<const Clock> clock);
