#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

// One line a change replaced: where it is, and its text before and after.
struct LineChange {
    int index;
    std::string before;
    std::string after;
};
// What one command changed in the dictionary's lines: a mark over the whole dictionary is one
// change of many lines. Changes replace lines in place; the number of lines never changes.
using LinesChange = std::vector<LineChange>;

// The changes made to the dictionary's lines since it was loaded, to undo and redo them, and
// which lines differ from the file as it was loaded or last saved.
class EditHistory {
public:
    // The lines that differ from the file: index → the line's text in the file.
    using SavedLines = std::unordered_map<int, std::string>;

    static constexpr std::size_t kDefaultMaxBytes = std::size_t{64} << 20;
    explicit EditHistory(std::size_t maxBytes = kDefaultMaxBytes) : m_maxBytes(maxBytes) {}

    // A change just made. The changes undone before it can no longer be redone; the oldest
    // changes are forgotten when the history would hold more than its bytes.
    void Record(LinesChange change);
    // The change to take back (its lines get their `before` again), or to make again (their
    // `after`); nullptr when there is none. The caller puts the lines in place.
    const LinesChange *Undo();
    const LinesChange *Redo();
    bool CanUndo() const { return !m_done.empty(); }
    bool CanRedo() const { return !m_undone.empty(); }
    // A dictionary loaded: nothing to undo, and its lines are the file's.
    void Clear();
    // The lines as they are now are the file's; returns what was recorded before, so that a
    // save that fails can put it back.
    SavedLines MarkSaved();
    void RestoreSaved(SavedLines saved) { m_saved = std::move(saved); }
    // The lines differ from the file as a whole, not line by line (changes brought back from a
    // copy that was never saved): they count as changed until a save, whatever is undone.
    void MarkWholeUnsaved() { m_saved.emplace(kWholeFile, std::string()); }
    // True when some line differs from the file as loaded or last saved.
    bool DiffersFromSaved() const { return !m_saved.empty(); }
    // The memory the changes take, as counted against the limit.
    std::size_t Bytes() const { return m_bytes; }

private:
    static constexpr int kWholeFile = -1; // no line's index

    void Track(const LinesChange &change, bool forward);
    static std::size_t Cost(const LinesChange &change);

    std::deque<LinesChange> m_done;
    std::vector<LinesChange> m_undone;
    std::size_t m_bytes = 0;
    std::size_t m_maxBytes;
    SavedLines m_saved;
};
