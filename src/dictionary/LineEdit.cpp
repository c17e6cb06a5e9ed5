#include "view/PocopocoView.h"

#include <string>

#include "platform/Text.h"

void CPocopocoView::OnEditLine() {
    if (m_editing != 0)
        return;
    if (m_listContent != 1) {
        AfxMessageBox(*this, Sjis(u8"F2 は辞書ファイルを表示しているときだけ有効です"));
        return;
    }
    const int n = m_dictList.GetCount();
    const int sel = m_dictList.GetCurSel();
    if (sel < 0 || sel >= n) {
        AfxMessageBox(*this, Sjis(u8"行を選択してから F2 を押してください"));
        return;
    }
    m_drillBox.SetWindowText(m_dictList.GetText(sel));
    m_editing = 1;
    m_drillBox.SetFocus();
    AfxMessageBox(*this, Sjis(u8"修正してください\n\n修正が終わったら Enter を押してください"));
}

void CPocopocoView::CommitLineEdit() {
    const int n = m_dictList.GetCount();
    const int sel = m_dictList.GetCurSel();
    if (sel < 0 || sel >= n) {
        AfxMessageBox(*this, Sjis(u8"行を選択してから F2 を押してください"));
        return;
    }
    // A dictionary line holds at most 199 bytes; a longer text loses its tail, never half a
    // character.
    const std::string text(CutAtCharBoundary(m_drillBox.GetWindowText(), kMaxLineBytes));
    m_dictList.DeleteString(sel);
    m_dictList.InsertString(sel, text);
    m_editing = 0;
    m_dictModified = 1;
    m_practiceStale = 1;
    AfxMessageBox(*this, Sjis(u8"修正しました"));
    m_dictList.SetCurSel(sel);
}
