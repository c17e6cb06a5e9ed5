#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/LineStore.h"
#include "platform/Text.h"

// The dictionary's line grammar as the practice builder reads it: which lines give practice
// records, and where a line's foreign and Japanese parts lie. The builder and the hidden answers
// of the list both walk the lines through it, so they never disagree on what a pair is.
namespace drill {

// What a line gives.
enum class LineRole {
    word,            // a word line: foreign and Japanese part (the latter possibly empty)
    example,         // an example line with both parts
    exampleForeign,  // an example line with only a foreign part: its translation may follow
    exampleJapanese, // a Japanese-only example line completing the foreign-only one before it
};

struct GrammarLine {
    std::size_t index; // the line's index in the list
    LineRole role;
    std::string_view text; // the line after its leading blanks, ended at a zero byte
    std::size_t textStart; // where text begins in the line
    std::size_t split;     // where the Japanese part begins in text (text.size() when none)
};

// Index where the Japanese part begins: the first lead byte that does not begin a full-width
// space; for UTF-8 the first wide character that is not U+3000. The end of the text when there
// is none.
std::size_t JapaneseStart(std::string_view text, TextEncoding encoding);

// Calls f(GrammarLine) for every line of the practised part (after the "~~~" header, up to the
// "^^^" end) that gives records, in order. Comments, empty lines and a Japanese-only example
// line that completes nothing give none.
template <class F> void WalkGrammar(const LineStore &lines, TextEncoding encoding, F &&f) {
    std::size_t first = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with("~~~")) {
            first = i + 1;
            break;
        }
    }
    enum class Last { none, word, x, y } last = Last::none;
    for (std::size_t i = first; i < lines.size(); ++i) {
        // A record ends at its zero byte, so a zero byte in a damaged line ends that line's text
        // here, as it ends a list box item; otherwise the records after it would take the wrong
        // lines.
        const std::string_view whole = lines[i];
        const void *zero = std::memchr(whole.data(), '\0', whole.size());
        const std::string_view line =
            zero ? whole.substr(0, static_cast<std::size_t>(static_cast<const char *>(zero) - whole.data()))
                 : whole;
        const bool isExample = BlankLengthAt(line, 0, encoding) != 0;
        const std::size_t start = isExample ? SkipBlanks(line, 0, encoding) : 0;
        const std::string_view text = line.substr(start);
        if (text.empty() || text[0] == '/')
            continue;
        if (text.starts_with("^^^"))
            break;
        const std::size_t split = JapaneseStart(text, encoding);
        // An asterisk alone still stands for a foreign part.
        const bool hasForeign = split > 0;
        const bool hasJapanese = split < text.size();
        LineRole role;
        if (!isExample) {
            role = LineRole::word;
            last = Last::word;
        } else if (hasForeign && hasJapanese) {
            role = LineRole::example;
            last = Last::y;
        } else if (hasForeign) {
            role = LineRole::exampleForeign;
            last = Last::x;
        } else if (hasJapanese && last == Last::x) {
            role = LineRole::exampleJapanese;
            last = Last::y;
        } else {
            continue;
        }
        f(GrammarLine{i, role, text, start, split});
    }
}

// The bytes of a line that hold the answer of a practice pair: [begin, end), empty when the line
// holds none.
struct AnswerSpan {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    bool Empty() const { return end <= begin; }
};

// For every line, the part that answers a question under the direction: the Japanese part of a
// word or example line, or the translation line, when the foreign part is asked; the foreign part
// without its marks when the Japanese part is asked. Lines outside the practised part, comments
// and a foreign-only example line that no translation follows hold none.
std::vector<AnswerSpan> AnswerSpans(const LineStore &lines, TextEncoding encoding, bool japaneseFirst);

} // namespace drill
