/*
 * Holds the review records in memory and applies the grading rule to them. Graded is a pure
 * function from one PairState to the next; ReviewData stores the results packed, with all keys end
 * to end in m_keys and each record pointing into it by offset and length. Callers get a dictionary
 * index first, then a pair index, then read and write states through State and SetState. Nothing
 * here removes or reorders pairs or dictionaries, so an index stays valid as more are added.
 */
#include "review/ReviewData.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace review {

namespace {
// Compares in 64 bits before narrowing, so a large value sticks at the type's maximum instead of
// wrapping: 300 becomes 255 for an 8-bit field.
template <class T> T Saturated(std::uint64_t value) {
    return static_cast<T>(std::min<std::uint64_t>(value, std::numeric_limits<T>::max()));
}
} // namespace

// The clamp keeps the shift between 0 and 5: box 0 counts as box 1 (1 day), and box 6 gives 1 << 5
// = 32.
int IntervalDays(int box) { return 1 << (std::clamp(box, 1, kTopBox) - 1); }

PairState Graded(const PairState &before, bool right, int today) {
    PairState after = before;
    if (right) {
        ++after.right;
        // A pair in box 2 due on day 100 and graded right that day goes to box 3, due on day 104;
        // graded right on day 99 it only gains a count.
        if (before.box == 0 || before.due <= today) {
            after.box = std::min(before.box + 1, kTopBox);
            after.due = today + IntervalDays(after.box);
        }
    } else {
        ++after.wrong;
        after.box = 1;
        after.due = today + 1;
    }
    // The per-day counts restart before the increment below, so the new grade is the first one
    // counted for today.
    if (before.last != today) {
        after.last = today;
        after.lastRight = 0;
        after.lastWrong = 0;
    }
    ++(right ? after.lastRight : after.lastWrong);
    return after;
}

int ReviewData::DictionaryIndex(std::string_view path) {
    const int found = FindDictionary(path);
    if (found >= 0)
        return found;
    m_dictionaries.emplace_back(path);
    return static_cast<int>(m_dictionaries.size()) - 1;
}

int ReviewData::FindDictionary(std::string_view path) const {
    for (std::size_t i = 0; i < m_dictionaries.size(); ++i) {
        if (m_dictionaries[i] == path)
            return static_cast<int>(i);
    }
    return -1;
}

int ReviewData::FindPair(int dictionary, std::string_view key) const {
    // A plain scan: a grade looks up one pair, and 30,000 short compares take well under a
    // millisecond, where an index would cost as much memory again as the pairs.
    const char *keys = m_keys.data();
    for (std::size_t i = 0; i < m_pairs.size(); ++i) {
        const Pair &p = m_pairs[i];
        // Equal lengths are checked first, which keeps memcmp within both keys.
        if (p.keyLength == key.size() && p.dictionary == dictionary &&
            std::memcmp(keys + p.keyOffset, key.data(), key.size()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// The record comes in by value and only its state fields are overwritten, so key position and
// dictionary pass through.
ReviewData::Pair ReviewData::Pack(const PairState &state, Pair pair) {
    pair.box = static_cast<std::uint8_t>(std::clamp(state.box, 0, kTopBox));
    pair.due = Saturated<std::uint16_t>(static_cast<std::uint64_t>(std::max(state.due, 0)));
    pair.last = Saturated<std::uint16_t>(static_cast<std::uint64_t>(std::max(state.last, 0)));
    pair.right = Saturated<std::uint16_t>(state.right);
    pair.wrong = Saturated<std::uint16_t>(state.wrong);
    pair.lastRight = Saturated<std::uint8_t>(state.lastRight);
    pair.lastWrong = Saturated<std::uint8_t>(state.lastWrong);
    return pair;
}

int ReviewData::AddPair(int dictionary, std::string_view key, const PairState &state) {
    Pair pair{};
    // The offset must be taken before the key is appended, while the size still marks where it
    // will start.
    pair.keyOffset = static_cast<std::uint32_t>(m_keys.size());
    pair.keyLength = static_cast<std::uint16_t>(std::min<std::size_t>(key.size(), 0xFFFF));
    pair.dictionary = static_cast<std::uint16_t>(dictionary);
    m_keys.append(key.substr(0, pair.keyLength));
    m_pairs.push_back(Pack(state, pair));
    return static_cast<int>(m_pairs.size()) - 1;
}

PairState ReviewData::State(int pair) const {
    const Pair &p = m_pairs[static_cast<std::size_t>(pair)];
    // Positional initialisation: the order must follow the fields of PairState.
    return {p.box, p.due, p.right, p.wrong, p.last, p.lastRight, p.lastWrong};
}

void ReviewData::SetState(int pair, const PairState &state) {
    Pair &p = m_pairs[static_cast<std::size_t>(pair)];
    p = Pack(state, p);
}

// The view points into m_keys, so a later AddPair may invalidate it.
std::string_view ReviewData::Key(int pair) const {
    const Pair &p = m_pairs[static_cast<std::size_t>(pair)];
    return std::string_view(m_keys).substr(p.keyOffset, p.keyLength);
}

void ReviewData::AddToDay(int day, std::uint32_t right, std::uint32_t wrong) {
    // Days come in order, but a clock turned back adds to an earlier one.
    auto it = std::lower_bound(m_days.begin(), m_days.end(), day,
                               [](const DayTotal &d, int value) { return d.day < value; });
    if (it == m_days.end() || it->day != day)
        it = m_days.insert(it, DayTotal{day, 0, 0});
    // The sum is made in 64 bits so that it can saturate rather than wrap.
    it->right = Saturated<std::uint32_t>(std::uint64_t{it->right} + right);
    it->wrong = Saturated<std::uint32_t>(std::uint64_t{it->wrong} + wrong);
}

void ReviewData::Reserve(std::size_t pairs, std::size_t keyBytes, std::size_t days) {
    m_pairs.reserve(pairs);
    m_keys.reserve(keyBytes);
    m_days.reserve(days);
}

} // namespace review
