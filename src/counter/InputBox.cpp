/*
 * Asks for one integer in a dialog whose texts and range check depend on a mode string.
 * OnInitDialog copies the mode from the view and fills in the texts, and OnOK later tests the
 * field against that copy. OnOK reads the text twice: leniently for the range check, then strictly
 * for the value it stores. A refused text keeps the dialog open and leaves m_value as it was.
 */
#include "counter/InputBox.h"

#include <cctype>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Text.h"
#include "view/PocopocoView.h"

namespace {
// The leading integer of a text as atol reads it: blanks, an optional sign, digits; 0 without
// digits. Kept within 32 bits.
long LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    // The cast matters because isspace is undefined for negative char values, which bytes from
    // 0x80 up can be.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps a long row of digits from overflowing value. The limit is one above
        // INT_MAX so that -2147483648 still comes out exact, while 2147483648 is cut to
        // 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<long>(value);
}

// The integer exchange of the number field: optional blanks and tabs, an optional sign, digits,
// optional blanks and tabs, and nothing else. A value of 0 counts only when written with the
// digit 0 first. nullopt when the text is not such an integer.
std::optional<long> ExchangeInteger(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t i = 0;
    while (i < text.size() && blank(text[i]))
        ++i;
    const std::size_t start = i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t digits = i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
    }
    // Refuses an empty field, blanks alone and a lone sign.
    if (i == digits)
        return std::nullopt;
    while (i < text.size() && blank(text[i]))
        ++i;
    if (i != text.size())
        return std::nullopt;
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    // " 0" and "00" pass, but "+0" and "-0" are refused, since start is at the sign.
    if (value == 0 && text[start] != '0')
        return std::nullopt;
    return static_cast<long>(value);
}

struct ModeTexts {
    std::string_view mode;
    const char8_t *title;
    const char8_t *label1;
    const char8_t *label2;
    const char8_t *label3;
};

// The mode strings must match those the view sets and those OnOK compares. A mode that is not
// listed opens the dialog with empty texts.
constexpr ModeTexts kModes[] = {
    {"count1", u8"カウントの修正", u8"", u8"西暦の日付６桁", u8""},
    {"count2", u8"カウントの修正", u8"", u8"新しいカウント", u8""},
    {"first line", u8"", u8"", u8"最初 の行の入力", u8""},
    {"last line", u8"", u8"", u8"最後 の行の入力", u8""},
    {"word", u8"", u8"0: 単語と例文の両方", u8"1: 単語のみ", u8"2: 例文のみ"},
};

// Limits the text for the range check only; ExchangeInteger gets the whole field.
constexpr std::size_t kFieldReadBytes = 49;
} // namespace

// The references are bound to controls added to m_controls, which is declared before them and
// therefore already constructed when Add is called.
CInputBox::CInputBox(CPocopocoView &view)
    : m_number(m_controls.Add<CEdit>(IDC_NUMBER)), m_label1(m_controls.Add<CStatic>(IDC_LABEL1, "Static1")),
      m_label2(m_controls.Add<CStatic>(IDC_LABEL2, "Static2")),
      m_label3(m_controls.Add<CStatic>(IDC_LABEL3, "Static3")), m_view(view) {}

int CInputBox::DoModal() {
    return m_view.GetDesktop().RunInputBox(*this);
}

bool CInputBox::OnInitDialog() {
    m_mode = m_view.m_inputMode;
    // Every opening starts with an empty field, whatever m_value holds from an earlier one.
    m_title.clear();
    m_label1.SetWindowText("");
    m_label2.SetWindowText("");
    m_label3.SetWindowText("");
    m_number.SetWindowText("");
    for (const ModeTexts &texts : kModes) {
        if (texts.mode == m_mode) {
            m_title = Sjis(texts.title);
            m_label1.SetWindowText(Sjis(texts.label1));
            m_label2.SetWindowText(Sjis(texts.label2));
            m_label3.SetWindowText(Sjis(texts.label3));
            break;
        }
    }
    m_number.SetFocus();
    return true;
}

bool CInputBox::OnOK() {
    const std::string &text = m_number.GetWindowText();
    const long n = LeadingInteger(std::string_view(text).substr(0, kFieldReadBytes));
    // The range check comes first and so decides the message: an empty field reads as 0 and gets
    // the range message here, but in mode "word" 0 is in range and the integer message follows.
    // "5abc" with a maximum of 10 passes as 5 and is refused by ExchangeInteger. The other modes
    // have no range check here.
    if (m_mode == "first line" || m_mode == "last line") {
        const int max = m_view.m_inputMax;
        if (n < 1 || n > max) {
            AfxMessageBox(m_view, Format(Sjis(u8"1 から %d までの数字を入れてください").c_str(), max));
            return false;
        }
    } else if (m_mode == "word" && (n < 0 || n > 2)) {
        AfxMessageBox(m_view, Sjis(u8"0,1,2 のいずれか入力してください"));
        return false;
    }
    const std::optional<long> value = ExchangeInteger(text);
    if (!value) {
        AfxMessageBox(m_view, Sjis(u8"整数を入力してください。"));
        m_number.SetFocus();
        return false;
    }
    m_value = *value;
    return true;
}
