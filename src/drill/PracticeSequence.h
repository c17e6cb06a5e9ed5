#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Desktop.h"
#include "platform/LineStore.h"
#include "platform/RunFolder.h"
#include "platform/Text.h"

// Limit of the practice tables.
constexpr int kMaxPracticeItems = 30002;
// Every build first resets this many line numbers of the table to -1.
constexpr int kLineNoReset = 30000;

// Which items a practice build takes.
enum class ItemKind : int { both = 0, words = 1, examples = 2 };

// The options of the form's radio buttons, as a build reads them.
struct PracticeOptions {
    ItemKind kind = ItemKind::both;
    bool markedOnly = false;    // asterisk lines only
    bool japaneseFirst = false; // the Japanese part is asked, the foreign part answers
    bool randomOrder = false;
};

// The practice sequence: the items built from the dictionary's lines (question "1 ", answer
// "2 "), the line each came from, the position of the item shown, and whether the sequence
// must be built again before the next step.
class PracticeSequence {
public:
    // The folder of the builder's working files ("First.kat", "tmp.kat"). Unless one is set, the
    // first build makes a private folder of the run for them (RunFolder).
    void SetWorkingFolder(std::string folder) { m_workingFolder = std::move(folder); }
    // The folder of the working files; empty before the first build made it.
    const std::string &WorkingFolder() const {
        return m_workingFolder.empty() ? m_runFolder.Path() : m_workingFolder;
    }

    // Builds the sequence from the dictionary's lines (in the dictionary's encoding) through the
    // working files; a message box on the desktop tells when a line or the sequence is too long.
    // The sequence is then fresh.
    void BuildPracticeSet(const LineStore &lines, const PracticeOptions &options, Desktop &desktop,
                          TextEncoding encoding = TextEncoding::shiftJis);
    // The position of the first item of a line marked "+" (its question when the Japanese part
    // is asked); item 0 when there is none.
    void FindStartPosition(bool japaneseFirst);
    // The generator: state * 214013 + 2531011, yielding (state >> 16) & 0x7FFF. Its state is
    // set once at start (from the clock, so that two starts give two orders) and never again.
    int DrawRandom();
    void SeedRandom(std::uint32_t state) { m_randomState = state; }

    int Count() const { return m_practiceCount; }
    // The encoding of the items: that of the lines of the last build.
    TextEncoding Encoding() const { return m_encoding; }
    int Position() const { return m_practicePos; }
    // The item at index as stored ("1 question", "2 answer"); an index past every build's items
    // reads as empty, as an untouched entry of the table. The view stays valid until the next
    // build.
    std::string_view Item(int index) const;
    // The list line the item came from (-1 for none); an index no build reached reads as the
    // table's reset value.
    int LineOf(int index) const;
    // The first item that came from the list line, or -1.
    int FindItemOfLine(int line) const;
    // The foreign part of the pair the item at index belongs to: the item itself when it is
    // the foreign part, else its partner; -1 outside the sequence.
    int ForeignItemOf(int index) const;

    // The pair's key: the text of the line its foreign part came from, without the leading marks
    // and blanks (so a "*" or "+" put on or taken off keeps it), in the items' encoding. Empty
    // outside the sequence.
    std::string PairKey(int index) const;
    bool IsAnswer(int index) const {
        return index >= 0 && index < m_practiceCount && Item(index).starts_with('2');
    }
    // Keeps only the pairs for which keep(first item of the pair) holds, in their order.
    template <class Keep> void KeepPairs(Keep &&keep) {
        std::vector<int> kept;
        for (int i = 0; i + 1 < m_practiceCount; i += 2) {
            if (keep(i))
                kept.push_back(i);
        }
        ArrangePairs(kept);
    }
    // The sequence becomes the pairs whose first items are given, in that order; a pair may be
    // given twice.
    void ArrangePairs(const std::vector<int> &firstItems);
    // The pair whose first item this is comes once more at the end; false when the table is full.
    bool RepeatPair(int firstItem);

    // Stepping: the position moves on or back, wrapping at both ends.
    void Advance();
    void StepBack();
    void SetPosition(int index) { m_practicePos = index; }

    // A stale sequence is built again at the next step; a pending restart also takes the
    // position back to the start.
    bool IsStale() const { return m_practiceStale; }
    bool IsRestartPending() const { return m_restartPending; }
    void MarkStale() { m_practiceStale = true; }
    void RequestRestart() {
        m_practiceStale = true;
        m_restartPending = true;
    }
    void RestartDone() { m_restartPending = false; }

    // Deletes the working files of every build with the run's private folder, and the names
    // earlier versions left in the start folder (a link of such a name is removed, never
    // followed).
    void DeleteWorkingFiles(const std::string &startFolder);

private:
    // Makes room in the line-number table for `size` items.
    void GrowLineTable(std::size_t size);
    // Appends to items, which holds the first `count` items of a build, the items of earlier
    // builds past them, as a table written over from its start would keep them.
    void KeepItemsPast(LineStore &items, int count) const;

    // Where the working files go: the folder set, or else the run's own.
    const std::string &MakeWorkingFolder();

    std::string m_workingFolder;
    RunFolder m_runFolder;
    // The tables of up to kMaxPracticeItems entries grow with the builds instead of being made
    // whole at start: a start without a dictionary then costs nothing here.
    // The items are kept end to end in one block.
    LineStore m_practiceLines;
    std::vector<int> m_practiceLineNo;
    bool m_lineNoReset = false; // a build has reset the first kLineNoReset line numbers
    int m_practiceCount = 0;
    TextEncoding m_encoding = TextEncoding::shiftJis;
    int m_practicePos = 0;
    bool m_japaneseFirst = false; // of the last build: its answers are the foreign parts
    bool m_practiceStale = true;
    bool m_restartPending = true;
    std::uint32_t m_randomState = 1;
};
