#include "drill/PracticeSequence.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

// The records of "First.kat" and, for each record, the list line that gave it.
struct FirstPass {
    std::string bytes;
    std::vector<int> recordLine;

    void Add(char letter, std::string_view text, int line) {
        bytes += letter;
        bytes += ' ';
        bytes += text;
        bytes += '\0';
        recordLine.push_back(line);
    }
};

// Index where the Japanese part begins: the first lead byte that does not begin a full-width
// space; for UTF-8 the first wide character that is not U+3000. The end of the text when there
// is none.
std::size_t JapaneseStart(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::shiftJis) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (IsLeadByte(static_cast<unsigned char>(text[i])) && BlankLengthAt(text, i) != 2)
                return i;
        }
        return text.size();
    }
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i; // ASCII: never wide
            continue;
        }
        if (IsWideAt(text, i, encoding) && BlankLengthAt(text, i, encoding) == 0)
            return i;
        i += CharLengthAt(text, i, encoding);
    }
    return text.size();
}

// Bytes of "First.kat" at most: each line gives at most two records of letter, space, text and
// zero byte, and its text can gain one byte from the asterisk mark.
std::size_t FirstPassBound(const LineStore &lines) {
    std::size_t bound = 0;
    for (const auto &line : lines)
        bound += line.size() + 7;
    return bound;
}

void RunFirstPass(const LineStore &lines, TextEncoding encoding, FirstPass &out) {
    std::size_t first = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(0, 3, "~~~") == 0) {
            first = i + 1;
            break;
        }
    }
    enum class Last { none, word, x, y } last = Last::none;
    std::string foreign;
    for (std::size_t i = first; i < lines.size(); ++i) {
        // A record ends at its zero byte, so a zero byte in a damaged line ends that line's text
        // here, as it ends a list box item; otherwise the records after it would take the wrong
        // lines.
        const std::string_view whole = lines[i];
        const std::string_view line = whole.substr(0, whole.find('\0'));
        const int lineNo = static_cast<int>(i);
        const bool example = BlankLengthAt(line, 0, encoding) != 0;
        const std::string_view text = line.substr(SkipBlanks(line, 0, encoding));
        if (text.empty() || text[0] == '/')
            continue;
        if (text.starts_with("^^^"))
            break;
        const std::size_t split = JapaneseStart(text, encoding);
        const std::string_view japanese = text.substr(split);
        foreign.assign(text.substr(0, split));
        if (!foreign.empty() && foreign[0] == '*') {
            // Any blanks after the asterisk mean the same as the one ASCII space of the mark.
            foreign.erase(0, SkipBlanks(foreign, 1, encoding));
            foreign.insert(0, "* ");
        }
        if (!example) {
            out.Add('A', foreign, lineNo);
            out.Add('B', japanese, lineNo);
            last = Last::word;
        } else if (!foreign.empty() && !japanese.empty()) {
            out.Add('X', foreign, lineNo);
            out.Add('Y', japanese, lineNo);
            last = Last::y;
        } else if (!foreign.empty()) {
            out.Add('X', foreign, lineNo);
            last = Last::x;
        } else if (!japanese.empty() && last == Last::x) {
            out.Add('Y', japanese, lineNo);
            last = Last::y;
        }
    }
}

// Length of the record at offset when its zero byte lies within one read; npos otherwise. A
// UTF-8 record must also keep within the columns of a Shift-JIS read.
std::size_t RecordLength(const std::string &bytes, std::size_t offset, TextEncoding encoding) {
    const std::size_t read = encoding == TextEncoding::shiftJis ? kRecordRead : kUtf8RecordRead;
    const std::size_t avail = std::min(read, bytes.size() - offset);
    const void *zero = std::memchr(bytes.data() + offset, '\0', avail);
    if (!zero)
        return std::string::npos;
    const auto length = static_cast<std::size_t>(static_cast<const char *>(zero) - (bytes.data() + offset));
    if (encoding != TextEncoding::shiftJis && length >= kRecordRead &&
        TextWidth(std::string_view(bytes).substr(offset, length), encoding) >= kRecordRead)
        return std::string::npos;
    return length;
}

void SetItem(std::string &item, char letter, std::string_view record) {
    item.assign(record);
    item[0] = letter;
}
} // namespace

int PracticeSequence::DrawRandom() {
    m_randomState = m_randomState * 214013u + 2531011u;
    return static_cast<int>((m_randomState >> 16) & 0x7FFF);
}

// The working files are written whole and parsed from the bytes written: the records, the
// messages and where the passes stop are those of reading each record in 200 bytes.
void PracticeSequence::BuildPracticeSet(const LineStore &lines, const PracticeOptions &options,
                                        Desktop &desktop, TextEncoding encoding) {
    m_japaneseFirst = options.japaneseFirst;
    m_encoding = encoding;
    FirstPass first;
    first.bytes.reserve(FirstPassBound(lines));
    first.recordLine.reserve(2 * lines.size());
    {
        CFile file(JoinPath(m_workingFolder, "First.kat"), CFile::Mode::createFresh);
        RunFirstPass(lines, encoding, first);
        file.Write(first.bytes);
        file.Close();
    }
    // The record-line table has room for every record, so nothing is written past it.
    const auto lineOf = [&first](std::size_t cursor) {
        return cursor < first.recordLine.size() ? first.recordLine[cursor] : -1;
    };

    std::fill_n(m_practiceLineNo.begin(), std::min<std::size_t>(m_practiceLineNo.size(), kLineNoReset), -1);
    m_lineNoReset = true;
    m_practiceCount = 0;
    const std::string &bytes = first.bytes;
    std::size_t offset = 0;
    std::size_t cursor = 0;
    while (offset < bytes.size()) {
        if (m_practiceCount > kItemsBeforeStop) {
            AfxMessageBox(desktop, Sjis(u8"行数が多すぎます"));
            break;
        }
        const std::size_t firstLength = RecordLength(bytes, offset, encoding);
        if (firstLength == std::string::npos) {
            AfxMessageBox(desktop, Sjis(u8"１行が長すぎます 2360"));
            break;
        }
        const char letter = bytes[offset];
        const std::string_view firstRecord = std::string_view(bytes).substr(offset, firstLength);
        offset += firstLength + 1;
        const bool skip = (letter != 'A' && letter != 'X') ||
                          (options.kind == ItemKind::words && letter != 'A') ||
                          (options.kind == ItemKind::examples && letter != 'X') ||
                          (options.markedOnly && (firstRecord.size() < 3 || firstRecord[2] != '*'));
        if (skip) {
            ++cursor;
            continue;
        }
        if (offset >= bytes.size())
            break;
        if (bytes[offset] != (letter == 'A' ? 'B' : 'Y')) {
            // The second record is taken as a first record next time round.
            ++cursor;
            continue;
        }
        const std::size_t secondLength = RecordLength(bytes, offset, encoding);
        if (secondLength == std::string::npos) {
            AfxMessageBox(desktop, Sjis(u8"１行が長すぎます 2362"));
            break;
        }
        const std::string_view secondRecord = std::string_view(bytes).substr(offset, secondLength);
        offset += secondLength + 1;
        const int count = m_practiceCount;
        GrowTables(static_cast<std::size_t>(count) + 2);
        SetItem(m_practiceLines[count], '1', !options.japaneseFirst ? firstRecord : secondRecord);
        SetItem(m_practiceLines[count + 1], '2', !options.japaneseFirst ? secondRecord : firstRecord);
        m_practiceLineNo[count] = lineOf(cursor);
        m_practiceLineNo[count + 1] = lineOf(cursor + 1);
        cursor += 2;
        m_practiceCount += 2;
    }

    if (options.randomOrder) {
        std::vector<int> questions;
        for (int i = 0; i < m_practiceCount; ++i) {
            if (!m_practiceLines[i].empty() && m_practiceLines[i][0] == '1')
                questions.push_back(i);
        }
        const std::vector<int> lineCopy(m_practiceLineNo.begin(), m_practiceLineNo.begin() + m_practiceCount);
        CFile file(JoinPath(m_workingFolder, "tmp.kat"), CFile::Mode::createFresh);

        // Draw whole pairs: k = r mod q picks the k-th pair still waiting.
        PairPicker picker(static_cast<int>(questions.size()));
        std::vector<int> drawn;
        drawn.reserve(questions.size() * 2);
        for (int q = static_cast<int>(questions.size()); q > 0; --q) {
            const int j = questions[picker.TakeKth(DrawRandom() % q)];
            drawn.push_back(j);
            drawn.push_back(j + 1);
        }
        std::size_t tmpSize = 0;
        for (int i = 0; i < m_practiceCount; ++i)
            tmpSize += m_practiceLines[i].size() + 1;
        std::string tmpBytes;
        tmpBytes.reserve(tmpSize);
        for (const int item : drawn) {
            tmpBytes += m_practiceLines[item];
            tmpBytes += '\0';
        }
        file.Write(tmpBytes);
        file.Close();

        // Read back: every item fits one read with its zero byte, so each record is one item.
        m_practiceCount = 0;
        for (std::size_t readAt = 0; readAt < tmpBytes.size(); ++m_practiceCount) {
            const std::size_t length = RecordLength(tmpBytes, readAt, encoding);
            if (length == std::string::npos)
                break; // items never exceed one read; this only guards the loop
            m_practiceLines[m_practiceCount].assign(tmpBytes, readAt, length);
            m_practiceLineNo[m_practiceCount] = lineCopy[drawn[m_practiceCount]];
            readAt += length + 1;
        }
    }
    m_practiceStale = false;
}

void PracticeSequence::FindStartPosition(bool japaneseFirst) {
    int found = -1;
    for (int i = 0; i < m_practiceCount && found < 0; ++i) {
        const std::string &item = m_practiceLines[i];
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
