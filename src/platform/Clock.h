#pragma once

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
};

class SystemClock : public Clock {
public:
    LocalTime Now() const override;
};

LocalTime GetLocalTime();
// Installs the clock used from now on; nullptr restores the system clock.
void InstallClock(std::shared_ptr<const Clock> clock);
