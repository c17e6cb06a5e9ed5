#include "drill/PracticeSequence.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "drill/Grammar.h"
#include "drill/PairPicker.h"
#include "platform/File.h"
#include "platform/Text.h"

namespace {
// A record is read back in one read of this many bytes and must end within it.
constexpr std::size_t kRecordRead = 200;
// A UTF-8 record may take up to four bytes a column: it is read in a larger block, and must
// hold as many columns as a Shift-JIS record holds bytes, so that a dictionary has the same
// limits in either encoding.
constexpr std::size_t kUtf8RecordRead = 4 * kRecordRead;
// The second pass stops adding pairs once the sequence holds more items than this.
constexpr int kItemsBeforeStop = 30000;

// Whether a record of these bytes (letter first, without its zero byte) is read whole: its zero
// byte lies within one read, and a UTF-8 record also keeps within the columns of a Shift-JIS
// read.
bool RecordFits(std::string_view record, TextEncoding encoding) {
    if (encoding == TextEncoding::shiftJis)
        return record.size() < kRecordRead;
    return record.size() < kUtf8RecordRead &&
           (record.size() < kRecordRead || TextWidth(record, encoding) < kRecordRead);
}

// Which message stops the second pass.
enum class Stop { none, tooManyItems, firstTooLong, secondTooLong };

// The records of "First.kat" as the first pass makes them, and the second pass taking each one
// as it is made: the items, and the list line of each, as reading the file back one record at a
// time would give them. Nothing here touches the sequence's tables, so a failure to write the
// file leaves them as they were.
class Passes {
public:
    Passes(const PracticeOptions &options, TextEncoding encoding, std::size_t byteBound, std::size_t lines)
        : m_options(options), m_encoding(encoding) {
        // Written in place up to the bound, left unset until written.
        m_bytes = std::make_unique_for_overwrite<char[]>(byteBound);
        m_capacity = byteBound;
        // Each line gives at most two records, and the pass stops past kItemsBeforeStop items.
        const std::size_t most = std::min<std::size_t>(2 * lines, kMaxPracticeItems);
        itemLines.reserve(most);
        items.reserve(most, byteBound);
    }

    // Adds the record letter, space, prefix and text, with its zero byte.
    void Add(char letter, std::string_view prefix, std::string_view text, int line) {
        const std::size_t offset = m_used;
        const std::size_t length = 2 + prefix.size() + text.size();
        if (m_capacity - offset < length + 1)
            throw std::length_error("First.kat");
        char *out = m_bytes.get() + offset;
        out[0] = letter;
        out[1] = ' ';
        std::copy(text.begin(), text.end(), std::copy(prefix.begin(), prefix.end(), out + 2));
        out[length] = '\0';
        m_used += length + 1;
        if (stop == Stop::none)
            Take({offset, length, line});
    }

    // "First.kat": the records made.
    std::string_view Bytes() const { return {m_bytes.get(), m_used}; }

    LineStore items;
    std::vector<int> itemLines;
    Stop stop = Stop::none;

private:
    struct Record {
        std::size_t offset;
        std::size_t length;
        int line;
    };

    std::string_view View(const Record &record) const {
        return {m_bytes.get() + record.offset, record.length};
    }

    void Take(const Record &record) {
        if (!m_hasFirst) {
            TakeFirst(record);
            return;
        }
        m_hasFirst = false;
        if (m_bytes[record.offset] != (m_bytes[m_first.offset] == 'A' ? 'B' : 'Y')) {
            // The second record is taken as a first record next time round.
            TakeFirst(record);
            return;
        }
        const std::string_view second = View(record);
        if (!RecordFits(second, m_encoding)) {
            stop = Stop::secondTooLong;
            return;
        }
        const std::string_view first = View(m_first);
        const bool swap = m_options.japaneseFirst;
        items.push_back("1", (swap ? second : first).substr(1));
        items.push_back("2", (swap ? first : second).substr(1));
        itemLines.push_back(m_first.line);
        itemLines.push_back(record.line);
    }

    void TakeFirst(const Record &record) {
        if (static_cast<int>(itemLines.size()) > kItemsBeforeStop) {
            stop = Stop::tooManyItems;
            return;
        }
        const std::string_view first = View(record);
        if (!RecordFits(first, m_encoding)) {
            stop = Stop::firstTooLong;
            return;
        }
        const char letter = first[0];
        const bool skip = (letter != 'A' && letter != 'X') ||
                          (m_options.kind == ItemKind::words && letter != 'A') ||
                          (m_options.kind == ItemKind::examples && letter != 'X') ||
                          (m_options.markedOnly && (first.size() < 3 || first[2] != '*'));
        if (skip)
            return;
        m_first = record;
        m_hasFirst = true;
    }

    const PracticeOptions &m_options;
    TextEncoding m_encoding;
    Record m_first{};
    bool m_hasFirst = false; // a first record waits for its second
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_capacity = 0;
    std::size_t m_used = 0; // bytes of records made
};

// Bytes of "First.kat" at most: each line gives at most two records of letter, space, text and
// zero byte, and its text can gain one byte from the asterisk mark. The store's bytes are at
// least those of its lines.
std::size_t FirstPassBound(const LineStore &lines) { return lines.ByteCount() + 7 * lines.size(); }

void RunFirstPass(const LineStore &lines, TextEncoding encoding, Passes &out) {
    drill::WalkGrammar(lines, encoding, [&](const drill::GrammarLine &g) {
        const int lineNo = static_cast<int>(g.index);
        const std::string_view japanese = g.text.substr(g.split);
        std::string_view foreign = g.text.substr(0, g.split);
        std::string_view mark;
        if (!foreign.empty() && foreign[0] == '*') {
            // Any blanks after the asterisk mean the same as the one ASCII space of the mark.
            foreign = foreign.substr(SkipBlanks(foreign, 1, encoding));
            mark = "* ";
        }
        switch (g.role) {
        case drill::LineRole::word:
            out.Add('A', mark, foreign, lineNo);
            out.Add('B', {}, japanese, lineNo);
            break;
        case drill::LineRole::example:
            out.Add('X', mark, foreign, lineNo);
            out.Add('Y', {}, japanese, lineNo);
            break;
        case drill::LineRole::exampleForeign: out.Add('X', mark, foreign, lineNo); break;
        case drill::LineRole::exampleJapanese: out.Add('Y', {}, japanese, lineNo); break;
        }
    });
}
} // namespace

int PracticeSequence::DrawRandom() {
    m_randomState = m_randomState * 214013u + 2531011u;
    return static_cast<int>((m_randomState >> 16) & 0x7FFF);
}

// The working files are written whole; the items, the messages and where the passes stop are
// those of reading "First.kat" back one record at a time in reads of 200 bytes, and the order
// those of reading "tmp.kat" back.
void PracticeSequence::BuildPracticeSet(const LineStore &lines, const PracticeOptions &options,
                                        Desktop &desktop, TextEncoding encoding) {
    m_japaneseFirst = options.japaneseFirst;
    m_encoding = encoding;
    const std::string &folder = MakeWorkingFolder();
    Passes passes(options, encoding, FirstPassBound(lines), lines.size());
    {
        File file(JoinPath(folder, "First.kat"), File::Mode::createFresh);
        RunFirstPass(lines, encoding, passes);
        file.Write(passes.Bytes());
        file.Close();
    }
    const int count = static_cast<int>(passes.itemLines.size());
    std::fill_n(m_practiceLineNo.begin(), std::min<std::size_t>(m_practiceLineNo.size(), kLineNoReset), -1);
    m_lineNoReset = true;
    GrowLineTable(static_cast<std::size_t>(count));
    std::copy(passes.itemLines.begin(), passes.itemLines.end(), m_practiceLineNo.begin());
    KeepItemsPast(passes.items, count);
    passes.items.shrink_to_fit(); // the room was reserved for every line of the list
    m_practiceLines = std::move(passes.items);
    m_practiceCount = count;
    switch (passes.stop) {
    case Stop::none: break;
    case Stop::tooManyItems: ShowMessage(desktop, Sjis(u8"行数が多すぎます")); break;
    case Stop::firstTooLong: ShowMessage(desktop, Sjis(u8"１行が長すぎます 2360")); break;
    case Stop::secondTooLong: ShowMessage(desktop, Sjis(u8"１行が長すぎます 2362")); break;
    }

    if (options.randomOrder) {
        std::vector<int> questions;
        questions.reserve(static_cast<std::size_t>(count) / 2);
        for (int i = 0; i < count; ++i) {
            if (m_practiceLines[static_cast<std::size_t>(i)].starts_with('1'))
                questions.push_back(i);
        }
        File file(JoinPath(folder, "tmp.kat"), File::Mode::createFresh);

        // Draw whole pairs: k = r mod q picks the k-th pair still waiting.
        PairPicker picker(static_cast<int>(questions.size()));
        std::vector<int> drawn;
        drawn.reserve(questions.size() * 2);
        for (int q = static_cast<int>(questions.size()); q > 0; --q) {
            const int j = questions[picker.TakeKth(DrawRandom() % q)];
            drawn.push_back(j);
            drawn.push_back(j + 1);
        }
        // Every item fits one read with its zero byte, so reading the file back would give each
        // drawn item as one record: the tables take the drawn order directly.
        LineStore shuffled;
        shuffled.reserve(m_practiceLines.size(), m_practiceLines.ByteCount());
        // The items drawn are some of those held, each with its zero byte.
        const auto tmpBytes =
            std::make_unique_for_overwrite<char[]>(m_practiceLines.ByteCount() + drawn.size());
        char *tmpEnd = tmpBytes.get();
        std::vector<int> shuffledLines;
        shuffledLines.reserve(drawn.size());
        for (const int item : drawn) {
            const std::string_view text = m_practiceLines[static_cast<std::size_t>(item)];
            tmpEnd = std::copy(text.begin(), text.end(), tmpEnd);
            *tmpEnd++ = '\0';
            shuffled.push_back(text);
            shuffledLines.push_back(m_practiceLineNo[static_cast<std::size_t>(item)]);
        }
        file.Write(tmpBytes.get(), static_cast<std::size_t>(tmpEnd - tmpBytes.get()));
        file.Close();

        KeepItemsPast(shuffled, static_cast<int>(drawn.size()));
        m_practiceLines = std::move(shuffled);
        std::copy(shuffledLines.begin(), shuffledLines.end(), m_practiceLineNo.begin());
        m_practiceCount = static_cast<int>(drawn.size());
    }
    m_practiceStale = false;
}

void PracticeSequence::FindStartPosition(bool japaneseFirst) {
    int found = -1;
    for (int i = 0; i < m_practiceCount && found < 0; ++i) {
        const std::string_view item = m_practiceLines[static_cast<std::size_t>(i)];
        bool marked = false;
        for (std::size_t b = 2; b < 5 && b < item.size(); ++b)
            marked = marked || item[b] == '+';
        if (!marked)
            continue;
        if (!japaneseFirst)
            found = i;
        else if (i > 0)
            found = i - 1;
    }
    m_practicePos = found < 0 ? 0 : found;
}
