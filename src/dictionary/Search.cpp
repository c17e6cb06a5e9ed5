#include "dictionary/Search.h"

#include <string>

#include "platform/Text.h"

namespace {
constexpr int kMaxSearchChars = 100;
} // namespace

bool Search::RunSearch(CListBox &list, Desktop &desktop) {
    FollowEncoding(list.GetTextEncoding());
    CSearchDlg dialog(desktop, m_searchText, m_encoding);
    const int result = dialog.DoModal();
    if (const std::optional<bool> matchCase = dialog.MatchCaseAtEnter())
        m_matchCase = *matchCase;
    if (result != IDOK)
        return false;
    m_searchText = dialog.Text();
    m_searchUpper = ToUpper(m_searchText, m_encoding);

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

void Search::SearchOnward(CListBox &list, Desktop &desktop, int direction) {
    FollowEncoding(list.GetTextEncoding());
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

// The text is kept in the encoding of the lines it is looked for in; one kept from a list of the
// other encoding is carried over, or dropped when that encoding cannot hold it.
void Search::FollowEncoding(TextEncoding encoding) {
    if (encoding == m_encoding)
        return;
    m_searchText = FromUtf8(ToUtf8(m_searchText, m_encoding), encoding).value_or(std::string());
    m_encoding = encoding;
    m_searchUpper = ToUpper(m_searchText, m_encoding);
}

bool Search::LineMatches(std::string_view line) const {
    if (!m_matchCase)
        return FindOnCharBoundary(ToUpper(line, m_encoding), m_searchUpper, m_encoding) != std::string::npos;
    return FindOnCharBoundary(line, m_searchText, m_encoding) != std::string::npos;
}

void Search::ReportNotFound(Desktop &desktop) const {
    AfxMessageBox(desktop, Format(Sjis(u8"%s は見つかりませんでした").c_str(),
                                  ToSjisForMessage(m_searchText, m_encoding).c_str()));
}

CSearchDlg::CSearchDlg(Desktop &desktop, std::string text, TextEncoding encoding)
    : CDialog(desktop), m_text(std::move(text)), m_edit(Controls().Add<CEdit>(IDC_TEXT)),
      m_matchCase(Controls().Add<CButton>(IDC_MATCH_CASE, Sjis(u8"大文字と小文字を区別する"),
                                          CButton::Kind::checkBox)) {
    m_edit.SetTextEncoding(encoding);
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
    m_matchCaseAtEnter = m_matchCase.GetCheck() == BST_CHECKED;
    const std::string &text = m_edit.GetWindowText();
    if (TextWidth(text, m_edit.GetTextEncoding()) > static_cast<std::size_t>(kMaxSearchChars)) {
        AfxMessageBox(GetDesktop(),
                      Format(Sjis(u8"%d 文字以内で入力してください。").c_str(), kMaxSearchChars));
        m_edit.SetFocus();
        return false;
    }
    // The text is looked for within one line: a line break or a control character can never be
    // found, and would only make the search fail in silence.
    if (const std::optional<std::string> refused = FindRefusedLineCharacter(text, m_edit.GetTextEncoding())) {
        AfxMessageBox(GetDesktop(), Format(Sjis(u8"%s が含まれています\n\nその文字を除いてください").c_str(),
                                           refused->c_str()));
        m_edit.SetFocus();
        return false;
    }
    m_text = text;
    return true;
}
