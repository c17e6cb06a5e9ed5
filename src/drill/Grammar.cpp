/*
 * Finds where the Japanese part of a line begins and turns the walked lines into one answer range
 * per list line. WalkGrammar calls JapaneseStart for each split, then hands each GrammarLine to
 * the callback in AnswerSpans, which fills the span at that line's index.
 */
#include "drill/Grammar.h"

#include "drill/DrillText.h"

namespace drill {
std::size_t JapaneseStart(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::shiftJis) {
        // A full-width space is 0x81 0x40, so going on at i + 1 lands on 0x40, an ASCII byte that
        // SkipAscii passes.
        for (std::size_t i = SkipAscii(text, 0); i < text.size(); i = SkipAscii(text, i + 1)) {
            if (IsLeadByte(static_cast<unsigned char>(text[i])) && BlankLengthAt(text, i) != 2)
                return i;
        }
        return text.size();
    }
    for (std::size_t i = SkipAscii(text, 0); i < text.size(); i = SkipAscii(text, i)) {
        bool wide = false;
        const std::size_t length = CharLengthAt(text, i, encoding, wide);
        if (wide && BlankLengthAt(text, i, encoding) == 0)
            return i;
        // A narrow character outside ASCII, such as an accented letter, is passed whole and stays
        // in the foreign part.
        i += length;
    }
    return text.size();
}

std::vector<AnswerSpan> AnswerSpans(const LineStore &lines, TextEncoding encoding, bool japaneseFirst) {
    std::vector<AnswerSpan> spans(lines.size());
    // A foreign-only example line is a question or an answer only once its translation follows.
    std::size_t waitingForeign = lines.size();
    AnswerSpan waitingSpan;
    const auto foreignSpan = [&](const GrammarLine &g) {
        const std::string_view foreign = g.text.substr(0, g.split);
        const std::size_t marks = MarksLength(foreign, encoding);
        const std::size_t end = LengthWithoutTrailingBlanks(foreign, encoding);
        // Both lengths count from the start of text, so textStart shifts them to line offsets: "+
        // abc " at textStart 2 gives [4, 7). For "* " alone marks is 2 and end is 1, which gives
        // the empty span.
        return end > marks ? AnswerSpan{static_cast<std::uint32_t>(g.textStart + marks),
                                        static_cast<std::uint32_t>(g.textStart + end)}
                           : AnswerSpan{};
    };
    const auto japaneseSpan = [&](const GrammarLine &g) {
        return AnswerSpan{static_cast<std::uint32_t>(g.textStart + g.split),
                          static_cast<std::uint32_t>(g.textStart + g.text.size())};
    };
    WalkGrammar(lines, encoding, [&](const GrammarLine &g) {
        switch (g.role) {
        case LineRole::word:
        case LineRole::example: spans[g.index] = japaneseFirst ? foreignSpan(g) : japaneseSpan(g); break;
        case LineRole::exampleForeign:
            // A second foreign-only line replaces the one waiting, whose own span then stays
            // empty.
            waitingForeign = g.index;
            waitingSpan = foreignSpan(g);
            break;
        case LineRole::exampleJapanese:
            // When the Japanese part is asked, the answer lies on the earlier foreign line, so its
            // span is stored only now.
            if (japaneseFirst && waitingForeign < spans.size())
                spans[waitingForeign] = waitingSpan;
            else if (!japaneseFirst)
                spans[g.index] = japaneseSpan(g);
            waitingForeign = spans.size();
            break;
        }
    });
    return spans;
}
} // namespace drill
