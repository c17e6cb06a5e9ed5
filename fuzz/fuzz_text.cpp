// The conversion between Shift-JIS and Unicode at the edges (Cp932ToUtf8, Utf8ToCp932) and the
// F2 commit that takes a line back from the drill box. Input: byte 0 where the edit starts (in
// characters), byte 1 how many characters it removes, byte 2 where the inserted text begins in
// the rest, then the line's bytes followed by the inserted bytes. The box shows the line as
// Unicode and hands the edited text back as Shift-JIS; the commit must keep the bytes of every
// character the learner left, and show the text the learner typed, unless the typed text brings
// in a line break or a control character, which is refused by name with the line unchanged.
#include "FuzzSupport.h"

#include "dictionary/Dictionary.h"
#include "platform/Text.h"

namespace {
// The characters of a Shift-JIS text as the line walkers split it.
std::vector<std::string> Characters(const std::string &text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = CharLengthAt(text, i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string Joined(const std::vector<std::string> &chars, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        out += chars[i];
    return out;
}

// Whole UTF-8: every sequence complete, no surrogate, nothing above U+10FFFF, shortest form.
bool IsUtf8(const std::string &s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t len = b < 0x80                ? 1
                                : b >= 0xC2 && b < 0xE0 ? 2
                                : b >= 0xE0 && b < 0xF0 ? 3
                                : b >= 0xF0 && b < 0xF5 ? 4
                                                        : 0;
        if (len == 0 || i + len > s.size())
            return false;
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; k < len; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (t & 0x3F);
        }
        if ((len == 3 && c < 0x800) || (len == 4 && c < 0x10000) || c > 0x10FFFF ||
            (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using fuzz::Require;
    if (size < 3)
        return 0;
    const std::string rest = fuzz::Bytes(data + 3, size - 3);
    const std::size_t split = std::min<std::size_t>(data[2] * 2, rest.size());
    const std::string line(CutAtCharBoundary(rest.substr(0, split), kMaxLineBytes));
    // What the learner types is whole characters: a lone lead byte at its end would join the
    // first character after the edit.
    std::vector<std::string> typed = Characters(rest.substr(split));
    if (!typed.empty() && typed.back().size() == 1 && IsLeadByte(static_cast<unsigned char>(typed.back()[0])))
        typed.pop_back();
    const std::string inserted = Joined(typed, 0, typed.size());

    // Shift-JIS to Unicode and back: whole UTF-8, a Shift-JIS text of the same length that shows
    // the same text, and a fixed point from then on.
    for (const std::string &bytes : {line, inserted}) {
        const std::string unicode = Cp932ToUtf8(bytes);
        Require(IsUtf8(unicode), "Cp932ToUtf8 gives whole UTF-8");
        const std::optional<std::string> back = Utf8ToCp932(unicode);
        Require(back.has_value(), "every Shift-JIS text converts back from its Unicode form");
        Require(back->size() == bytes.size(), "the round trip keeps the length in bytes");
        Require(Cp932ToUtf8(*back) == unicode, "the round trip shows the same text");
        Require(Utf8ToCp932(Cp932ToUtf8(*back)) == back, "a converted text converts to itself");
    }

    // The F2 commit of the line edited in Unicode, as the drill box does it.
    const std::vector<std::string> chars = Characters(line);
    const std::size_t at = std::min<std::size_t>(data[0], chars.size());
    const std::size_t removed = std::min<std::size_t>(data[1] % 8, chars.size() - at);
    const std::string before = Joined(chars, 0, at);
    const std::string after = Joined(chars, at + removed, chars.size());
    const std::optional<std::string> edited =
        Utf8ToCp932(Cp932ToUtf8(before) + Cp932ToUtf8(inserted) + Cp932ToUtf8(after));
    Require(edited.has_value(), "the edited text converts back");

    fuzz::Scene &scene = fuzz::SharedScene();
    fuzz::LoneList lone;
    Dictionary dictionary(scene.desktop, lone.list);
    dictionary.TakeLines({line}, TextEncoding::shiftJis);
    lone.list.Select(0);
    // A line break or a control character brought in is refused, and the line stays; one the line
    // already held may be found again among the characters left.
    scene.TakeBoxes();
    if (!dictionary.CommitLineEdit(*edited)) {
        Require(FindRefusedLineCharacter(inserted, TextEncoding::shiftJis).has_value(),
                "only a text that brings in a line break or a control character is refused");
        Require(lone.list.GetText(0) == line, "a refused commit leaves the line as it was");
        const std::vector<std::string> said = scene.TakeBoxes();
        Require(said.size() == 1 && said[0].ends_with(Sjis(u8" は入力できません")),
                "a refusal names the character");
        return 0;
    }
    const std::string result(lone.list.GetText(0));
    Require(result.size() <= static_cast<std::size_t>(kMaxLineBytes),
            "a committed line holds at most 199 bytes");
    Require(Cp932ToUtf8(result) == Cp932ToUtf8(std::string(CutAtCharBoundary(*edited, kMaxLineBytes))),
            "the committed line shows the text the learner typed");
    // A lone lead byte at the end of a damaged line forms one character with the first byte
    // typed after it: Shift-JIS cannot hold the two apart.
    const bool loneLeadJoinsTyped = at == chars.size() && !chars.empty() && chars.back().size() == 1 &&
                                    IsLeadByte(static_cast<unsigned char>(chars.back()[0])) &&
                                    !inserted.empty();
    if (removed == 0 && inserted.empty())
        Require(result == line, "a line committed unchanged keeps every byte");
    if (before.size() + Cp932ToUtf8(inserted).size() + after.size() <=
            static_cast<std::size_t>(kMaxLineBytes) &&
        edited->size() <= static_cast<std::size_t>(kMaxLineBytes) && !loneLeadJoinsTyped) {
        // Where the edit touches a run of characters that look alike (two codes of one
        // character), the text alone cannot tell which of them the learner took away: the
        // line's own bytes must then still stand for as many characters, at its start and end,
        // as the learner left.
        const std::vector<std::string> kept = Characters(result);
        std::size_t head = 0;
        while (head < chars.size() && head < kept.size() && chars[head] == kept[head])
            ++head;
        std::size_t tail = 0;
        while (tail < chars.size() && tail < kept.size() &&
               chars[chars.size() - 1 - tail] == kept[kept.size() - 1 - tail])
            ++tail;
        Require(head + tail >= chars.size() - removed, "the characters left by the learner keep their bytes");
    }
    return 0;
}
