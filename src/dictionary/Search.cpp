#include "dictionary/SearchDlg.h"
#include "view/PocopocoView.h"

#include <string>

#include "platform/Text.h"

namespace {
constexpr int kMaxSearchChars = 100;
} // namespace

void CPocopocoView::RunSearch() {
    CSearchDlg dialog(*this);
    dialog.m_text = m_searchText;
    if (dialog.DoModal() != IDOK)
        return;
    m_searchText = dialog.m_text;
    m_searchUpper = ToUpperSjis(m_searchText);

    const int n = m_dictList.GetCount();
    int sel = m_dictList.GetCurSel();
    if (sel < 0 || sel >= n)
        sel = 0;
    bool found = false;
    for (int k = 0; k < n && !found; ++k) {
        const int i = (sel + k) % n;
        if (LineMatches(m_dictList.GetText(i))) {
            m_dictList.SetCurSel(i);
            found = true;
        }
    }
    if (!found)
        AfxMessageBox(*this, Format(Sjis(u8"%s は見つかりませんでした").c_str(), m_searchText.c_str()));
    m_dictList.SetFocus();
    ShowLineLabel();
}

void CPocopocoView::OnFind() {
    RunSearch();
    m_editing = 0;
}

void CPocopocoView::OnFindMenu() {
    RunSearch();
}

namespace {
// Examines every line once, starting next to the selection in the given direction and
// wrapping, so that the selected line comes last.
void SearchOnward(CPocopocoView &view, int direction) {
    CListBox &list = view.m_dictList;
    const int n = list.GetCount();
    int sel = list.GetCurSel();
    if (sel < 0 || sel >= n)
        sel = 0;
    bool found = false;
    for (int k = 1; k <= n && !found; ++k) {
        const int i = ((sel + direction * k) % n + n) % n;
        if (view.LineMatches(list.GetText(i))) {
            list.SetCurSel(i);
            found = true;
        }
    }
    if (!found)
        AfxMessageBox(view, Format(Sjis(u8"%s は見つかりませんでした").c_str(), view.m_searchText.c_str()));
    list.SetFocus();
    view.ShowLineLabel();
    view.m_editing = 0;
}
} // namespace

void CPocopocoView::OnFindNext() {
    SearchOnward(*this, 1);
}

void CPocopocoView::OnFindPrevious() {
    SearchOnward(*this, -1);
}

bool CPocopocoView::LineMatches(const std::string &line) const {
    if (m_matchCase == 0)
        return FindOnCharBoundary(ToUpperSjis(line), m_searchUpper) != std::string::npos;
    return FindOnCharBoundary(line, m_searchText) != std::string::npos;
}

CSearchDlg::CSearchDlg(CPocopocoView &view)
    : m_edit(m_controls.Add<CEdit>(IDC_TEXT)),
      m_matchCase(m_controls.Add<CButton>(IDC_MATCH_CASE, Sjis(u8"大文字と小文字を区別する"),
                                          CButton::Kind::checkBox)),
      m_view(view) {}

int CSearchDlg::DoModal() {
    return m_view.GetDesktop().RunSearchDialog(*this);
}

bool CSearchDlg::OnInitDialog() {
    m_edit.SetWindowText(m_text);
    m_edit.LimitText(kMaxSearchChars);
    m_matchCase.SetCheck(BST_UNCHECKED);
    m_edit.SetFocus();
    return true;
}

bool CSearchDlg::OnOK() {
    // The check box counts even when the text is then refused.
    m_view.m_matchCase = m_matchCase.GetCheck() == BST_CHECKED ? 1 : 0;
    const std::string &text = m_edit.GetWindowText();
    if (text.size() > static_cast<std::size_t>(kMaxSearchChars)) {
        AfxMessageBox(m_view, Format(Sjis(u8"%d 文字以内で入力してください。").c_str(), kMaxSearchChars));
        m_edit.SetFocus();
        return false;
    }
    m_text = text;
    return true;
}
