#include "drill/DrillText.h"

#include "platform/Text.h"

namespace drill {
std::string_view SpokenText(std::string_view foreignPart) {
    std::size_t begin = 0;
    while (begin < foreignPart.size()) {
        if (foreignPart[begin] == '*' || foreignPart[begin] == '+')
            ++begin;
        else if (const std::size_t blank = BlankLengthAt(foreignPart, begin))
            begin += blank;
        else
            break;
    }
    // Walked by character, so that the second byte of a double-byte character is never taken
    // for a blank.
    std::size_t end = begin;
    for (std::size_t i = begin; i < foreignPart.size();) {
        const std::size_t blank = BlankLengthAt(foreignPart, i);
        i += blank ? blank : CharLengthAt(foreignPart, i);
        if (!blank)
            end = i;
    }
    return foreignPart.substr(begin, end - begin);
}
} // namespace drill
