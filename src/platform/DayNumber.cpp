/*
 * Converts between dates packed as decimal digits and serial day numbers, and takes today's date
 * from the local clock. Both directions treat 1900 as a common year and then count a leap year
 * every fourth year.
 */
#include "platform/DayNumber.h"

#include <array>

#include "platform/Clock.h"

namespace {
// Days before each month in a common year.
constexpr std::array<int, 12> kDaysBefore = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Exact from 1900 to 2099: the other century year in that span, 2000, is a leap year.
bool IsLeap(int year) { return year % 4 == 0 && year != 1900; }
} // namespace

int DateToDayNumber(int date) {
    const int y = date / 10000;
    const int m = date % 10000 / 100;
    const int d = date % 100;
    if (y < 1900 || y > 2069 || m < 1 || m > 12 || d < 1 || d > 31)
        return 0;
    if (m == 2 && d > (IsLeap(y) ? 29 : 28))
        return 0;
    if (d == 31 && (m == 4 || m == 6 || m == 9 || m == 11))
        return 0;
    // (y - 1900) / 4 already counts this year's leap day, which January and February have not
    // reached yet.
    const int leapCorrection = (y > 1900 && y % 4 == 0 && m <= 2) ? 1 : 0;
    return 365 * (y - 1900) + kDaysBefore[m - 1] + d + (y - 1900) / 4 - leapCorrection + 1;
}

int DayNumberToDate(int dayNumber) {
    if (dayNumber < 2 || dayNumber > 65536)
        return 0;
    int year = 1900;
    int dayOfYear = dayNumber - 1;
    if (dayNumber > 366) {
        const int e = dayNumber - 366;
        const int cycles = (e - 1) / 1461;
        const int r = e % 1461;
        // 31 December 1904 is day 1827: e = 1461 and r = 0, so it is day 366 of the cycle's fourth
        // year.
        const int yearInCycle = r > 0 ? (r - 1) / 365 : 3;
        dayOfYear = e - 1461 * cycles - 365 * yearInCycle;
        year = 1901 + 4 * cycles + yearInCycle;
    }
    const int leapDay = IsLeap(year) ? 1 : 0;
    int month = 12;
    while (month > 1 && dayOfYear <= kDaysBefore[month - 1] + (month > 2 ? leapDay : 0))
        --month;
    const int day = dayOfYear - kDaysBefore[month - 1] - (month > 2 ? leapDay : 0);
    return year * 10000 + month * 100 + day;
}

int TodayDayNumber() { return DateToDayNumber(TodayDateNumber()); }

int TodayDateNumber() {
    const LocalTime now = GetLocalTime();
    return now.year * 10000 + now.month * 100 + now.day;
}
