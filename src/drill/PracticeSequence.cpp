/*
 * Keeps the practice items and their list line numbers in two parallel tables, and moves the
 * practice position through them. The two items of a pair sit next to each other at 2k and 2k + 1,
 * which the pair lookups and RepeatPair rely on. Both tables may be longer than m_practiceCount,
 * so the searches stop at the count and not at the table size. Rearranging reads the old tables
 * through Item and LineOf into new ones before replacing them.
 */
#include "drill/PracticeSequence.h"

#include "drill/DrillText.h"
#include "platform/File.h"

std::string_view PracticeSequence::Item(int index) const {
    // A negative index becomes a huge unsigned value, so this one test turns away both ends.
    const auto i = static_cast<std::size_t>(index);
    return i < m_practiceLines.size() ? m_practiceLines[i] : std::string_view();
}

int PracticeSequence::LineOf(int index) const {
    const auto i = static_cast<std::size_t>(index);
    if (i < m_practiceLineNo.size())
        return m_practiceLineNo[i];
    // Past the table's end, the answer is what GrowLineTable would put there, so growing the table
    // changes no result.
    return m_lineNoReset && index >= 0 && index < kLineNoReset ? -1 : 0;
}

// Appends the current items from count on to the new store. That store must hold exactly count
// items, or the old ones would not keep their indexes: with 10 old items and count 4, items 4 to 9
// stay where they were.
void PracticeSequence::KeepItemsPast(LineStore &items, int count) const {
    for (auto i = static_cast<std::size_t>(count); i < m_practiceLines.size(); ++i)
        items.push_back(m_practiceLines[i]);
}

void PracticeSequence::GrowLineTable(std::size_t size) {
    if (m_practiceLineNo.size() >= size)
        return;
    m_practiceLineNo.reserve(size);
    // New entries take the value they would have had in a table made whole at start.
    for (std::size_t i = m_practiceLineNo.size(); i < size; ++i)
        m_practiceLineNo.push_back(m_lineNoReset && i < static_cast<std::size_t>(kLineNoReset) ? -1 : 0);
}

// Returns the earliest match, so a line that gave both halves of a pair yields the first of them,
// and a repeated pair its first copy.
int PracticeSequence::FindItemOfLine(int line) const {
    for (int i = 0; i < m_practiceCount; ++i) {
        if (m_practiceLineNo[static_cast<std::size_t>(i)] == line)
            return i;
    }
    return -1;
}

// Goes by the direction of the last build: the foreign part is the answer, marked '2', when
// Japanese is asked first. Index 5 is tried itself, then its partner 4.
int PracticeSequence::ForeignItemOf(int index) const {
    const auto foreign = [this](int i) {
        const std::string_view item = m_practiceLines[static_cast<std::size_t>(i)];
        return !item.empty() && item[0] == (m_japaneseFirst ? '2' : '1');
    };
    if (index < 0 || index >= m_practiceCount)
        return -1;
    if (foreign(index))
        return index;
    // Items 2k and 2k + 1 are a pair.
    const int partner = index % 2 == 0 ? index + 1 : index - 1;
    return partner >= 0 && partner < m_practiceCount && foreign(partner) ? partner : -1;
}

std::string PracticeSequence::PairKey(int index) const {
    const int foreign = ForeignItemOf(index);
    if (foreign < 0)
        return {};
    const int japanese = foreign % 2 == 0 ? foreign + 1 : foreign - 1;
    const std::string_view foreignText = drill::ShownText(Item(foreign));
    // Leading marks are left out, so setting or clearing "*" or "+" on a line keeps its key.
    std::string key(foreignText.substr(drill::MarksLength(foreignText, m_encoding)));
    // A pair of one line is that whole line; a translation line of its own is not part of the key.
    if (LineOf(foreign) == LineOf(japanese))
        key += drill::ShownText(Item(japanese));
    return key;
}

// Each entry must be the index of a pair's first item in the tables as they are now; an entry may
// occur more than once. m_practicePos is left alone.
void PracticeSequence::ArrangePairs(const std::vector<int> &firstItems) {
    LineStore items;
    std::vector<int> lines;
    for (const int first : firstItems) {
        for (const int j : {first, first + 1}) {
            items.push_back(Item(j));
            lines.push_back(LineOf(j));
        }
    }
    // The copy below writes in place and cannot enlarge the table, so it must have its full length
    // first.
    GrowLineTable(lines.size());
    m_practiceCount = static_cast<int>(lines.size());
    m_practiceLines = std::move(items);
    std::copy(lines.begin(), lines.end(), m_practiceLineNo.begin());
}

bool PracticeSequence::RepeatPair(int firstItem) {
    if (firstItem < 0 || firstItem + 1 >= m_practiceCount || m_practiceCount + 2 > kMaxPracticeItems)
        return false;
    std::vector<int> firsts;
    firsts.reserve(static_cast<std::size_t>(m_practiceCount / 2 + 1));
    for (int i = 0; i + 1 < m_practiceCount; i += 2)
        firsts.push_back(i);
    // The copy goes to the end: with 4 items and firstItem 0, the list is 0, 2, 0 and the count
    // becomes 6.
    firsts.push_back(firstItem);
    ArrangePairs(firsts);
    return true;
}

void PracticeSequence::Advance() {
    ++m_practicePos;
    if (m_practicePos >= m_practiceCount)
        m_practicePos = 0;
}

void PracticeSequence::StepBack() {
    --m_practicePos;
    if (m_practicePos < 0)
        m_practicePos = m_practiceCount - 1;
}

const std::string &PracticeSequence::MakeWorkingFolder() {
    // The run folder is made only when no working folder is set.
    return m_workingFolder.empty() ? m_runFolder.Make() : m_workingFolder;
}

void PracticeSequence::DeleteWorkingFiles(const std::string &startFolder) {
    if (!m_workingFolder.empty()) {
        // A working folder that was set loses just these two files and stays itself.
        for (const char *name : {"First.kat", "tmp.kat"})
            RemoveFile(JoinPath(m_workingFolder, name));
    }
    m_runFolder.Remove();
    // Earlier versions kept their working files in the start folder.
    for (const char *name : {"Henkan.kat", "Juyo.kat", "object.kat", "First.kat", "tmp.kat"})
        RemoveFile(JoinPath(startFolder, name));
}
