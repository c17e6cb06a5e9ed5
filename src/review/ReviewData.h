#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the learner knew: for every graded pair of every dictionary its Leitner box, due day and
// counts, and the ○ and × of every day. Kept compact (one block of keys, a small record a pair),
// since a learner's file can hold tens of thousands of pairs.
namespace review {

// Boxes 1 to 6; a pair in box b is due again after IntervalDays(b) days: 1, 2, 4, 8, 16, 32.
constexpr int kTopBox = 6;
int IntervalDays(int box);

// A pair's record. Days are day numbers (platform/DayNumber.h).
struct PairState {
    int box = 0; // 0: never graded
    int due = 0;
    std::uint32_t right = 0;
    std::uint32_t wrong = 0;
    int last = 0;                // the day of the last grade
    std::uint32_t lastRight = 0; // ○ and × on that day
    std::uint32_t lastWrong = 0;
};

// The Leitner rule: ○ moves a pair that is due (or new) up one box and makes it due after its
// new box's interval; a ○ before the due day (a second round the same day) leaves box and due
// day as they are, so drilling a list twice never skips a box. × puts the pair in box 1, due
// tomorrow. A clock turned back never loses a grade: the counts always grow, and a due day is
// never set before tomorrow.
PairState Graded(const PairState &before, bool right, int today);

struct DayTotal {
    int day = 0;
    std::uint32_t right = 0;
    std::uint32_t wrong = 0;
};

class ReviewData {
public:
    // The index of a dictionary (its path as the file system names it), added when new.
    int DictionaryIndex(std::string_view path);
    // The index of a dictionary already known, or -1.
    int FindDictionary(std::string_view path) const;
    const std::vector<std::string> &Dictionaries() const { return m_dictionaries; }

    std::size_t PairCount() const { return m_pairs.size(); }
    // The pair of the dictionary with this key (UTF-8), or -1.
    int FindPair(int dictionary, std::string_view key) const;
    // Adds a pair (its key not yet present) and returns its index.
    int AddPair(int dictionary, std::string_view key, const PairState &state);
    PairState State(int pair) const;
    void SetState(int pair, const PairState &state);
    std::string_view Key(int pair) const;
    int DictionaryOf(int pair) const { return m_pairs[static_cast<std::size_t>(pair)].dictionary; }

    // The day totals in day order.
    const std::vector<DayTotal> &Days() const { return m_days; }
    // Adds ○ or × counts to a day.
    void AddToDay(int day, std::uint32_t right, std::uint32_t wrong);

    // Room for the pairs, key bytes and days of a file about to be read.
    void Reserve(std::size_t pairs, std::size_t keyBytes, std::size_t days);

private:
    // 20 bytes a pair; a count past its width stays at the largest value (65,535 grades of one
    // pair, 255 in one day: only whether a day had a × matters for that).
    struct Pair {
        std::uint32_t keyOffset;
        std::uint16_t keyLength;
        std::uint16_t dictionary;
        std::uint16_t due;
        std::uint16_t last;
        std::uint16_t right;
        std::uint16_t wrong;
        std::uint8_t lastRight;
        std::uint8_t lastWrong;
        std::uint8_t box;
    };
    static Pair Pack(const PairState &state, Pair pair);

    std::vector<std::string> m_dictionaries;
    std::string m_keys;
    std::vector<Pair> m_pairs;
    std::vector<DayTotal> m_days;
};

} // namespace review
