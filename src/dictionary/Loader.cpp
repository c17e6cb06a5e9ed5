#include "dictionary/Dictionary.h"

#include <algorithm>
#include <cstring>

#include "platform/File.h"
#include "platform/Journal.h"
#include "platform/Text.h"

namespace {
// Bytes a line may take with its CR: the 199 bytes of the longest line and the CR after them.
constexpr std::size_t kLineReach = kMaxLineBytes + 1;
// Bytes a UTF-8 line of 199 columns may take at most (a narrow character may have 4 bytes).
constexpr std::size_t kUtf8LineBytes = 4 * kMaxLineBytes;

// Where the line starting at pos ends: at its CR; only where no CR lies within the line's reach
// at a lone LF, so that an LF-only file loads while a stray LF stays inside its CR LF line.
// npos when neither lies within reach. The reach is the line's 199 columns and the byte after
// them: for Shift-JIS 200 bytes; for UTF-8 an end lies within it when the text before it keeps
// within 199 columns.
std::size_t FindLineEnd(const std::string &s, std::size_t pos, TextEncoding encoding) {
    const char *start = s.data() + pos;
    if (encoding == TextEncoding::shiftJis) {
        const std::size_t reach = std::min(s.size() - pos, kLineReach);
        const void *end = std::memchr(start, '\r', reach);
        if (!end)
            end = std::memchr(start, '\n', reach);
        return end ? static_cast<std::size_t>(static_cast<const char *>(end) - s.data()) : std::string::npos;
    }
    const std::size_t window = std::min(s.size() - pos, kUtf8LineBytes + 1);
    for (const char mark : {'\r', '\n'}) {
        if (const void *end = std::memchr(start, mark, window)) {
            const auto length = static_cast<std::size_t>(static_cast<const char *>(end) - start);
            if (length <= kMaxLineBytes ||
                TextWidth(std::string_view(start, length), encoding) <= kMaxLineBytes)
                return pos + length;
        }
    }
    return std::string::npos;
}
} // namespace

// The file is read in large blocks; the messages and where loading stops are those of reading
// it line by line.
void Dictionary::LoadListFile(const std::string &path) {
    // Until the file is read the list shows no line of it: a failed load leaves it empty.
    m_lines.clear();
    ShowLines();
    m_loadedIdentity.reset();
    RecoverInterruptedSave(path);
    LoadLines(path, 0);
}

void Dictionary::TakeLines(const std::vector<std::string> &lines, TextEncoding encoding) {
    m_lines.clear();
    for (const std::string &line : lines)
        m_lines.push_back(line);
    m_encoding = encoding;
    m_byteOrderMark = false;
    m_history.Clear();
    m_loadIncomplete = false;
    ShowLines();
}

void Dictionary::LoadLines(const std::string &path, std::uint64_t start) {
    m_lines.clear();
    ShowLines();
    m_history.Clear();
    m_loadIncomplete = false;
    m_loadedIdentity.reset();
    File file(path, File::Mode::read);
    DetectFileEncoding(file, start);
    // The lines take at most the file's bytes (without their line ends): one block holds them.
    const std::uint64_t length = file.GetLength();
    const std::uint64_t loadable =
        30001ull * (m_encoding == TextEncoding::shiftJis ? kLineReach : kUtf8LineBytes + 1);
    m_lines.reserve(0, static_cast<std::size_t>(std::min(length, loadable)));
    // The list shows the lines read once the load ends, also when reading fails midway, and before
    // a message that stops it.
    struct ShownAtEnd {
        Dictionary &dictionary;
        bool shown = false;
        void Show() {
            if (!shown)
                dictionary.ShowLines();
            shown = true;
        }
        ~ShownAtEnd() { Show(); }
    } shownAtEnd{*this};

    std::string buffer;
    std::size_t pos = 0;
    bool atEnd = false;
    int lines = 0;
    // The buffer holds the longest line with its CR and the byte after it, or the rest of the file.
    const std::size_t hold = m_encoding == TextEncoding::shiftJis ? kLineReach : kUtf8LineBytes + 1;
    auto fill = [&] {
        buffer.erase(0, pos);
        pos = 0;
        char block[65536];
        const std::size_t n = file.Read(block, sizeof block);
        if (n == 0)
            atEnd = true;
        buffer.append(block, n);
    };
    if (m_byteOrderMark) {
        while (!atEnd && buffer.size() < kUtf8Bom.size())
            fill();
        pos = kUtf8Bom.size();
    }
    while (true) {
        // Hold the line's reach and the byte after it (the LF of a CR at its end), or the rest
        // of the file.
        while (!atEnd && buffer.size() - pos <= hold)
            fill();
        if (pos >= buffer.size())
            break;
        const std::size_t end = FindLineEnd(buffer, pos, m_encoding);
        const std::size_t lineEnd = end == std::string::npos ? buffer.size() : end;
        const std::string_view line = std::string_view(buffer).substr(pos, lineEnd - pos);
        if (line.size() > kMaxLineBytes && TextWidth(line, m_encoding) > kMaxLineBytes) {
            shownAtEnd.Show();
            ShowMessage(m_desktop, Sjis(u8"１行が長すぎるので途中で読みこみを中止します"));
            m_loadIncomplete = true;
            break;
        }
        m_lines.push_back(line);
        ++lines;
        pos = lineEnd;
        if (end != std::string::npos)
            pos += buffer.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        if (lines > 30000) {
            // The 30,001st line stays in the list; whatever follows is not loaded.
            if (pos >= buffer.size() && !atEnd)
                fill();
            m_loadIncomplete = pos < buffer.size();
            shownAtEnd.Show();
            ShowMessage(m_desktop, Sjis(u8"30,000 行を越えたので途中で読みこみを中止します"));
            break;
        }
    }
    shownAtEnd.Show();
    // A save compares the file with this, so that it never overwrites another program's change.
    m_loadedPath = path;
    m_loadedIdentity = file.GetIdentity();
    file.Close();
}

// A save that rewrote the file in place and was killed left a journal: the file gets back its
// whole old content, or keeps the new one when that was complete, before anything is read.
void Dictionary::RecoverInterruptedSave(const std::string &path) {
    const JournalRecovery recovery = RecoverFromJournal(path);
    const std::string shown = PathForDisplay(path);
    switch (recovery.outcome) {
    case JournalOutcome::none: break;
    case JournalOutcome::restoredOld:
        ShowMessage(m_desktop, Format(Sjis(u8"辞書ファイル %s の保存は途中で止まっていたので\n\n"
                                           u8"保存する前の内容に戻しました")
                                          .c_str(),
                                      shown.c_str()));
        break;
    case JournalOutcome::keptNew:
        ShowMessage(m_desktop, Format(Sjis(u8"辞書ファイル %s の保存は途中で止まっていましたが\n\n"
                                           u8"新しい内容はすべて書きこまれていたのでそのまま使います")
                                          .c_str(),
                                      shown.c_str()));
        break;
    case JournalOutcome::setAside:
        ShowMessage(m_desktop,
                    Format(Sjis(u8"辞書ファイル %s の保存の記録が壊れていたので使いませんでした\n\n"
                                u8"辞書ファイルはそのままにして\n\n記録は %s として残してあります")
                               .c_str(),
                           shown.c_str(), PathForDisplay(recovery.setAsidePath).c_str()));
        break;
    }
}

// The bytes the loader can take decide, and no more: a file that is still being written (or a
// huge one) never holds up the start. Within them a Shift-JIS file usually shows itself in its
// first Japanese character.
void Dictionary::DetectFileEncoding(File &file, std::uint64_t start) {
    EncodingDetector detector;
    file.Seek(start);
    char block[65536];
    std::uint64_t left = kEncodingReach;
    while (!detector.Decided() && left > 0) {
        const std::size_t n =
            file.Read(block, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof block, left)));
        if (n == 0)
            break;
        detector.Feed(std::string_view(block, n));
        left -= n;
    }
    m_encoding = detector.Result();
    file.Seek(start);
    char head[3] = {};
    const std::size_t n = m_encoding == TextEncoding::utf8 ? file.Read(head, sizeof head) : 0;
    m_byteOrderMark = std::string_view(head, n) == kUtf8Bom;
    file.Seek(start);
}
