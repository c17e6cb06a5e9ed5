#include "drill/PairPicker.h"

PairPicker::PairPicker(int count) : m_tree(static_cast<std::size_t>(count) + 1), m_remaining(count) {
    // Every position starts waiting: node i covers (i & -i) positions.
    for (int i = 1; i <= count; ++i)
        m_tree[i] = i & -i;
    m_highBit = 1;
    while (m_highBit * 2 <= count)
        m_highBit *= 2;
}

int PairPicker::TakeKth(int k) {
    // Find the largest prefix holding at most k waiting positions; the one after it is taken.
    int pos = 0;
    int rest = k;
    const int size = static_cast<int>(m_tree.size()) - 1;
    for (int step = m_highBit; step > 0; step /= 2) {
        const int next = pos + step;
        if (next <= size && m_tree[next] <= rest) {
            pos = next;
            rest -= m_tree[next];
        }
    }
    const int taken = pos; // 0-based position == 1-based node pos + 1
    for (int i = taken + 1; i <= size; i += i & -i)
        --m_tree[i];
    --m_remaining;
    return taken;
}
