/*
 * Puts the `*` and `+` marks at the start of dictionary lines and takes them off, over a range or
 * on the selected line. A command first works out the new text of a line, with nullopt standing
 * for no change. ReplaceLine then writes that text and collects it in a LinesChange, the list is
 * told, and the change goes to the history as one undo step. A mark that would make the line too
 * wide leaves it as it was and is reported at the end.
 */
#include "dictionary/Dictionary.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/NumberPrompt.h"
#include "platform/Text.h"

namespace {
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A letter of the alphabet at s[i]; in a UTF-8 dictionary the accented Latin letters count too
// (U+00C0..U+024F but the signs of multiplication and division), so "été" takes marks as "summer" does.
bool IsLetterAt(std::string_view s, std::size_t i, TextEncoding encoding) {
    if (i >= s.size())
        return false;
    if (IsLetter(s[i]) || encoding == TextEncoding::shiftJis)
        return IsLetter(s[i]);
    const auto b0 = static_cast<unsigned char>(s[i]);
    // Lead bytes C3 to C9 reach from U+00C0 to U+027F, so the test on the decoded character still
    // has to cut at U+024F. For "é", the bytes C3 A9 give (3 << 6) | 0x29 = U+00E9.
    if (b0 < 0xC3 || b0 > 0xC9 || CharLengthAt(s, i, encoding) != 2)
        return false;
    const char32_t c = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
    return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Length of the full-width space at s[i], 0 when there is none.
std::size_t FullWidthSpaceAt(std::string_view s, std::size_t i, TextEncoding encoding) {
    return s.size() > i && s[i] != ' ' ? BlankLengthAt(s, i, encoding) : 0;
}

// Position of the first significant character, or nullopt for an empty or blank line.
std::optional<std::size_t> FirstSignificant(std::string_view line, TextEncoding encoding) {
    const std::size_t p = SkipBlanks(line, 0, encoding);
    if (p >= line.size())
        return std::nullopt;
    return p;
}

// The line with `mark` inserted at p; nullopt when the result would not fit a dictionary line.
std::optional<std::string> Inserted(std::string_view line, std::size_t p, std::string_view mark,
                                    TextEncoding encoding) {
    // The marks are ASCII, so their bytes equal their columns. "* " fits a line of 197 columns
    // (199 in all) but not one of 198.
    if (TextWidth(line, encoding) + mark.size() > kMaxLineBytes)
        return std::nullopt;
    std::string out(line);
    out.insert(p, mark);
    return out;
}

std::string Erased(std::string_view line, std::size_t p, std::size_t count) {
    std::string out(line);
    out.erase(p, count);
    return out;
}

// What a menu mark command makes of one line: the new text, the line unchanged (nullopt), or a
// mark that does not fit (tooLong).
struct MarkOutcome {
    std::optional<std::string> text;
    bool tooLong = false;
};

// Works on one line without touching the dictionary, so MarkLines can count the refusals and
// gather the changes. A line that starts with a letter or `*` in its first column counts as a word
// line, and the examples kind passes over it.
MarkOutcome MarkOneLine(std::string_view line, LineKind kind, bool put, TextEncoding encoding) {
    if (kind == LineKind::examples && !line.empty() && (IsLetterAt(line, 0, encoding) || line[0] == '*'))
        return {};
    const std::optional<std::size_t> significant = FirstSignificant(line, encoding);
    if (!significant)
        return {};
    // For words only the first column counts, so an indented line is left alone. The other kinds
    // look at the first character after the blanks.
    const std::size_t p = kind == LineKind::words ? 0 : *significant;
    if (put) {
        if (!IsLetterAt(line, p, encoding))
            return {};
        auto text = Inserted(line, p, "* ", encoding);
        return {text, !text};
    }
    if (line[p] != '*')
        return {};
    // The blank after the mark goes with it: "* cat" and "*cat" both become "cat". A full-width
    // space is removed whole, whatever its byte length in the encoding. When `*` ends the line, p
    // + 1 equals its size, which compare still accepts.
    std::size_t count = 1;
    if (const std::size_t space = FullWidthSpaceAt(line, p + 1, encoding))
        count = 1 + space;
    else if (line.compare(p + 1, 1, " ") == 0)
        count = 2;
    return {Erased(line, p, count)};
}

// A line stays within its 199 bytes: a mark that does not fit is left off, and the user told.
void ReportTooLong(Desktop &desktop, int lines, char mark) {
    ShowMessage(desktop,
                Format(Sjis(u8"%d 行は長すぎるので %c をつけられませんでした").c_str(), lines, mark));
}
} // namespace

bool Dictionary::MarkLines(int firstLine, int lastLine, LineKind kind, bool putMark) {
    if (m_dictPath.find("Sample.txt") != std::string::npos) {
        ShowMessage(m_desktop,
                    Sjis(u8"Sample.txt では * マークをつけたり\n\nはずしたりすることは出来ません"));
        return false;
    }
    if (!IsShown()) {
        ShowMessage(m_desktop, Sjis(u8"* のオンオフは辞書ファイルを表示しているときだけ有効です"));
        return false;
    }
    const int n = LineCount();
    int bodyStart = 0;
    for (int i = 0; i < n; ++i) {
        if (StartsWith(Line(i), "~~~")) {
            // Lines up to and including the first "~~~" are kept out of the range; without such a
            // line the body starts at 0.
            bodyStart = i + 1;
            break;
        }
    }
    // The range is cut to the body and the list. If nothing is left, or the last line comes before
    // the first, the loop does not run and no change is recorded.
    firstLine = std::max(firstLine, bodyStart);
    lastLine = std::min(lastLine, n - 1);
    const int sel = SelectedLine().value_or(firstLine);

    // The list shows the whole change as one refill.
    LinesChange change;
    int tooLong = 0;
    for (int i = firstLine; i <= lastLine; ++i) {
        const std::string_view line = Line(i);
        // A "^^^" line ends the marking, even when the range goes on beyond it.
        if (StartsWith(line, "^^^"))
            break;
        MarkOutcome outcome = MarkOneLine(line, kind, putMark, m_encoding);
        if (outcome.tooLong)
            ++tooLong;
        if (outcome.text)
            ReplaceLine(i, *outcome.text, change);
    }
    LinesUpdate update;
    // Must be read before the change is moved into the history below. Record ignores an empty
    // change, so a command that altered no line adds no undo step.
    update.whole = !change.empty();
    Announce(update);
    m_history.Record(std::move(change));
    if (m_list)
        m_list->SetFocus();
    SelectLine(sel);
    if (tooLong > 0)
        ReportTooLong(m_desktop, tooLong, '*');
    return true;
}

std::optional<LineRange> Dictionary::AskLineRange() {
    NumberPrompt box(m_desktop);
    box.SetMode(InputMode::firstLine, LineCount());
    if (box.Run() != Answer::ok)
        return std::nullopt;
    // The questions count lines from 1, the dictionary from 0.
    const int first = static_cast<int>(box.Value()) - 1;
    box.SetMode(InputMode::lastLine, LineCount());
    if (box.Run() != Answer::ok)
        return std::nullopt;
    const int last = static_cast<int>(box.Value()) - 1;
    box.SetMode(InputMode::word);
    if (box.Run() != Answer::ok)
        return std::nullopt;
    return LineRange{first, last, static_cast<LineKind>(box.Value())};
}

bool Dictionary::ToggleAsterisk() {
    if (!IsShown()) {
        ShowMessage(m_desktop, Sjis(u8"F5 は辞書ファイルを表示しているときだけ有効です"));
        return false;
    }
    const std::optional<int> selected = SelectedLine();
    if (!selected) {
        ShowMessage(m_desktop, Sjis(u8"リストの特定の行を選択してから * を押してください"));
        return false;
    }
    const int sel = *selected;
    const std::string line(Line(sel));
    if (const std::optional<std::size_t> significant = FirstSignificant(line, m_encoding)) {
        const std::size_t p = *significant;
        std::optional<std::string> changed;
        bool tooLong = false;
        if (line[p] == '*') {
            changed = Erased(line, p, line.compare(p + 1, 1, " ") == 0 ? 2 : 1);
        } else if (IsLetterAt(line, p, m_encoding) || line[p] == '+') {
            // Before a `+` the star goes in without a space: "+ cat" becomes "*+ cat", the order
            // ToggleStartMark looks for. A second F5 takes off just the star and gives "+ cat"
            // back.
            changed = Inserted(line, p, line[p] == '+' ? "*" : "* ", m_encoding);
            tooLong = !changed;
        }
        if (changed) {
            LinesChange change;
            ReplaceLine(sel, *changed, change);
            AnnounceLine(sel);
            m_history.Record(std::move(change));
        }
        if (tooLong)
            ReportTooLong(m_desktop, 1, '*');
    }
    // The selection moves down even when the line was blank or unchanged, so repeated F5 walks
    // through the list; on the last line it stays.
    SelectLine(std::min(sel + 1, LineCount() - 1));
    return true;
}

bool Dictionary::ToggleStartMark() {
    if (!IsShown()) {
        ShowMessage(m_desktop, Sjis(u8"F6 は辞書ファイルを表示しているときだけ有効です"));
        return false;
    }
    const std::optional<int> selected = SelectedLine();
    if (!selected) {
        ShowMessage(m_desktop, Sjis(u8"リストの特定の行を選択してから + を押してください"));
        return false;
    }
    const int sel = *selected;
    const std::string line(Line(sel));
    const std::optional<std::size_t> significant = FirstSignificant(line, m_encoding);
    if (significant) {
        const std::size_t p = *significant;
        // '\0' stands for a mark that ends the line, so the tests for a following `+` or space
        // fail without reading past the end.
        const char next = p + 1 < line.size() ? line[p + 1] : '\0';
        std::optional<std::string> changed;
        bool tooLong = false;
        bool explain = false;
        // The order of the cases matters: an existing `+` is taken off first, and the bare `*`
        // case comes after those that look at what follows the star. "cat" turns into "+ cat" and
        // back, "* cat" into "*+ cat" and back.
        if (line[p] == '+') {
            changed = Erased(line, p, next == ' ' ? 2 : 1);
        } else if (line[p] == '*' && next == '+') {
            changed = Erased(line, p + 1, 1);
        } else if (IsLetterAt(line, p, m_encoding)) {
            changed = Inserted(line, p, "+ ", m_encoding);
            tooLong = !changed;
        } else if (line[p] == '*' && next == ' ') {
            // The space already after the star now follows the `+`, so one column is enough here.
            changed = Inserted(line, p + 1, "+", m_encoding);
            tooLong = !changed;
        } else if (const std::size_t space = line[p] == '*' ? FullWidthSpaceAt(line, p + 1, m_encoding) : 0) {
            // "+ " takes the place of the full-width space. Both are two columns wide, so the line
            // cannot outgrow its limit and no width test is needed.
            changed = line.substr(0, p + 1) + "+ " + line.substr(p + 1 + space);
        } else if (line[p] == '*') {
            changed = Inserted(line, p + 1, "+ ", m_encoding);
            tooLong = !changed;
        } else {
            // The line starts with something other than a letter or a mark, such as a digit; it
            // stays as it is and the learner is told where `+` belongs.
            explain = true;
        }
        if (changed) {
            LinesChange change;
            ReplaceLine(sel, *changed, change);
            AnnounceLine(sel);
            m_history.Record(std::move(change));
            SelectLine(sel);
        }
        if (tooLong)
            ReportTooLong(m_desktop, 1, '+');
        if (explain) {
            ShowMessage(m_desktop, Sjis(u8"行頭に + マークをつけると記載順に表示させる\n"
                                        u8"ときに、その行が最初に表示されます\n\n"
                                        u8"+ マークはアルファベットではじまる行に\n"
                                        u8"つけてください\n"));
        }
    }
    // Also true when nothing changed (a blank line, a mark that did not fit, the explanation
    // shown); false is kept for a list without a dictionary or a selection.
    return true;
}
