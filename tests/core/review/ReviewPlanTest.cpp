/*
 * Checks how a day's review is planned from the stored pair states. PlanReview matches a
 * dictionary's keys against its pairs and answers with positions in the key list: those due, and
 * new ones up to a daily number. NewPairsOn supplies the idea that new pairs already taken today
 * use up that number. BoxCounts and JoinNext are checked on their own, the latter for joining the
 * plans of two dictionaries.
 */
#include "review/ReviewPlan.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
constexpr int kToday = 45000;

// A pair of "/d.txt" in a box, due on a day.
review::PairState InBox(int box, int due) {
    // With right at 2 and lastRight at 1, one right answer lies before the last day. A pair in box
    // 1 due tomorrow was last graded today, yet for this reason it is no new pair of today and
    // takes nothing from the day's number.
    review::PairState s;
    s.box = box;
    s.due = due;
    s.right = 2; // graded before its last day
    s.last = due - review::IntervalDays(box);
    s.lastRight = 1;
    return s;
}
} // namespace

TEST(ReviewPlan, DueFirstThenNewUpToTheDaysNumberAndTheNextDay) {
    review::ReviewData data;
    const int d = data.DictionaryIndex("/d.txt");
    const int other = data.DictionaryIndex("/other.txt");
    data.AddPair(d, "a week overdue", InBox(2, kToday - 7));
    data.AddPair(d, "due today", InBox(1, kToday));
    data.AddPair(d, "tomorrow", InBox(1, kToday + 1));
    data.AddPair(d, "in three days", InBox(3, kToday + 3));
    data.AddPair(d, "also tomorrow", InBox(4, kToday + 1));
    // The same key in another dictionary is another pair.
    data.AddPair(other, "new 1", InBox(1, kToday));
    const std::vector<std::string> keys = {"new 1",          "tomorrow",      "due today", "new 2",
                                           "a week overdue", "in three days", "new 3",     "due today",
                                           "new 4",          "also tomorrow"};

    // Positions follow the key list, not the due dates, so "due today" at 2 comes before "a week
    // overdue" at 4. "new 4" at 8 is left out because 0, 3 and 6 already fill the number 3. The
    // next day is the nearest later one, with its two pairs; "in three days" is not counted.
    const review::ReviewPlan plan = review::PlanReview(data, "/d.txt", keys, kToday, 3);
    // Overdue counts once, however long ago it fell due; a key that comes twice is asked once.
    EXPECT_EQ(plan.due, (std::vector<int>{2, 4}));
    EXPECT_EQ(plan.fresh, (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(plan.nextDay, kToday + 1);
    EXPECT_EQ(plan.nextCount, 2);

    // A dictionary never graded: everything is new, nothing falls due.
    const review::ReviewPlan unknown = review::PlanReview(data, "/new.txt", keys, kToday, 20);
    EXPECT_TRUE(unknown.due.empty());
    // Ten keys with one repeated leave nine, below the limit of 20.
    EXPECT_EQ(unknown.fresh.size(), 9u);
    EXPECT_EQ(unknown.nextDay, 0);
    EXPECT_TRUE(review::PlanReview(data, "/d.txt", keys, kToday, 0).fresh.empty());
}

TEST(ReviewPlan, NewPairsTakenTodayCountAgainstTheDaysNumber) {
    review::ReviewData data;
    const int d = data.DictionaryIndex("/d.txt");
    // First graded today (× then ○ today), graded before today, first graded today elsewhere.
    review::PairState today = review::Graded(review::Graded({}, false, kToday), true, kToday);
    data.AddPair(d, "learnt today", today);
    data.AddPair(d, "learnt yesterday", review::Graded(review::Graded({}, true, kToday - 1), false, kToday));
    data.AddPair(data.DictionaryIndex("/other.txt"), "elsewhere", review::Graded({}, true, kToday));
    EXPECT_EQ(review::NewPairsOn(data, "/d.txt", kToday), 1);
    EXPECT_EQ(review::NewPairsOn(data, "/d.txt", kToday + 1), 0);

    const std::vector<std::string> keys = {"n1", "n2", "n3", "learnt today"};
    // One new pair is already taken, so 3 - 1 = 2 remain. A day later the full 3 are back, and
    // "learnt today" is still not new because it has a state.
    EXPECT_EQ(review::PlanReview(data, "/d.txt", keys, kToday, 3).fresh, (std::vector<int>{0, 1}));
    EXPECT_EQ(review::PlanReview(data, "/d.txt", keys, kToday + 1, 3).fresh, (std::vector<int>{0, 1, 2}));
}

TEST(ReviewPlan, BoxCountsOfOneDictionary) {
    review::ReviewData data;
    const int d = data.DictionaryIndex("/d.txt");
    for (int box : {1, 1, 2, 6, 6, 6})
        data.AddPair(d, "k" + std::to_string(data.PairCount()), InBox(box, kToday));
    data.AddPair(data.DictionaryIndex("/other.txt"), "x", InBox(3, kToday));
    // Box 1 is counted at index 0 and box 6 at index 5.
    EXPECT_EQ(review::BoxCounts(data, "/d.txt"), (std::array<int, 6>{2, 1, 0, 0, 0, 3}));
    EXPECT_EQ(review::BoxCounts(data, "/none.txt"), (std::array<int, 6>{}));
}

TEST(ReviewPlan, TheNextDayOfTwoPlansIsTheEarlierOne) {
    const struct {
        // Day 0 means that nothing falls due, so it must lose to a real day although it is the
        // smaller number. On equal days the counts add up: 2 + 3 = 5 on day 9.
        int day, count, otherDay, otherCount, wantDay, wantCount;
    } cases[] = {
        {0, 0, 0, 0, 0, 0}, {0, 0, 9, 2, 9, 2}, {9, 2, 0, 0, 9, 2},
        {9, 2, 7, 3, 7, 3}, {7, 3, 9, 2, 7, 3}, {9, 2, 9, 3, 9, 5},
    };
    for (const auto &c : cases) {
        review::ReviewPlan plan, other;
        plan.nextDay = c.day;
        plan.nextCount = c.count;
        other.nextDay = c.otherDay;
        other.nextCount = c.otherCount;
        plan.JoinNext(other);
        EXPECT_EQ(plan.nextDay, c.wantDay) << c.day << " " << c.otherDay;
        EXPECT_EQ(plan.nextCount, c.wantCount) << c.day << " " << c.otherDay;
    }
}
