#pragma once

#include <array>
#include <vector>

#include "counter/CountFile.h"

// The count file as a picture: the last 53 weeks day by day, the last 12 months, the streaks.
namespace history {

constexpr int kWeeks = 53;
constexpr int kMonths = 12;

struct DayCell {
    int dayNumber = 0;
    unsigned count = 0;
    // 0 no steps, 1-4 from few steps to the busiest days of the 53 weeks; -1 after today.
    int shade = 0;
};

struct MonthTotal {
    int year = 0;
    int month = 0;
    unsigned long long total = 0;
};

// Shades of the days with steps, by quartiles of their counts, so that one very busy day does
// not pale all the others: 1 up to the lower quartile, 2 up to the median, 3 above it, and 4
// for the busiest days (above the upper quartile, or equal to the busiest count).
struct ShadeScale {
    unsigned lower = 0, median = 0, upper = 0, busiest = 0;
    static ShadeScale Of(std::vector<unsigned> counts);
    int Shade(unsigned count) const;
};

struct Summary {
    int todayDayNumber = 0;
    // kWeeks columns of 7 days, oldest week first; in a column Sunday (日) first. Today lies in
    // the last column.
    std::vector<DayCell> cells;
    ShadeScale scale;                         // of the 53 weeks
    std::array<MonthTotal, kMonths> months{}; // oldest first, the current month last
    int currentStreak = 0; // days with a step, up to today (or yesterday while today has none)
    int longestStreak = 0; // in the whole file
    unsigned todayCount = 0;

    const DayCell &Cell(int week, int weekday) const {
        return cells[static_cast<std::size_t>(week * 7 + weekday)];
    }
};

// Row of a day number in a week column: 0 for Sunday ... 6 for Saturday.
int WeekdayRow(int dayNumber);

// A count for each day from firstDay on (0 for no days).
struct DayCounts {
    int firstDay = 0;
    std::vector<unsigned> counts;
    unsigned On(int dayNumber) const;
};

// The count file's day records.
DayCounts StepsOf(const countfile::Content &content);

// The picture of the `shown` counts; streaks count the days on which `active` is above zero.
Summary Summarize(const DayCounts &shown, const DayCounts &active, int todayDayNumber);
Summary Summarize(const countfile::Content &content, int todayDayNumber);

} // namespace history
