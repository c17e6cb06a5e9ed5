#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Core text is Shift-JIS (code page 932) bytes held in std::string. These helpers
// walk such text by character and convert it to Unicode only at the edges.

// True for the first byte of a double-byte character.
constexpr bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Length of the blank at s[i]: 1 for an ASCII space, 2 for a full-width space, else 0.
std::size_t BlankLengthAt(std::string_view s, std::size_t i);

// Index of the first byte after the leading blanks found from position i on.
std::size_t SkipBlanks(std::string_view s, std::size_t i = 0);

// Length in bytes of the character starting at s[i] (1 or 2; 1 for a lone lead byte at the end).
std::size_t CharLengthAt(std::string_view s, std::size_t i);

// First position of needle in hay that starts on a character boundary, or npos.
std::size_t FindOnCharBoundary(std::string_view hay, std::string_view needle);

// Upper-case folding of ASCII letters and double-byte Latin, Greek and Cyrillic letters;
// trail bytes are never folded.
std::string ToUpperSjis(std::string_view s);

// Longest prefix of s of at most maxBytes bytes that does not cut a double-byte character.
std::string_view CutAtCharBoundary(std::string_view s, std::size_t maxBytes);

// CP932 to UTF-8, character by character as CharLengthAt walks the text. A byte the table does
// not map becomes U+F780 + byte (an ASCII trail byte stays itself), so it survives a round trip.
std::string Cp932ToUtf8(std::string_view sjis);

// UTF-8 to CP932; nullopt when a character has no CP932 form. U+F780..U+F7FF become the byte they stand for.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// A Japanese literal of the source as Shift-JIS bytes (converted once, then cached).
const std::string &Sjis(const char8_t *literal);

// printf-style formatting into a std::string (the format is Shift-JIS bytes; '%' is never a trail byte).
std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
