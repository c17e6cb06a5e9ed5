#include "drill/DrillText.h"

#include "platform/Text.h"

namespace drill {
std::string_view SpokenText(std::string_view foreignPart, TextEncoding encoding) {
    std::size_t begin = 0;
    while (begin < foreignPart.size()) {
        if (foreignPart[begin] == '*' || foreignPart[begin] == '+')
            ++begin;
        else if (const std::size_t blank = BlankLengthAt(foreignPart, begin, encoding))
            begin += blank;
        else
            break;
    }
    // Walked by character, so that a byte inside a character is never taken for a blank.
    std::size_t end = begin;
    for (std::size_t i = begin; i < foreignPart.size();) {
        const std::size_t blank = BlankLengthAt(foreignPart, i, encoding);
        i += blank ? blank : CharLengthAt(foreignPart, i, encoding);
        if (!blank)
            end = i;
    }
    return foreignPart.substr(begin, end - begin);
}
} // namespace drill
