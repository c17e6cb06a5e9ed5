#include "dictionary/Dictionary.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"

namespace {
const std::string &SelectFirstText() { return Sjis(u8"行を選択してから F2 を押してください"); }

// The characters of a text, each with its Unicode form: two codes of one character (CP932 has
// 398 such pairs) compare equal.
struct Character {
    std::string_view bytes;
    std::string unicode;
};

std::vector<Character> Characters(std::string_view text, TextEncoding encoding) {
    std::vector<Character> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = CharLengthAt(text, i, encoding);
        const std::string_view bytes = text.substr(i, n);
        out.push_back({bytes, ToUtf8(bytes, encoding)});
        i += n;
    }
    return out;
}

// The edited text with the original bytes of every character the learner left as it was: the
// drill box hands its text back in the preferred code of each character, so the unchanged
// stretches before and after the edit are taken from the line as it was.
std::string KeepUnchangedBytes(std::string_view original, std::string_view edited, TextEncoding encoding) {
    const std::vector<Character> before = Characters(original, encoding);
    const std::vector<Character> after = Characters(edited, encoding);
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head].unicode == after[head].unicode)
        ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail].unicode == after[after.size() - 1 - tail].unicode)
        ++tail;
    std::string out;
    for (std::size_t i = 0; i < head; ++i)
        out += before[i].bytes;
    for (std::size_t i = head; i < after.size() - tail; ++i)
        out += after[i].bytes;
    for (std::size_t i = before.size() - tail; i < before.size(); ++i)
        out += before[i].bytes;
    return out;
}
} // namespace

std::optional<int> Dictionary::LineToEdit() {
    if (!IsShown()) {
        AfxMessageBox(m_desktop, Sjis(u8"F2 は辞書ファイルを表示しているときだけ有効です"));
        return std::nullopt;
    }
    const int n = m_list.GetCount();
    const int sel = m_list.GetCurSel();
    if (sel < 0 || sel >= n) {
        AfxMessageBox(m_desktop, SelectFirstText());
        return std::nullopt;
    }
    return sel;
}

bool Dictionary::CommitLineEdit(const std::string &text) {
    const int n = m_list.GetCount();
    const int sel = m_list.GetCurSel();
    if (sel < 0 || sel >= n) {
        AfxMessageBox(m_desktop, SelectFirstText());
        return false;
    }
    // A dictionary line holds at most 199 columns; a longer text loses its tail, never half a
    // character.
    const std::string line(
        CutAtWidth(KeepUnchangedBytes(m_list.GetText(sel), text, m_encoding), kMaxLineBytes, m_encoding));
    m_list.DeleteString(sel);
    m_list.InsertString(sel, line);
    m_dictModified = true;
    AfxMessageBox(m_desktop, Sjis(u8"修正しました"));
    m_list.SetCurSel(sel);
    return true;
}
