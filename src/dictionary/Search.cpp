#include "dictionary/Search.h"

#include <string>

#include "platform/Text.h"

namespace {
constexpr int kMaxSearchChars = 100;
} // namespace

bool Search::RunSearch(LineList &list, Desktop &desktop) {
    FollowEncoding(list.GetTextEncoding());
    SearchPrompt dialog(desktop, m_searchText, m_encoding);
    const Answer result = dialog.Run();
    if (const std::optional<bool> matchCase = dialog.MatchCaseAtEnter())
        m_matchCase = *matchCase;
    if (result != Answer::ok)
        return false;
    m_searchText = dialog.Text();
    m_searchUpper = ToUpper(m_searchText, m_encoding);

    const int n = list.GetCount();
    const int sel = list.Selected().value_or(0);
    bool found = false;
    for (int k = 0; k < n && !found; ++k) {
        const int i = (sel + k) % n;
        if (LineMatches(list.GetText(i))) {
            list.Select(i);
            found = true;
        }
    }
    if (!found)
        ReportNotFound(desktop);
    list.SetFocus();
    return true;
}

void Search::SearchOnward(LineList &list, Desktop &desktop, int direction) {
    FollowEncoding(list.GetTextEncoding());
    const int n = list.GetCount();
    const int sel = list.Selected().value_or(0);
    bool found = false;
    for (int k = 1; k <= n && !found; ++k) {
        const int i = ((sel + direction * k) % n + n) % n;
        if (LineMatches(list.GetText(i))) {
            list.Select(i);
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
    ShowMessage(desktop, Format(Sjis(u8"%s は見つかりませんでした").c_str(),
                                ToSjisForMessage(m_searchText, m_encoding).c_str()));
}

SearchPrompt::SearchPrompt(Desktop &desktop, std::string text, TextEncoding encoding)
    : Dialog(desktop), m_text(std::move(text)), m_edit(Controls().Add<TextField>(Part::text)),
      m_matchCase(Controls().Add<Button>(Part::matchCase, Sjis(u8"大文字と小文字を区別する"),
                                         Button::Kind::checkBox)) {
    m_edit.SetTextEncoding(encoding);
}

bool SearchPrompt::OnOpen() {
    m_edit.SetText(m_text);
    m_edit.LimitText(kMaxSearchChars);
    m_matchCase.SetChecked(false);
    m_edit.SetFocus();
    return true;
}

bool SearchPrompt::OnAccept() {
    // The check box counts even when the text is then refused.
    m_matchCaseAtEnter = m_matchCase.IsChecked();
    const std::string &text = m_edit.Text();
    if (TextWidth(text, m_edit.GetTextEncoding()) > static_cast<std::size_t>(kMaxSearchChars)) {
        ShowMessage(GetDesktop(), Format(Sjis(u8"%d 文字以内で入力してください。").c_str(), kMaxSearchChars));
        m_edit.SetFocus();
        return false;
    }
    // The text is looked for within one line: a line break or a control character can never be
    // found, and would only make the search fail in silence.
    if (const std::optional<std::string> refused = FindRefusedLineCharacter(text, m_edit.GetTextEncoding())) {
        ShowMessage(GetDesktop(), Format(Sjis(u8"%s が含まれています\n\nその文字を除いてください").c_str(),
                                         refused->c_str()));
        m_edit.SetFocus();
        return false;
    }
    m_text = text;
    return true;
}
