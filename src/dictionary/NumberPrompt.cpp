/*
 * Asks for one integer in a modal dialog whose title, captions and limits follow the mode set
 * beforehand. Opening fills the captions from a table of modes and empties the field. Accepting
 * reads the text twice: a lenient parse feeds the range check of the line and word modes, then a
 * strict parse of the whole text yields the stored value. A refusal shows a message and leaves the
 * earlier value as it was.
 */
#include "dictionary/NumberPrompt.h"

#include <cctype>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace {
// The leading integer of a text as atol reads it: blanks, an optional sign, digits; 0 without
// digits. Kept within 32 bits.
long LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    // The cast matters: isspace is undefined for a negative char, which a Shift-JIS byte can be.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps the product far from overflowing long long. The extra 1 lets
        // 2147483648 through, so that -2147483648 can still be formed; anything larger is clamped
        // below.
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
    // Narrower than isspace above: a line break makes the text no integer.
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
    // No digit was read, as in "", "-" or "+ 5".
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
    // "0", "00" and " 0" pass, while "-0" and "+0" are refused because their first non-blank
    // character is the sign.
    if (value == 0 && text[start] != '0')
        return std::nullopt;
    return static_cast<long>(value);
}

struct ModeTexts {
    InputMode mode;
    const char8_t *title;
    const char8_t *label1;
    const char8_t *label2;
    const char8_t *label3;
};

// A mode without a row, such as none, opens with an empty title and captions.
constexpr ModeTexts kModes[] = {
    {InputMode::count1, u8"カウントの修正", u8"", u8"西暦の日付６桁", u8""},
    {InputMode::count2, u8"カウントの修正", u8"", u8"新しいカウント", u8""},
    {InputMode::firstLine, u8"", u8"", u8"最初 の行の入力", u8""},
    {InputMode::lastLine, u8"", u8"", u8"最後 の行の入力", u8""},
    {InputMode::word, u8"", u8"0: 単語と例文の両方", u8"1: 単語のみ", u8"2: 例文のみ"},
};

constexpr std::size_t kFieldReadBytes = 49;
} // namespace

NumberPrompt::NumberPrompt(Desktop &desktop)
    : Dialog(desktop), m_number(Controls().Add<TextField>(Part::number)),
      m_label1(Controls().Add<Label>(Part::label1, "Static1")),
      m_label2(Controls().Add<Label>(Part::label2, "Static2")),
      m_label3(Controls().Add<Label>(Part::label3, "Static3")) {}

// Call before the dialog opens: OnOpen picks the captions by mode and OnAccept the limits. With
// max left at 0, the line modes refuse every number.
void NumberPrompt::SetMode(InputMode mode, int max) {
    m_mode = mode;
    m_inputMax = max;
}

bool NumberPrompt::OnOpen() {
    // Every opening starts with an empty field, whatever m_value holds from an earlier one.
    m_title.clear();
    m_label1.SetText("");
    m_label2.SetText("");
    m_label3.SetText("");
    m_number.SetText("");
    for (const ModeTexts &texts : kModes) {
        if (texts.mode == m_mode) {
            m_title = Sjis(texts.title);
            m_label1.SetText(Sjis(texts.label1));
            m_label2.SetText(Sjis(texts.label2));
            m_label3.SetText(Sjis(texts.label3));
            break;
        }
    }
    m_number.SetFocus();
    return true;
}

bool NumberPrompt::OnAccept() {
    const std::string &text = m_number.Text();
    // "3abc" gives 3 here and can pass the range check, but is then refused by ExchangeInteger. An
    // empty field gives 0, so the line modes answer with their range message and the others with
    // the integer message.
    const long n = LeadingInteger(std::string_view(text).substr(0, kFieldReadBytes));
    if (m_mode == InputMode::firstLine || m_mode == InputMode::lastLine) {
        const int max = m_inputMax;
        if (n < 1 || n > max) {
            ShowMessage(GetDesktop(), Format(Sjis(u8"1 から %d までの数字を入れてください").c_str(), max));
            return false;
        }
    } else if (m_mode == InputMode::word && (n < 0 || n > 2)) {
        ShowMessage(GetDesktop(), Sjis(u8"0,1,2 のいずれか入力してください"));
        return false;
    }
    const std::optional<long> value = ExchangeInteger(text);
    if (!value) {
        ShowMessage(GetDesktop(), Sjis(u8"整数を入力してください。"));
        m_number.SetFocus();
        return false;
    }
    m_value = *value;
    return true;
}
