#include "dictionary/Dictionary.h"

#include <string>

#include "platform/Text.h"

namespace {
const std::string &SelectFirstText() { return Sjis(u8"行を選択してから F2 を押してください"); }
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
    // A dictionary line holds at most 199 bytes; a longer text loses its tail, never half a
    // character.
    const std::string line(CutAtCharBoundary(text, kMaxLineBytes));
    m_list.DeleteString(sel);
    m_list.InsertString(sel, line);
    m_dictModified = true;
    AfxMessageBox(m_desktop, Sjis(u8"修正しました"));
    m_list.SetCurSel(sel);
    return true;
}
