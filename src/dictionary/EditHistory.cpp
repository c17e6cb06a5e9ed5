/*
 * Keeps the changes on two stacks: undoing or redoing moves the newest one across and returns it,
 * and the caller puts its texts into the lines. Record, Undo and Redo also pass the change to
 * Track, which keeps the map of lines that differ from the file in step.
 */
#include "dictionary/EditHistory.h"

#include <utility>

std::size_t EditHistory::Cost(const LinesChange &change) {
    std::size_t bytes = sizeof(LinesChange);
    for (const LineChange &line : change)
        bytes += sizeof(LineChange) + line.before.capacity() + line.after.capacity();
    return bytes;
}

void EditHistory::Record(LinesChange change) {
    if (change.empty())
        return;
    Track(change, true);
    // The redo stack is dropped here, so its bytes leave the total first. Undo and Redo only move
    // a change and leave the total as it is.
    for (const LinesChange &undone : m_undone)
        m_bytes -= Cost(undone);
    m_undone.clear();
    m_bytes += Cost(change);
    m_done.push_back(std::move(change));
    // The newest change stays undoable even when it alone is over the limit.
    while (m_bytes > m_maxBytes && m_done.size() > 1) {
        m_bytes -= Cost(m_done.front());
        m_done.pop_front();
    }
}

const LinesChange *EditHistory::Undo() {
    if (m_done.empty())
        return nullptr;
    m_undone.push_back(std::move(m_done.back()));
    m_done.pop_back();
    Track(m_undone.back(), false);
    return &m_undone.back();
}

const LinesChange *EditHistory::Redo() {
    if (m_undone.empty())
        return nullptr;
    m_done.push_back(std::move(m_undone.back()));
    m_undone.pop_back();
    Track(m_done.back(), true);
    return &m_done.back();
}

void EditHistory::Clear() {
    m_done.clear();
    m_undone.clear();
    m_bytes = 0;
    m_saved.clear();
}

EditHistory::SavedLines EditHistory::MarkSaved() { return std::exchange(m_saved, {}); }

// Keeps, for each line the change touches, the file's text while the line differs from it.
void EditHistory::Track(const LinesChange &change, bool forward) {
    for (const LineChange &line : change) {
        const std::string &from = forward ? line.before : line.after;
        const std::string &to = forward ? line.after : line.before;
        const auto it = m_saved.find(line.index);
        // With "cat" in the file, a change to "* cat" stores "cat", and undoing it drops the
        // entry. After a save the same undo stores "* cat", so the line counts as changed.
        if (it == m_saved.end()) {
            if (from != to)
                m_saved.emplace(line.index, from);
        } else if (it->second == to) {
            m_saved.erase(it);
        }
    }
}
