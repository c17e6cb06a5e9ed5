#include "dictionary/Dictionary.h"

#include "platform/PathKind.h"

bool Dictionary::Exists() const { return IsFile(m_dictPath); }

void Dictionary::ReplaceLine(int index, std::string_view text, LinesChange &change) {
    change.push_back({index, std::string(m_list.GetText(index)), std::string(text)});
    m_list.Replace(index, text);
}

void Dictionary::PutLines(const LinesChange &change, bool after) {
    // A change of many lines reaches the list as one refill, as the mark that made it did.
    const bool many = change.size() > 1;
    if (many)
        m_list.SetUpdatesEnabled(false);
    for (const LineChange &line : change)
        m_list.Replace(line.index, after ? line.after : line.before);
    if (many)
        m_list.SetUpdatesEnabled(true);
    m_list.Select(change.front().index);
}

bool Dictionary::Undo() {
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
