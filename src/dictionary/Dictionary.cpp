/*
 * Changes dictionary lines and keeps the attached list, if there is one, in step with them.
 * ReplaceLine records each edit in a LinesChange, and Undo and Redo fetch such a change from
 * m_history and put its old or new texts back through PutLines.
 */
#include "dictionary/Dictionary.h"

#include "platform/PathKind.h"

bool Dictionary::Exists() const { return IsFile(m_dictPath); }

void Dictionary::SelectLine(int index) {
    if (m_list)
        m_list->Select(index);
}

void Dictionary::ShowLines() {
    if (m_list)
        m_list->Show(m_lines, m_encoding);
}

void Dictionary::Announce(const LinesUpdate &update) {
    // A list that shows other lines is not told.
    if (m_list && m_list->Shows(m_lines) && !update.Empty())
        m_list->Follow(update);
}

void Dictionary::AnnounceLine(int index) {
    LinesUpdate update;
    update.Changed(index);
    Announce(update);
}

// Copies the old text before overwriting it. The list is not told here; that is left to the
// caller.
void Dictionary::ReplaceLine(int index, std::string_view text, LinesChange &change) {
    change.push_back({index, std::string(Line(index)), std::string(text)});
    m_lines.replace(static_cast<std::size_t>(index), text);
}

// The change must not be empty, because its first line is selected at the end.
void Dictionary::PutLines(const LinesChange &change, bool after) {
    // A change of many lines reaches the list as one refill, as the mark that made it did.
    LinesUpdate update;
    update.whole = change.size() > 1;
    for (const LineChange &line : change) {
        m_lines.replace(static_cast<std::size_t>(line.index), after ? line.after : line.before);
        if (!update.whole)
            update.Changed(line.index);
    }
    Announce(update);
    SelectLine(change.front().index);
}

bool Dictionary::Undo() {
    // Checked before m_history is asked, so a refused undo leaves the history untouched.
    if (!IsShown())
        return false;
    const LinesChange *change = m_history.Undo();
    if (!change)
        return false;
    PutLines(*change, false);
    return true;
}

bool Dictionary::Redo() {
    if (!IsShown())
        return false;
    const LinesChange *change = m_history.Redo();
    if (!change)
        return false;
    PutLines(*change, true);
    return true;
}
