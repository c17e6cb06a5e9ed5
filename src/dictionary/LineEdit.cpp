#include "dictionary/Dictionary.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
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

// Common characters of two texts beyond which no alignment is looked for: the table would grow
// past a few megabytes (a line holds at most 199 characters; only a huge paste comes near).
constexpr std::size_t kMaxAlignmentCells = 1 << 20;

// For each character of `after`, the index of the character of `before` it stays as, or -1 for
// one the learner brought in: a common subsequence by Unicode form, so every character left
// alone is found wherever the edits are, also between two of them. Every such alignment gives the
// same text; where there are several, the one that keeps most characters whose code the box
// changed wins (a moved word does not take a duplicate code's bytes with it), then the longest.
std::vector<int> Align(const std::vector<Character> &before, const std::vector<Character> &after) {
    std::vector<int> match(after.size(), -1);
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head].unicode == after[head].unicode) {
        match[head] = static_cast<int>(head);
        ++head;
    }
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail].unicode == after[after.size() - 1 - tail].unicode) {
        match[after.size() - 1 - tail] = static_cast<int>(before.size() - 1 - tail);
        ++tail;
    }
    const std::size_t n = before.size() - head - tail;
    const std::size_t m = after.size() - head - tail;
    if (n == 0 || m == 0 || (n + 1) * (m + 1) > kMaxAlignmentCells)
        return match;
    // A kept code outweighs any number of other characters kept.
    const auto weight = [&](std::size_t i, std::size_t j) -> std::uint32_t {
        const Character &b = before[head + i];
        const Character &a = after[head + j];
        if (b.unicode != a.unicode)
            return 0;
        return b.bytes != a.bytes ? static_cast<std::uint32_t>(n + 1) : 1;
    };
    // best[i][j]: the best alignment of the middles from i and j on.
    std::vector<std::uint32_t> best((n + 1) * (m + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t & { return best[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            const std::uint32_t w = weight(i, j);
            at(i, j) = std::max({at(i + 1, j), at(i, j + 1), w ? at(i + 1, j + 1) + w : 0});
        }
    }
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        const std::uint32_t w = weight(i, j);
        if (w && at(i, j) == at(i + 1, j + 1) + w) {
            match[head + j] = static_cast<int>(head + i);
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    return match;
}
} // namespace

std::optional<int> Dictionary::LineToEdit() {
    if (!IsShown()) {
        ShowMessage(m_desktop, Sjis(u8"F2 は辞書ファイルを表示しているときだけ有効です"));
        return std::nullopt;
    }
    const std::optional<int> sel = SelectedLine();
    if (!sel)
        ShowMessage(m_desktop, SelectFirstText());
    return sel;
}

bool Dictionary::CommitLineEdit(const std::string &text) {
    const std::optional<int> selected = SelectedLine();
    if (!selected) {
        ShowMessage(m_desktop, SelectFirstText());
        return false;
    }
    const int sel = *selected;
    // A line break would split the line in the file, and a control character or a mark would
    // change it unseen. Only what the learner brought in is refused: a line that already holds a
    // stray control byte can still be edited.
    const std::vector<Character> before = Characters(Line(sel), m_encoding);
    const std::vector<Character> after = Characters(text, m_encoding);
    // How many more of each such character the text holds than the line did.
    std::map<std::string, int> broughtIn;
    for (const Character &c : before)
        --broughtIn[c.unicode];
    for (const Character &c : after) {
        if (++broughtIn[c.unicode] <= 0)
            continue;
        if (const std::optional<std::string> refused = FindRefusedLineCharacter(c.bytes, m_encoding)) {
            ShowMessage(m_desktop, Format(Sjis(u8"%s は入力できません").c_str(), refused->c_str()));
            return false;
        }
    }
    // The drill box hands its text back in the preferred code of each character: every character
    // the learner left as it was keeps the line's own bytes.
    const std::vector<int> match = Align(before, after);
    std::string edited;
    for (std::size_t j = 0; j < after.size(); ++j)
        edited += match[j] >= 0 ? before[static_cast<std::size_t>(match[j])].bytes : after[j].bytes;
    // A dictionary line holds at most 199 columns; a longer text loses its tail, never half a
    // character.
    const std::string line(CutAtWidth(edited, kMaxLineBytes, m_encoding));
    const std::string old(Line(sel));
    m_lines.replace(static_cast<std::size_t>(sel), line);
    AnnounceLine(sel);
    // A commit that changed nothing leaves nothing to undo.
    if (line != old)
        m_history.Record({{sel, old, line}});
    ShowMessage(m_desktop, Sjis(u8"修正しました"));
    SelectLine(sel);
    return true;
}
