// Dictionary's MarkLines, F5 (ToggleAsterisk) and F6 (ToggleStartMark) on arbitrary lines. The first byte
// gives the number of commands, three bytes each follow (what, and two numbers), the rest are
// the lines. After every command the list is compared with the mark rules applied line by line;
// every line stays within 199 bytes, and F5 (F6) twice on a line restores what F5 (F6) wrote.
#include "FuzzSupport.h"

#include <algorithm>
#include <optional>

#include "platform/Text.h"

namespace {
// Only ASCII letters count. A Shift-JIS lead byte, negative or above 'z' depending on the sign of
// char, falls outside both ranges. Callers test the start of a character, so a trail byte that
// looks like a letter is not mistaken for one.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool FullWidthSpaceAt(const std::string &s, std::size_t i) {
    // The bounds test comes first, so callers may pass p + 1 even when p is the last byte. The
    // casts matter where char is signed: 0x81 would otherwise compare as a negative number.
    return i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0x81 &&
           static_cast<unsigned char>(s[i + 1]) == 0x40;
}

// Returns the size of the line when it is empty or all blanks, which callers take as nothing to
// mark. A space, then 81 40, then "A" gives 3. A tab or a lone 0x81 at the end is no blank and
// stops the scan.
std::size_t FirstSignificant(const std::string &s) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ')
            ++i;
        else if (FullWidthSpaceAt(s, i))
            i += 2;
        else
            break;
    }
    return i;
}

// With no text and tooLong false, the rule simply did not apply to the line. A refused mark sets
// tooLong and leaves text empty, so the two are not set together.
struct Change {
    std::optional<std::string> text; // the new line; nullopt: unchanged
    bool tooLong = false;            // a mark that would take the line past 199 bytes
};

Change Insert(const std::string &line, std::size_t p, const std::string &mark) {
    // The limit counts the mark's own bytes: a 197-byte line takes "* " and reaches exactly 199, a
    // 198-byte line refuses it but still has room for a single "+".
    if (line.size() + mark.size() > 199)
        return {std::nullopt, true};
    return {line.substr(0, p) + mark + line.substr(p)};
}

Change MenuMark(const std::string &line, int kind, bool put) {
    // Kind 2 leaves out lines whose very first byte is a letter or an asterisk, so it reaches only
    // text that stands after blanks.
    if (kind == 2 && !line.empty() && (IsLetter(line[0]) || line[0] == '*'))
        return {};
    const std::size_t significant = FirstSignificant(line);
    if (significant >= line.size())
        return {};
    // Kind 1 looks at the first byte alone. An indented line has a blank there, which is neither
    // letter nor asterisk, so it stays unchanged.
    const std::size_t p = kind == 1 ? 0 : significant;
    // A line already marked has '*' at p, not a letter, so putting the mark again changes nothing.
    if (put)
        return IsLetter(line[p]) ? Insert(line, p, "* ") : Change{};
    if (line[p] != '*')
        return {};
    // One blank goes with the asterisk: 3 bytes for '*' and a full-width space, 2 with an ASCII
    // space, 1 with none. Further blanks stay, so "*  A" becomes " A".
    const std::size_t count = FullWidthSpaceAt(line, p + 1)                 ? 3
                              : (p + 1 < line.size() && line[p + 1] == ' ') ? 2
                                                                            : 1;
    return {line.substr(0, p) + line.substr(p + count)};
}

Change AsteriskKey(const std::string &line) {
    const std::size_t p = FirstSignificant(line);
    if (p >= line.size())
        return {};
    // Unlike the menu command, F5 removes only an ASCII space along with the asterisk; a
    // full-width space after it stays in the line.
    if (line[p] == '*')
        return {line.substr(0, p) + line.substr(p + (p + 1 < line.size() && line[p + 1] == ' ' ? 2 : 1))};
    if (IsLetter(line[p]))
        return Insert(line, p, "* ");
    // No blank is added before a start mark: "+ A" becomes "*+ A", and the next F5 removes just
    // the asterisk, giving "+ A" back.
    if (line[p] == '+')
        return Insert(line, p, "*");
    return {};
}

// The explanation is shown when F6 finds nothing to mark. `undone` tells whether F6 again gives
// the line back (not for a bare asterisk, which then keeps a blank after it).
Change StartMarkKey(const std::string &line, bool &explain, bool &undone) {
    // Both results are set before the first return, because a blank line leaves early and the
    // caller reads them regardless.
    explain = false;
    undone = false;
    const std::size_t p = FirstSignificant(line);
    if (p >= line.size())
        return {};
    // The zero byte stands for the end of the line and matches none of the marks or blanks tested
    // below.
    const char next = p + 1 < line.size() ? line[p + 1] : '\0';
    if (line[p] == '+')
        return {line.substr(0, p) + line.substr(p + (next == ' ' ? 2 : 1))};
    if (line[p] == '*' && next == '+')
        return {line.substr(0, p + 1) + line.substr(p + 2)};
    // This is also true for a mark that then proves too long, so the caller has to check that text
    // was produced as well. "*A" is excluded because it goes to "*+ A" and then to "* A".
    undone = IsLetter(line[p]) || (line[p] == '*' && next == ' ');
    if (IsLetter(line[p]))
        return Insert(line, p, "+ ");
    if (line[p] == '*' && next == ' ')
        return Insert(line, p + 1, "+");
    // The two bytes of the full-width space are exchanged for "+ ", so the length stays the same
    // and needs no check. A second F6 leaves an ASCII space there, hence undone is false.
    if (line[p] == '*' && FullWidthSpaceAt(line, p + 1))
        return {line.substr(0, p + 1) + "+ " + line.substr(p + 3)};
    if (line[p] == '*')
        return Insert(line, p + 1, "+ ");
    // Reached only by a line with visible text that begins with no letter, '+' or '*'. A blank
    // line has returned above without the explanation.
    explain = true;
    return {};
}

std::string TooLongText(int lines, char mark) {
    return Format(Sjis(u8"%d 行は長すぎるので %c をつけられませんでした").c_str(), lines, mark);
}

const std::string &Explanation() {
    return Sjis(u8"行頭に + マークをつけると記載順に表示させる\nときに、その行が最初に表示されます\n\n"
                u8"+ マークはアルファベットではじまる行に\nつけてください\n");
}

// The dictionary under test: its own list, on the scene's desktop.
class Run {
public:
    Run(fuzz::Scene &scene, const std::vector<std::string> &lines)
        : m_scene(scene), m_dictionary(scene.desktop, m_lone.list), m_lines(lines) {
        m_dictionary.TakeLines(lines, TextEncoding::shiftJis);
        m_dictionary.SetPath(m_scene.dir.File("dict.txt"));
        m_dictionary.SetContent(ListContent::dictionary);
    }

    void Menu(int first, int last, int kind, int put, bool sample, bool shown) {
        m_dictionary.SetPath(sample ? m_scene.dir.File("Sample.txt") : m_scene.dir.File("dict.txt"));
        m_dictionary.SetContent(shown ? ListContent::dictionary : ListContent::nothing);
        const int sel = m_lone.list.Selected().value_or(-1);
        const std::vector<std::string> linesBefore = m_lines;
        // Cleared before the command so that the flag read afterwards speaks of this command
        // alone.
        m_dictionary.ClearModified();
        bool changed = false;
        m_scene.Run(
            [&] { changed = m_dictionary.MarkLines(first, last, static_cast<LineKind>(kind), put == 1); });
        // Restored before the early return too, since later commands expect a shown dictionary.
        // The path is left as set, so F5 or F6 may follow with Sample.txt, and their expected
        // results are the same.
        m_dictionary.SetContent(ListContent::dictionary);
        std::vector<std::string> boxes;
        if (sample || !shown) {
            boxes.push_back(
                sample ? Sjis(u8"Sample.txt では * マークをつけたり\n\nはずしたりすることは出来ません")
                       : Sjis(u8"* のオンオフは辞書ファイルを表示しているときだけ有効です"));
            Expect(boxes, "a refused mark command changes nothing");
            fuzz::Require(!changed && !m_dictionary.IsModified(), "a refused mark command sets no flag");
            return;
        }
        const int n = static_cast<int>(m_lines.size());
        int bodyStart = 0;
        for (int i = 0; i < n; ++i) {
            // Only the first "~~~" line counts, and lines up to and including it are out of reach.
            // With "~~~" at index 1 the range can start at 2 at the earliest; without such a line
            // it can start at 0.
            if (m_lines[static_cast<std::size_t>(i)].rfind("~~~", 0) == 0) {
                bodyStart = i + 1;
                break;
            }
        }
        // The clamps turn -1 into the body's start and a far end into the last line. If last ends
        // up below first, no line changes, yet the command is still expected to return true.
        first = std::max(first, bodyStart);
        last = std::min(last, n - 1);
        int tooLong = 0;
        for (int i = first; i <= last; ++i) {
            std::string &line = m_lines[static_cast<std::size_t>(i)];
            // The range ends at the first "^^^" line met from its start on; one that lies before
            // the start has no effect.
            if (line.rfind("^^^", 0) == 0)
                break;
            const Change c = MenuMark(line, kind, put == 1);
            // Lines that are too long are counted and skipped while the others are still marked,
            // and one message gives the total.
            tooLong += c.tooLong ? 1 : 0;
            if (c.text)
                line = *c.text;
        }
        if (tooLong > 0)
            boxes.push_back(TooLongText(tooLong, '*'));
        Expect(boxes, "the lines after a mark command");
        // The view makes the practice sequence stale when a mark command returns true.
        fuzz::Require(changed && m_dictionary.IsModified() == (m_lines != linesBefore),
                      "a mark command marks the dictionary changed when it changed a line");
        // The fallback uses the clamped first. If "~~~" is the last line, first equals n and
        // nothing is selected.
        fuzz::Require(m_lone.list.Selected().value_or(-1) ==
                          ((sel < 0 || sel >= n) ? (first < n ? first : -1) : sel),
                      "a mark command keeps the selection, or selects the first line of its range");
    }

    // Takes -1 for no selection or an index below the line count; the entry point caps it, because
    // it indexes m_lines directly.
    void F5(int sel) {
        m_lone.list.Select(sel);
        m_dictionary.ClearModified();
        bool changed = false;
        m_scene.Run([&] { changed = m_dictionary.ToggleAsterisk(); });
        if (sel < 0) {
            Expect({Sjis(u8"リストの特定の行を選択してから * を押してください")}, "F5 without a selection");
            fuzz::Require(!changed && !m_dictionary.IsModified(), "F5 without a selection sets no flag");
            return;
        }
        const std::string before = m_lines[static_cast<std::size_t>(sel)];
        const Change c = AsteriskKey(before);
        if (c.text)
            m_lines[static_cast<std::size_t>(sel)] = *c.text;
        Expect(c.tooLong ? std::vector<std::string>{TooLongText(1, '*')} : std::vector<std::string>{},
               "the line after F5");
        const int n = static_cast<int>(m_lines.size());
        // On the last line the selection has nowhere to go and stays.
        fuzz::Require(m_lone.list.Selected().value_or(-1) == std::min(sel + 1, n - 1),
                      "F5 moves the selection down");
        fuzz::Require(changed &&
                          m_dictionary.IsModified() == (m_lines[static_cast<std::size_t>(sel)] != before),
                      "F5 marks the dictionary changed when it changed the line");
        // Only a line that grew got a mark. Removal is not reversible in general: "*A" becomes
        // "A", and the next F5 would give "* A".
        if (c.text && c.text->size() > before.size()) {
            // The first F5 moved the selection down, so the line must be selected again before the
            // second.
            m_lone.list.Select(sel);
            m_scene.Run([&] { m_dictionary.ToggleAsterisk(); });
            fuzz::Require(m_lone.list.GetText(sel) == before, "F5 twice takes away the mark F5 put");
            m_lines[static_cast<std::size_t>(sel)] = before;
            Expect({}, "F5 twice");
        }
    }

    void F6(int sel) {
        m_lone.list.Select(sel);
        m_dictionary.ClearModified();
        bool changed = false;
        m_scene.Run([&] { changed = m_dictionary.ToggleStartMark(); });
        if (sel < 0) {
            Expect({Sjis(u8"リストの特定の行を選択してから + を押してください")}, "F6 without a selection");
            fuzz::Require(!changed && !m_dictionary.IsModified(), "F6 without a selection sets no flag");
            return;
        }
        const std::string before = m_lines[static_cast<std::size_t>(sel)];
        bool explain = false;
        bool undone = false;
        const Change c = StartMarkKey(before, explain, undone);
        if (c.text)
            m_lines[static_cast<std::size_t>(sel)] = *c.text;
        std::vector<std::string> boxes;
        if (c.tooLong)
            boxes.push_back(TooLongText(1, '+'));
        if (explain)
            boxes.push_back(Explanation());
        Expect(boxes, "the line after F6");
        fuzz::Require(m_lone.list.Selected().value_or(-1) == sel, "F6 keeps the selection");
        fuzz::Require(changed &&
                          m_dictionary.IsModified() == (m_lines[static_cast<std::size_t>(sel)] != before),
                      "F6 marks the dictionary changed when it changed the line");
        // No new selection is needed here, since F6 stays on its line. Taking a mark away leaves
        // undone false, so only putting one is tried twice.
        if (c.text && undone) {
            m_scene.Run([&] { m_dictionary.ToggleStartMark(); });
            fuzz::Require(m_lone.list.GetText(sel) == before, "F6 twice takes away the mark F6 put");
            m_lines[static_cast<std::size_t>(sel)] = before;
            Expect({}, "F6 twice");
        }
    }

private:
    // Compares the whole list, not just the target line, so a command that touches a neighbouring
    // line fails as well.
    void Expect(const std::vector<std::string> &boxes, const char *what) {
        fuzz::Require(m_lone.list.Items() == m_lines, what);
        for (const std::string &line : m_lone.list.Items())
            fuzz::Require(line.size() <= static_cast<std::size_t>(kMaxLineBytes),
                          "every line stays within 199 bytes");
        fuzz::Require(m_scene.TakeBoxes() == boxes, "the messages of the mark commands");
    }

    fuzz::Scene &m_scene;
    // Declared before m_dictionary, whose constructor is given this list: members are built in
    // declaration order.
    fuzz::LoneList m_lone;
    Dictionary m_dictionary;
    // The expected list, advanced by the rules above and not read back from the list under test.
    std::vector<std::string> m_lines;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    // At most 7 commands, and only complete triples. With 9 bytes and a first byte of 15, 15 % 8
    // asks for 7 but 8 / 3 allows 2, so the lines start at byte 7.
    const std::size_t commands = std::min<std::size_t>(data[0] % 8, (size - 1) / 3);
    const std::size_t linesAt = 1 + 3 * commands;
    const std::vector<std::string> lines = fuzz::SplitLines(fuzz::Bytes(data + linesAt, size - linesAt));
    const int n = static_cast<int>(lines.size());

    fuzz::Scene &scene = fuzz::SharedScene();
    // One Run serves all commands, so each works on the lines and selection its predecessors left.
    Run run(scene, lines);
    // A number from 0 to n + 1 as a line index from -1 (none) to n (past the list).
    const auto index = [n](std::uint8_t b) { return static_cast<int>(b % (n + 2)) - 1; };
    for (std::size_t c = 0; c < commands; ++c) {
        const std::uint8_t what = data[1 + 3 * c];
        const std::uint8_t a = data[2 + 3 * c];
        const std::uint8_t b = data[3 + 3 * c];
        switch (what % 4) {
        case 0:
        case 1:
            // For what = 0x14: 5 % 3 gives kind 2, bit 4 asks to put the mark, and the top bits
            // 000 mean an ordinary shown dictionary. Top bits 111 choose Sample.txt and 110 a list
            // not shown, so the two refusals do not overlap.
            run.Menu(index(a), b == 0xFF ? 1000000 : index(b), (what >> 2) % 3, (what >> 4) & 1,
                     (what & 0xE0) == 0xE0, (what & 0xE0) != 0xC0);
            break;
        // index can give n, one past the list, which the menu command accepts but a key command
        // cannot; the cap makes it the last line, or -1 for an empty list.
        case 2: run.F5(std::min(index(a), n - 1)); break;
        default: run.F6(std::min(index(a), n - 1)); break;
        }
    }
    return 0;
}
