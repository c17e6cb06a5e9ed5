#include "dictionary/Dictionary.h"

#include "platform/File.h"
#include "platform/Text.h"

namespace {
// Position of the first CR or LF at or after pos, or npos (one pass, not a search per byte).
std::size_t FindLineEnd(const std::string &s, std::size_t pos) {
    for (std::size_t i = pos; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n')
            return i;
    }
    return std::string::npos;
}
} // namespace

// The file is read in large blocks; the messages and where loading stops are those of reading
// it line by line.
void Dictionary::LoadListFile(const std::string &path) {
    m_list.ResetContent();
    m_loadIncomplete = false;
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
        // Make sure the buffer holds a whole line (or the 200 bytes that prove it too long).
        std::size_t end = FindLineEnd(buffer, pos);
        while (end == std::string::npos && !atEnd && buffer.size() - pos <= kMaxLineBytes) {
            fill();
            end = FindLineEnd(buffer, pos);
        }
        // A CR may be followed by its LF in the next block.
        if (end != std::string::npos && buffer[end] == '\r' && end + 1 == buffer.size() && !atEnd) {
            fill();
            end = FindLineEnd(buffer, pos);
        }
        if (pos >= buffer.size() && atEnd)
            break;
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
    file.Close();
}
