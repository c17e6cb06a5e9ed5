#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "review/ReviewData.h"

// Today's review of a dictionary: what is due, what is new, and when the next pairs fall due.
namespace review {

// New pairs a day, unless the learner chose another number.
constexpr int kDefaultNewPerDay = 20;
constexpr int kMaxNewPerDay = 999;

struct ReviewPlan {
    // Positions in the keys given, in their order: the pairs graded before and due today or
    // earlier (a week away counts a pair once, however overdue), then the pairs never graded, as
    // many as the day's number of new pairs leaves.
    std::vector<int> due;
    std::vector<int> fresh;
    // The first day after today on which some of the keys fall due, and how many; 0 for none.
    int nextDay = 0;
    int nextCount = 0;

    // Takes the next day of a plan over other keys into account: the earlier day, with the
    // pairs of both when they fall due on the same one.
    void JoinNext(const ReviewPlan &other);
};

// Plans today's review of the dictionary `dictionary` (its path) over the keys (UTF-8) of the
// pairs a build gave, in the build's order. A key that comes twice is taken once. New pairs the
// dictionary already took today (graded for the first time today) count against `newPerDay`.
ReviewPlan PlanReview(const ReviewData &data, std::string_view dictionary,
                      const std::vector<std::string> &keys, int today, int newPerDay);

// The dictionary's pairs graded for the first time on the day.
int NewPairsOn(const ReviewData &data, std::string_view dictionary, int day);

// How many of the dictionary's graded pairs stand in each box, box 1 first.
std::array<int, kTopBox> BoxCounts(const ReviewData &data, std::string_view dictionary);

} // namespace review
