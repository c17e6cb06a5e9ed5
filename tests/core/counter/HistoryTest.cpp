#include "counter/History.h"

#include <gtest/gtest.h>

#include "counter/Calendar.h"
#include "settings/Settings.h"
#include "support/ViewFixture.h"

namespace {
// A count file's content from its first date and its day records.
countfile::Content Content(int firstDate, const std::vector<unsigned> &records) {
    countfile::Content c;
    c.firstDate = firstDate;
    for (unsigned r : records) {
        c.recordBytes += static_cast<char>(r & 0xFF);
        c.recordBytes += static_cast<char>(r >> 8);
    }
    return c;
}
} // namespace

TEST(History, ShadesFollowTheQuartilesOfTheDaysWithSteps) {
    // Days without steps do not count; one very busy day does not pale the others.
    const auto scale = history::ShadeScale::Of({0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 65535});
    EXPECT_EQ(scale.lower, 3u);
    EXPECT_EQ(scale.median, 5u);
    EXPECT_EQ(scale.upper, 7u);
    struct Case {
        unsigned count;
        int shade;
    } cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 4}, {65535, 4}};
    for (const Case &c : cases)
        EXPECT_EQ(scale.Shade(c.count), c.shade) << c.count;
    // Every day alike: they are all the busiest.
    EXPECT_EQ(history::ShadeScale::Of({5, 5, 5}).Shade(5), 4);
    EXPECT_EQ(history::ShadeScale::Of({0, 0}).Shade(0), 0);
}

TEST(History, GridStreaksAndMonthTotals) {
    // 2024-01-30 .. 2024-03-05 (today, a Tuesday): a gap on 2024-02-10, a 65,535 day on the 1st of March.
    const int first = DateToDayNumber(20240130);
    const int today = DateToDayNumber(20240305);
    std::vector<unsigned> records(static_cast<std::size_t>(today - first + 1), 4);
    records[static_cast<std::size_t>(DateToDayNumber(20240210) - first)] = 0;
    records[static_cast<std::size_t>(DateToDayNumber(20240301) - first)] = 65535;
    records.back() = 7;
    const history::Summary s = history::Summarize(Content(20240130, records), today);

    ASSERT_EQ(s.cells.size(), 53u * 7u);
    // Today lies in the last column at its weekday (Tuesday: row 2); the days after it are blank.
    EXPECT_EQ(history::WeekdayRow(today), 2);
    EXPECT_EQ(s.Cell(52, 2).dayNumber, today);
    EXPECT_EQ(s.Cell(52, 3).shade, -1);
    EXPECT_EQ(s.Cell(0, 0).dayNumber, today - 2 - 52 * 7);
    EXPECT_EQ(history::WeekdayRow(s.Cell(0, 0).dayNumber), 0); // a Sunday
    EXPECT_EQ(s.scale.busiest, 65535u);
    auto cellOf = [&](int date) {
        const int d = DateToDayNumber(date) - s.Cell(0, 0).dayNumber;
        return s.Cell(d / 7, d % 7);
    };
    EXPECT_EQ(cellOf(20240301).shade, 4);
    EXPECT_EQ(cellOf(20240301).count, 65535u);
    EXPECT_EQ(cellOf(20240210).shade, 0);
    EXPECT_EQ(cellOf(20240211).shade, 1);  // 4 steps, as most days
    EXPECT_EQ(cellOf(20240305).shade, 4);  // 7 steps: above the upper quartile
    EXPECT_EQ(cellOf(20240129).count, 0u); // before the file
    EXPECT_EQ(s.todayCount, 7u);
    EXPECT_EQ(s.longestStreak, DateToDayNumber(20240305) - DateToDayNumber(20240211) + 1);
    EXPECT_EQ(s.currentStreak, s.longestStreak);
    // January: the 30th and 31st; February: 29 days less the gap; March: 65,535 + 4 + 4 + 4 + 7.
    EXPECT_EQ(s.months[11].month, 3);
    EXPECT_EQ(s.months[11].total, 65535u + 12u + 7u);
    EXPECT_EQ(s.months[10].total, 28u * 4u);
    EXPECT_EQ(s.months[9].total, 8u);
    EXPECT_EQ(s.months[0].year, 2023);
    EXPECT_EQ(s.months[0].month, 4);
    EXPECT_EQ(s.months[0].total, 0u);
}

TEST(History, TodayWithoutStepsKeepsYesterdaysStreak) {
    const int first = DateToDayNumber(20240101);
    const history::Summary s = history::Summarize(Content(20240101, {1, 0, 2, 3, 0}), first + 4);
    EXPECT_EQ(s.currentStreak, 2);
    EXPECT_EQ(s.longestStreak, 2);
    const history::Summary broken = history::Summarize(Content(20240101, {1, 0, 2, 3, 0}), first + 5);
    EXPECT_EQ(broken.currentStreak, 0);
}

namespace {
using PracticeCalendar = ViewFixture;
}

TEST_F(PracticeCalendar, FlushesPendingStepsAndChangesNothingElse) {
    PrepareDictionary(CrLfLines({"one " + SJ("一")}));
    DrillView &v = Start();
    RunCommand(Command::enter);
    RunCommand(Command::enter);
    ASSERT_EQ(v.Counter().PendingSteps(), 2);
    const auto listBefore = v.List().Items();
    const ListContent contentBefore = v.GetDictionary().Content();
    const std::string settingsBefore = ReadBytes(dir.File("Pocopoco.dat"));
    RunCommand(Command::showPracticeCalendar);
    ASSERT_EQ(desktop.calendars.size(), 1u);
    EXPECT_EQ(desktop.calendars[0].stepSummary.todayCount, 2u);
    EXPECT_EQ(desktop.calendars[0].stepSummary.currentStreak, 1);
    EXPECT_EQ(v.Counter().PendingSteps(), 0);
    EXPECT_EQ(v.List().Items(), listBefore);
    EXPECT_EQ(v.GetDictionary().Content(), contentBefore);
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")), settingsBefore);
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.cnt")),
              settings::Int32Bytes(20240105) + std::string("\x02\x00", 2));
}
