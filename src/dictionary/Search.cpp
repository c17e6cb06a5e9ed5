#include "dictionary/Search.h"

#include <string>

#include "platform/Text.h"

namespace {
constexpr int kMaxSearchChars = 100;
} // namespace

bool Search::RunSearch(CListBox &list, Desktop &desktop) {
    CSearchDlg dialog(desktop, m_searchText);
    const int result = dialog.DoModal();
    if (const std::optional<bool> matchCase = dialog.MatchCaseAtEnter())
        m_matchCase = *matchCase;
    if (result != IDOK)
        return false;
    m_searchText = dialog.Text();
    m_searchUpper = ToUpperSjis(m_searchText);

    const int n = list.GetCount();
    int sel = list.GetCurSel();
    if (sel < 0 || sel >= n)
        sel = 0;
    bool found = false;
    for (int k = 0; k < n && !found; ++k) {
        const int i = (sel + k) % n;
        if (LineMatches(list.GetText(i))) {
            list.SetCurSel(i);
            found = true;
        }
    }
    if (!found)
        ReportNotFound(desktop);
    list.SetFocus();
    return true;
}

void Search::SearchOnward(CListBox &list, Desktop &desktop, int direction) const {
    const int n = list.GetCount();
    int sel = list.GetCurSel();
    if (sel < 0 || sel >= n)
        sel = 0;
    bool found = false;
    for (int k = 1; k <= n && !found; ++k) {
        const int i = ((sel + direction * k) % n + n) % n;
        if (LineMatches(list.GetText(i))) {
            list.SetCurSel(i);
            found = true;
        }
    }
    if (!found)
        ReportNotFound(desktop);
    list.SetFocus();
}

bool Search::LineMatches(const std::string &line) const {
    if (!m_matchCase)
        return FindOnCharBoundary(ToUpperSjis(line), m_searchUpper) != std::string::npos;
    return FindOnCharBoundary(line, m_searchText) != std::string::npos;
}

void Search::ReportNotFound(Desktop &desktop) const {
    AfxMessageBox(desktop, Format(Sjis(u8"%s は見つかりませんでした").c_str(), m_searchText.c_str()));
}

CSearchDlg::CSearchDlg(Desktop &desktop, std::string text)
    : CDialog(desktop), m_text(std::move(text)), m_edit(Controls().Add<CEdit>(IDC_TEXT)),
      m_matchCase(Controls().Add<CButton>(IDC_MATCH_CASE, Sjis(u8"大文字と小文字を区別する"),
                                          CButton::Kind::checkBox)) {}

bool CSearchDlg::OnInitDialog() {
    m_edit.SetWindowText(m_text);
    m_edit.LimitText(kMaxSearchChars);
    m_matchCase.SetCheck(BST_UNCHECKED);
    m_edit.SetFocus();
    return true;
}

bool CSearchDlg::OnOK() {
    // The check box counts even when the text is then refused.
    m_matchCaseAtEnter = m_matchCase.GetCheck() == BST_CHECKED;
    const std::string &text = m_edit.GetWindowText();
    if (text.size() > static_cast<std::size_t>(kMaxSearchChars)) {
        AfxMessageBox(GetDesktop(),
                      Format(Sjis(u8"%d 文字以内で入力してください。").c_str(), kMaxSearchChars));
        m_edit.SetFocus();
        return false;
    }
    m_text = text;
    return true;
}
