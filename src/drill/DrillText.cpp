/*
 * Trims practice text at both ends, stepping over each blank or multi-byte character as a whole.
 * SpokenText chains the two trims and returns a view into the caller's text.
 */
#include "drill/DrillText.h"

#include "platform/Text.h"

namespace drill {
std::size_t MarksLength(std::string_view text, TextEncoding encoding) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        if (text[begin] == '*' || text[begin] == '+')
            ++begin;
        else if (const std::size_t blank = BlankLengthAt(text, begin, encoding))
            begin += blank;
        else
            break;
    }
    return begin;
}

std::size_t LengthWithoutTrailingBlanks(std::string_view text, TextEncoding encoding) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t blank = BlankLengthAt(text, i, encoding);
        i += blank ? blank : CharLengthAt(text, i, encoding);
        // Only a non-blank character moves end, so inner blanks stay: "ab c  " gives 4, and a text
        // of blanks gives 0.
        if (!blank)
            end = i;
    }
    return end;
}

std::string_view SpokenText(std::string_view foreignPart, TextEncoding encoding) {
    const std::string_view rest = foreignPart.substr(MarksLength(foreignPart, encoding));
    return rest.substr(0, LengthWithoutTrailingBlanks(rest, encoding));
}
} // namespace drill
