#pragma once

#include <vector>

// The pairs still waiting to be drawn in a random build, as positions 0 to n - 1. Taking the
// k-th waiting position costs logarithmic time (a Fenwick tree of counts, searched by binary
// lifting), so a shuffle of 15,001 pairs stays far from quadratic while giving exactly the
// order of removing the k-th entry from a plain list.
class PairPicker {
public:
    explicit PairPicker(int count);
    int Remaining() const { return m_remaining; }
    // Removes and returns the k-th waiting position (0-based, in ascending order); k must be
    // below Remaining().
    int TakeKth(int k);

private:
    std::vector<int> m_tree; // 1-based Fenwick tree: 1 per waiting position
    int m_highBit = 0;       // largest power of two not above the count
    int m_remaining;
};
