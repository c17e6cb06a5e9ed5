#include "dictionary/Search.h"

#include <string>

#include "platform/Text.h"

namespace {
constexpr int kMaxSearchChars = 100;
} // namespace

Search::Found Search::RunSearch(const LineStore &lines, TextEncoding encoding, std::optional<int> selected,
                                Desktop &desktop) {
    FollowEncoding(encoding);
    SearchPrompt dialog(desktop, m_searchText, m_encoding);
    const Answer result = dialog.Run();
    if (const std::optional<bool> matchCase = dialog.MatchCaseAtEnter())
        m_matchCase = *matchCase;
    if (result != Answer::ok)
        return {false, std::nullopt};
    m_searchText = dialog.Text();
    m_searchUpper = ToUpper(m_searchText, m_encoding);
    const std::optional<int> line = FindFrom(lines, selected.value_or(0), 0, 1);
    if (!line)
        ReportNotFound(desktop);
    return {true, line};
}

std::optional<int> Search::SearchOnward(const LineStore &lines, TextEncoding encoding,
                                        std::optional<int> selected, Desktop &desktop, int direction) {
    FollowEncoding(encoding);
    const std::optional<int> line = FindFrom(lines, selected.value_or(0), 1, direction);
    if (!line)
        ReportNotFound(desktop);
    return line;
}

std::optional<int> Search::FindFrom(const LineStore &lines, int start, int first, int direction) const {
    const int n = static_cast<int>(lines.size());
    for (int k = first; k < n + first; ++k) {
        const int i = ((start + direction * k) % n + n) % n;
        if (LineMatches(lines[static_cast<std::size_t>(i)]))
            return i;
    }
    return std::nullopt;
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
