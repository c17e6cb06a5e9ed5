#include "review/ReviewPlan.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace review {

namespace {
bool FirstGradedOn(const PairState &s, int day) {
    return s.last == day && s.right + s.wrong == s.lastRight + s.lastWrong;
}
} // namespace

int NewPairsOn(const ReviewData &data, std::string_view dictionary, int day) {
    const int d = data.FindDictionary(dictionary);
    if (d < 0)
        return 0;
    int count = 0;
    for (std::size_t i = 0; i < data.PairCount(); ++i) {
        const int pair = static_cast<int>(i);
        if (data.DictionaryOf(pair) == d && FirstGradedOn(data.State(pair), day))
            ++count;
    }
    return count;
}

ReviewPlan PlanReview(const ReviewData &data, std::string_view dictionary,
                      const std::vector<std::string> &keys, int today, int newPerDay) {
    ReviewPlan plan;
    const int d = data.FindDictionary(dictionary);
    // One pass over the file's pairs instead of a search a key: the dictionary's pairs by key.
    std::unordered_map<std::string_view, int> pairs;
    if (d >= 0) {
        pairs.reserve(data.PairCount());
        for (std::size_t i = 0; i < data.PairCount(); ++i) {
            const int pair = static_cast<int>(i);
            if (data.DictionaryOf(pair) == d)
                pairs.emplace(data.Key(pair), pair);
        }
    }
    int newLeft = std::max(0, newPerDay - NewPairsOn(data, dictionary, today));
    std::unordered_set<std::string_view> seen;
    seen.reserve(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (!seen.insert(keys[k]).second)
            continue;
        const auto found = pairs.find(keys[k]);
        const int position = static_cast<int>(k);
        const PairState s = found == pairs.end() ? PairState{} : data.State(found->second);
        if (s.box == 0) {
            if (newLeft > 0) {
                plan.fresh.push_back(position);
                --newLeft;
            }
            continue;
        }
        if (s.due <= today) {
            plan.due.push_back(position);
        } else if (plan.nextDay == 0 || s.due < plan.nextDay) {
            plan.nextDay = s.due;
            plan.nextCount = 1;
        } else if (s.due == plan.nextDay) {
            ++plan.nextCount;
        }
    }
    return plan;
}

std::array<int, kTopBox> BoxCounts(const ReviewData &data, std::string_view dictionary) {
    std::array<int, kTopBox> counts{};
    const int d = data.FindDictionary(dictionary);
    for (std::size_t i = 0; d >= 0 && i < data.PairCount(); ++i) {
        const int pair = static_cast<int>(i);
        const int box = data.State(pair).box;
        if (data.DictionaryOf(pair) == d && box >= 1 && box <= kTopBox)
            ++counts[static_cast<std::size_t>(box - 1)];
    }
    return counts;
}

} // namespace review
