#include "dictionary/Dictionary.h"

#include <algorithm>
#include <cstring>

#include "platform/File.h"
#include "platform/Text.h"

namespace {
// Bytes a line may take with its CR: the 199 bytes of the longest line and the CR after them.
constexpr std::size_t kLineReach = kMaxLineBytes + 1;

// Where the line starting at pos ends: at its CR; only where no CR lies within the line's reach
// at a lone LF, so that an LF-only file loads while a stray LF stays inside its CR LF line.
// npos when neither lies within reach.
std::size_t FindLineEnd(const std::string &s, std::size_t pos) {
    const std::size_t reach = std::min(s.size() - pos, kLineReach);
    const char *start = s.data() + pos;
    const void *end = std::memchr(start, '\r', reach);
    if (!end)
        end = std::memchr(start, '\n', reach);
    return end ? static_cast<std::size_t>(static_cast<const char *>(end) - s.data()) : std::string::npos;
}
} // namespace

// The file is read in large blocks; the messages and where loading stops are those of reading
// it line by line.
void Dictionary::LoadListFile(const std::string &path) {
    m_list.ResetContent();
    m_loadIncomplete = false;
    m_loadedIdentity.reset();
    CFile file(path, CFile::Mode::read);
    m_list.SetRedraw(false);
    struct RedrawOn {
        CListBox &list;
        ~RedrawOn() { list.SetRedraw(true); }
    } redrawOn{m_list};

    std::string buffer;
    std::size_t pos = 0;
    bool atEnd = false;
    int lines = 0;
    auto fill = [&] {
        buffer.erase(0, pos);
        pos = 0;
        char block[65536];
        const std::size_t n = file.Read(block, sizeof block);
        if (n == 0)
            atEnd = true;
        buffer.append(block, n);
    };
    while (true) {
        // Hold the line's reach and the byte after it (the LF of a CR at its end), or the rest
        // of the file.
        while (!atEnd && buffer.size() - pos <= kLineReach)
            fill();
        if (pos >= buffer.size())
            break;
        const std::size_t end = FindLineEnd(buffer, pos);
        const std::size_t lineEnd = end == std::string::npos ? buffer.size() : end;
        if (lineEnd - pos > kMaxLineBytes) {
            m_list.SetRedraw(true);
            AfxMessageBox(m_desktop, Sjis(u8"１行が長すぎるので途中で読みこみを中止します"));
            m_loadIncomplete = true;
            break;
        }
        m_list.AddString(std::string_view(buffer).substr(pos, lineEnd - pos));
        ++lines;
        pos = lineEnd;
        if (end != std::string::npos)
            pos += buffer.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        if (lines > 30000) {
            // The 30,001st line stays in the list; whatever follows is not loaded.
            if (pos >= buffer.size() && !atEnd)
                fill();
            m_loadIncomplete = pos < buffer.size();
            m_list.SetRedraw(true);
            AfxMessageBox(m_desktop, Sjis(u8"30,000 行を越えたので途中で読みこみを中止します"));
            break;
        }
    }
    m_list.SetRedraw(true);
    // A save compares the file with this, so that it never overwrites another program's change.
    m_loadedPath = path;
    m_loadedIdentity = file.GetIdentity();
    file.Close();
}
