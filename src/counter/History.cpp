#include "counter/History.h"

#include <algorithm>

#include "counter/Calendar.h"

namespace history {

int WeekdayRow(int dayNumber) { return (dayNumber % 7 + 6) % 7; }

ShadeScale ShadeScale::Of(std::vector<unsigned> counts) {
    std::erase(counts, 0u);
    if (counts.empty())
        return {};
    std::sort(counts.begin(), counts.end());
    const std::size_t last = counts.size() - 1;
    return {counts[last / 4], counts[last / 2], counts[last * 3 / 4], counts[last]};
}

int ShadeScale::Shade(unsigned count) const {
    if (count == 0)
        return 0;
    if (count >= busiest || count > upper)
        return 4;
    return count <= lower ? 1 : count <= median ? 2 : 3;
}

Summary Summarize(const countfile::Content &content, int todayDayNumber) {
    Summary s;
    s.todayDayNumber = todayDayNumber;
    const int firstDay = DateToDayNumber(content.firstDate);
    const int records = content.RecordCount();
    auto countOn = [&](int day) -> unsigned {
        const int k = day - firstDay;
        return firstDay > 0 && k >= 0 && k < records ? content.Record(k) : 0;
    };

    // The grid starts on the Sunday of the week 52 weeks before today's week.
    const int start = todayDayNumber - WeekdayRow(todayDayNumber) - 7 * (kWeeks - 1);
    s.cells.resize(kWeeks * 7);
    std::vector<unsigned> counts;
    for (int i = 0; i < kWeeks * 7; ++i) {
        DayCell &c = s.cells[static_cast<std::size_t>(i)];
        c.dayNumber = start + i;
        c.count = c.dayNumber <= todayDayNumber ? countOn(c.dayNumber) : 0;
        counts.push_back(c.count);
    }
    s.scale = ShadeScale::Of(std::move(counts));
    for (DayCell &c : s.cells)
        c.shade = c.dayNumber > todayDayNumber ? -1 : s.scale.Shade(c.count);
    s.todayCount = countOn(todayDayNumber);

    // Month totals: the current month and the eleven before it.
    const int today = DayNumberToDate(todayDayNumber);
    int year = today / 10000, month = today / 100 % 100;
    for (int m = kMonths - 1; m >= 0; --m) {
        s.months[static_cast<std::size_t>(m)] = {year, month, 0};
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    if (firstDay > 0) {
        for (int k = 0; k < records; ++k) {
            const int day = firstDay + k;
            if (day > todayDayNumber)
                break;
            const int date = DayNumberToDate(day);
            for (MonthTotal &t : s.months) {
                if (t.year == date / 10000 && t.month == date / 100 % 100)
                    t.total += content.Record(k);
            }
        }
    }

    // Streaks of days with at least one step.
    int run = 0;
    if (firstDay > 0) {
        for (int k = 0; k < records && firstDay + k <= todayDayNumber; ++k) {
            run = content.Record(k) > 0 ? run + 1 : 0;
            s.longestStreak = std::max(s.longestStreak, run);
        }
    }
    // Today without steps yet does not break the streak that ended yesterday.
    int day = s.todayCount > 0 ? todayDayNumber : todayDayNumber - 1;
    while (countOn(day) > 0) {
        ++s.currentStreak;
        --day;
    }
    return s;
}

} // namespace history
