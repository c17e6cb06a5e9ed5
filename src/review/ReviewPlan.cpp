/*
 * Works out which pairs of a dictionary to drill today. PlanReview looks up each key in a hash
 * table built for that one call and sorts its position into due, fresh or later, with the new
 * pairs limited by what NewPairsOn finds already started that day. JoinNext merges the next due
 * day of several plans, and BoxCounts tallies a dictionary's pairs by box. The review data is only
 * read.
 */
#include "review/ReviewPlan.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace review {

namespace {
// The pairs of one dictionary by key, in one block probed from the key's hash: a plan looks up
// every pair of a dictionary, and a node a key would cost a cache miss each.
class DictionaryPairs {
public:
    // Counts first, so the table never has to grow. The size is a power of two at least twice the
    // count, 256 for 100 pairs, so a mask can replace the modulo and free slots always remain. An
    // unknown dictionary (-1) gives 16 empty slots.
    DictionaryPairs(const ReviewData &data, int dictionary) : m_data(data) {
        std::size_t count = 0;
        for (std::size_t i = 0; dictionary >= 0 && i < data.PairCount(); ++i)
            count += data.DictionaryOf(static_cast<int>(i)) == dictionary;
        std::size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        m_slots.assign(size, Slot{});
        for (std::size_t i = 0; count > 0 && i < data.PairCount(); ++i) {
            const int pair = static_cast<int>(i);
            if (data.DictionaryOf(pair) != dictionary)
                continue;
            const std::size_t hash = std::hash<std::string_view>{}(data.Key(pair));
            std::size_t at = hash & (size - 1);
            while (m_slots[at].pair >= 0)
                at = (at + 1) & (size - 1);
            m_slots[at] = {hash, pair};
        }
    }
    // The pair with the key, or -1; the first one entered when a file holds a key twice.
    int Find(std::string_view key) const {
        const std::size_t hash = std::hash<std::string_view>{}(key);
        const std::size_t mask = m_slots.size() - 1;
        // An empty slot ends the search, and one exists because the table is at most half full. Of
        // two equal keys the earlier pair lies first on this path.
        for (std::size_t at = hash & mask; m_slots[at].pair >= 0; at = (at + 1) & mask) {
            // Comparing the stored hash first spares most key comparisons.
            if (m_slots[at].hash == hash && m_data.Key(m_slots[at].pair) == key)
                return m_slots[at].pair;
        }
        return -1;
    }

private:
    struct Slot {
        std::size_t hash = 0;
        int pair = -1;
    };
    // Slots hold pair indexes and keys are read through this reference, so the data must outlive
    // the table.
    const ReviewData &m_data;
    std::vector<Slot> m_slots;
};

// The pair was new that day if its total counts equal that day's: 3 right and 1 wrong overall
// against the same 3 and 1 on the day. Any earlier grade makes the total larger.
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
    const DictionaryPairs pairs(data, data.FindDictionary(dictionary));
    std::vector<bool> taken(data.PairCount()); // a key that comes twice is planned once
    // Catches repeated keys that have no record and so no place in taken. The views point into
    // keys, which outlives the set.
    std::unordered_set<std::string_view> freshKeys;
    // With 10 a day and 4 already begun today, 6 are left; a limit lowered below what was begun
    // gives 0.
    int newLeft = std::max(0, newPerDay - NewPairsOn(data, dictionary, today));
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const int position = static_cast<int>(k);
        const int pair = pairs.Find(keys[k]);
        const PairState s = pair < 0 ? PairState{} : data.State(pair);
        if (pair >= 0) {
            if (taken[static_cast<std::size_t>(pair)])
                continue;
            taken[static_cast<std::size_t>(pair)] = true;
        }
        if (s.box == 0) {
            // The limit is tested first, so a key is entered only when it is also planned.
            if (newLeft > 0 && freshKeys.insert(keys[k]).second) {
                plan.fresh.push_back(position);
                --newLeft;
            }
            continue;
        }
        if (s.due <= today) {
            // Later pairs keep the nearest day and its count: with today 100, due days 105, 103
            // and 103 give day 105 with 1, then 103 with 1, then 103 with 2. Day 0 stands for none
            // yet.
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

// The earlier day wins and equal days add up: day 105 with 2 joined to day 105 with 3 gives 5,
// while joining day 103 with 4 replaces both values. A plan without a next day changes nothing.
void ReviewPlan::JoinNext(const ReviewPlan &other) {
    if (other.nextDay <= 0 || (nextDay > 0 && other.nextDay > nextDay))
        return;
    if (other.nextDay == nextDay) {
        nextCount += other.nextCount;
        return;
    }
    nextDay = other.nextDay;
    nextCount = other.nextCount;
}

std::array<int, kTopBox> BoxCounts(const ReviewData &data, std::string_view dictionary) {
    std::array<int, kTopBox> counts{};
    const int d = data.FindDictionary(dictionary);
    for (std::size_t i = 0; d >= 0 && i < data.PairCount(); ++i) {
        const int pair = static_cast<int>(i);
        const int box = data.State(pair).box;
        // Box 1 is counted at index 0 and box 6 at index 5; pairs in box 0 are left out.
        if (data.DictionaryOf(pair) == d && box >= 1 && box <= kTopBox)
            ++counts[static_cast<std::size_t>(box - 1)];
    }
    return counts;
}

} // namespace review
