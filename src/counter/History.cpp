/*
 * Turns the day records of the count file into calendar data: shaded day cells, month totals and
 * streaks. StepsOf unpacks the records into a day series, Summarize lays that series over the
 * grid, and ShadeScale takes its limits from the grid's counts before a cell is shaded. Nothing is
 * kept between calls, and a day without a record reads as 0.
 */
#include "counter/History.h"

#include <algorithm>

#include "counter/Calendar.h"

namespace history {

// Day 7 gives (0 + 6) % 7 = 6, Saturday, and day 8 gives 0, Sunday.
int WeekdayRow(int dayNumber) { return (dayNumber % 7 + 6) % 7; }

ShadeScale ShadeScale::Of(std::vector<unsigned> counts) {
    std::erase(counts, 0u);
    if (counts.empty())
        return {};
    std::sort(counts.begin(), counts.end());
    const std::size_t last = counts.size() - 1;
    // For 10, 20, 30, 40, 50 last is 4, so the limits are 20, 30, 40 and 50.
    return {counts[last / 4], counts[last / 2], counts[last * 3 / 4], counts[last]};
}

int ShadeScale::Shade(unsigned count) const {
    if (count == 0)
        return 0;
    // Tested first, so that when all counts are equal, or there is just one, the days get 4 and
    // not 1.
    if (count >= busiest || count > upper)
        return 4;
    return count <= lower ? 1 : count <= median ? 2 : 3;
}

unsigned DayCounts::On(int dayNumber) const {
    const long k = static_cast<long>(dayNumber) - firstDay;
    return firstDay > 0 && k >= 0 && k < static_cast<long>(counts.size())
               ? counts[static_cast<std::size_t>(k)]
               : 0;
}

DayCounts StepsOf(const countfile::Content &content) {
    DayCounts steps;
    steps.firstDay = DateToDayNumber(content.firstDate);
    // The empty series returned here makes On give 0 for every day and Summarize skip its loops
    // over records.
    if (steps.firstDay <= 0)
        return steps;
    const int records = content.RecordCount();
    steps.counts.reserve(static_cast<std::size_t>(records));
    for (int k = 0; k < records; ++k)
        steps.counts.push_back(content.Record(k));
    return steps;
}

Summary Summarize(const countfile::Content &content, int todayDayNumber) {
    const DayCounts steps = StepsOf(content);
    return Summarize(steps, steps, todayDayNumber);
}

Summary Summarize(const DayCounts &shown, const DayCounts &active, int todayDayNumber) {
    Summary s;
    s.todayDayNumber = todayDayNumber;

    // The grid starts on the Sunday of the week 52 weeks before today's week.
    const int start = todayDayNumber - WeekdayRow(todayDayNumber) - 7 * (kWeeks - 1);
    // With today = 1000 (row 5) the grid runs from 631 to 1001, so one cell lies after today.
    s.cells.resize(kWeeks * 7);
    std::vector<unsigned> counts;
    for (int i = 0; i < kWeeks * 7; ++i) {
        DayCell &c = s.cells[static_cast<std::size_t>(i)];
        c.dayNumber = start + i;
        c.count = c.dayNumber <= todayDayNumber ? shown.On(c.dayNumber) : 0;
        counts.push_back(c.count);
    }
    // The limits need the whole grid, hence a second pass for the shades; the zeros of days after
    // today are dropped in Of.
    s.scale = ShadeScale::Of(std::move(counts));
    for (DayCell &c : s.cells)
        c.shade = c.dayNumber > todayDayNumber ? -1 : s.scale.Shade(c.count);
    s.todayCount = shown.On(todayDayNumber);

    // Month totals: the current month and the eleven before it.
    const int today = DayNumberToDate(todayDayNumber);
    int year = today / 10000, month = today / 100 % 100;
    // Filled backwards from the current month; stepping back from January gives December of the
    // year before.
    for (int m = kMonths - 1; m >= 0; --m) {
        s.months[static_cast<std::size_t>(m)] = {year, month, 0};
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    const int oldest = DateToDayNumber(s.months[0].year * 10000 + s.months[0].month * 100 + 1);
    for (int day = std::max(oldest, shown.firstDay); shown.firstDay > 0 && day <= todayDayNumber; ++day) {
        const unsigned count = shown.On(day);
        if (count == 0)
            continue;
        const int date = DayNumberToDate(day);
        for (MonthTotal &t : s.months) {
            if (t.year == date / 10000 && t.month == date / 100 % 100)
                t.total += count;
        }
    }

    // Streaks of active days.
    int run = 0;
    for (std::size_t k = 0; active.firstDay > 0 && k < active.counts.size(); ++k) {
        // Records dated after today count towards no streak.
        if (active.firstDay + static_cast<long>(k) > todayDayNumber)
            break;
        run = active.counts[k] > 0 ? run + 1 : 0;
        s.longestStreak = std::max(s.longestStreak, run);
    }
    // Today without activity yet does not break the streak that ended yesterday.
    int day = active.On(todayDayNumber) > 0 ? todayDayNumber : todayDayNumber - 1;
    // Ends at the file's first day at the latest, because On gives 0 before it.
    while (active.On(day) > 0) {
        ++s.currentStreak;
        --day;
    }
    return s;
}

} // namespace history
