#pragma once

#include <string>
#include <string_view>

#include "platform/Text.h"

namespace drill {
// The part of a practice item the learner sees: its text after the "1 " or "2 " that tells a
// question from an answer.
inline std::string_view ShownText(std::string_view item) {
    return item.size() > 2 ? item.substr(2) : std::string_view();
}

// Length of the marks "*" and "+" and the blanks among and after them at the start of a text.
std::size_t MarksLength(std::string_view text, TextEncoding encoding = TextEncoding::shiftJis);
// Length of the text without the blanks at its end (walked by character, so that a byte inside a
// character is never taken for a blank).
std::size_t LengthWithoutTrailingBlanks(std::string_view text,
                                        TextEncoding encoding = TextEncoding::shiftJis);

// What is read aloud of a foreign part: its text without the marks "*" and "+" and the blanks
// before and after it.
std::string_view SpokenText(std::string_view foreignPart, TextEncoding encoding = TextEncoding::shiftJis);
} // namespace drill
