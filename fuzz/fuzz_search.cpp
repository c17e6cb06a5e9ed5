// Search with arbitrary search texts and lines: Ctrl+F through its dialog, then F3 and Shift+F3.
// Every line's match (with the text and case flag the dialog gave) is compared with a plain
// reference that tries the text at each character start of the line (so never at the second byte
// of a double-byte character), and the selection each command leaves with the reference's choice.
// The first byte holds the case flag and the starting selection; the search text runs to the
// first LF, the lines follow.
#include "FuzzSupport.h"

#include <algorithm>

#include "platform/Text.h"

namespace {
bool Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Upper case, one character at a time: ASCII letters, and the full-width Latin, Greek and
// Cyrillic small letters of code page 932.
std::string Upper(const std::string &s) {
    std::string out = s;
    std::size_t i = 0;
    while (i < out.size()) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (Lead(b) && i + 1 < out.size()) {
            const unsigned code = b * 256u + static_cast<unsigned char>(out[i + 1]);
            unsigned upper = code;
            if (code >= 0x8281 && code <= 0x829A)
                upper = 0x8260 + (code - 0x8281);
            else if (code >= 0x83BF && code <= 0x83D6)
                upper = 0x839F + (code - 0x83BF);
            else if (code >= 0x8470 && code <= 0x847E)
                upper = 0x8440 + (code - 0x8470);
            else if (code >= 0x8480 && code <= 0x8491)
                upper = 0x844F + (code - 0x8480);
            out[i] = static_cast<char>(upper >> 8);
            out[i + 1] = static_cast<char>(upper & 0xFF);
            i += 2;
        } else {
            if (b >= 'a' && b <= 'z')
                out[i] = static_cast<char>(b - 'a' + 'A');
            ++i;
        }
    }
    return out;
}

bool Contains(const std::string &line, const std::string &text, bool matchCase) {
    const std::string hay = matchCase ? line : Upper(line);
    const std::string needle = matchCase ? text : Upper(text);
    std::size_t i = 0;
    while (i < hay.size()) {
        if (hay.size() - i >= needle.size() &&
            std::equal(needle.begin(), needle.end(), hay.begin() + static_cast<long>(i)))
            return true;
        i += Lead(static_cast<unsigned char>(hay[i])) && i + 1 < hay.size() ? 2 : 1;
    }
    return false;
}

// The line a search chooses: lines from `start` on in the direction, wrapping; -1 for none.
int Expected(const std::vector<std::string> &lines, const std::string &text, bool matchCase, int start,
             int step, int count) {
    const int n = static_cast<int>(lines.size());
    for (int k = 0; k < count; ++k) {
        const int i = ((start + step * k) % n + n) % n;
        if (Contains(lines[static_cast<std::size_t>(i)], text, matchCase))
            return i;
    }
    return -1;
}

std::string NotFound(const std::string &text) {
    return Format(Sjis(u8"%s は見つかりませんでした").c_str(), text.c_str());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using fuzz::Require;
    if (size == 0)
        return 0;
    const bool matchCase = data[0] & 1;
    const std::string rest = fuzz::Bytes(data + 1, size - 1);
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string text = rest.substr(0, end);
    const std::vector<std::string> lines =
        fuzz::SplitLines(std::string_view(rest).substr(std::min(end + 1, rest.size())));
    const int n = static_cast<int>(lines.size());

    fuzz::Scene &scene = fuzz::SharedScene();
    DrillView &view = *scene.view;
    if (!scene.ShowAsDictionary(lines, scene.dir.File("dict.txt")))
        return 0;
    const int startSel = n == 0 ? -1 : static_cast<int>((data[0] >> 1) & 15) % (n + 1) - 1;
    view.List().Select(startSel);
    scene.TakeBoxes();
    // The search of the previous input stays with the view.
    const std::string textBefore = view.GetSearch().Text();

    // Ctrl+F: a text over 100 bytes is refused and the dialog then cancelled; the check box
    // counts all the same.
    scene.desktop.searchAnswers.push_back({text, true, matchCase});
    scene.Run([&] { view.OnFind(); });
    if (text.size() > 100) {
        Require(scene.TakeBoxes() ==
                    std::vector<std::string>{Format(Sjis(u8"%d 文字以内で入力してください。").c_str(), 100)},
                "a search text over 100 bytes is refused");
        Require(view.GetSearch().Text() == textBefore && view.List().Selected().value_or(-1) == startSel,
                "a cancelled search changes neither the text nor the selection");
        Require(view.GetSearch().MatchCase() == matchCase, "the case flag as it stood at Enter");
        return 0;
    }
    Require(view.GetSearch().Text() == text && view.GetSearch().MatchCase() == matchCase,
            "the dialog's text and case flag");
    for (const std::string &line : lines) {
        Require(view.GetSearch().LineMatches(line) == Contains(line, text, matchCase),
                "a line matches where the text starts on a character boundary");
    }
    int sel = startSel;
    const auto check = [&](int found, const char *what) {
        if (found >= 0)
            sel = found;
        Require(view.List().Selected().value_or(-1) == sel, what);
        Require(scene.TakeBoxes() ==
                    (found < 0 ? std::vector<std::string>{NotFound(text)} : std::vector<std::string>{}),
                "the not-found message");
        if (sel >= 0)
            Require(view.Controls().TextOf(Control::lineLabel) == Format(Sjis(u8"  %d行目").c_str(), sel + 1),
                    "the line label follows the selection");
    };
    const auto from = [&] { return sel < 0 || sel >= n ? 0 : sel; };
    check(n == 0 ? -1 : Expected(lines, text, matchCase, from(), 1, n),
          "Ctrl+F selects the first match from the selection on");
    for (int press = 0; press < 3; ++press) {
        const int step = (data[0] >> (5 + press)) & 1 ? -1 : 1;
        const int found = n == 0 ? -1 : Expected(lines, text, matchCase, from() + step, step, n);
        scene.Run([&] { step > 0 ? view.OnFindNext() : view.OnFindPrevious(); });
        check(found, step > 0 ? "F3 selects the next match below" : "Shift+F3 selects the next match above");
    }
    return 0;
}
