#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

// Core text is Shift-JIS (code page 932) bytes held in std::string. These helpers
// walk such text by character and convert it to Unicode only at the edges. A dictionary may
// also be UTF-8: its lines keep the file's own bytes, and the helpers taking a TextEncoding
// walk either kind (Shift-JIS with them behaves exactly as without).

// The encoding of a dictionary's bytes (and of the controls that show them).
enum class TextEncoding { shiftJis, utf8 };

// The UTF-8 byte-order mark.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Index of the first byte from position i on that is not ASCII (s.size() when there is none),
// eight bytes at a time: ASCII reads the same in both encodings and is never wide.
inline std::size_t SkipAscii(std::string_view s, std::size_t i) {
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, s.data() + i, 8);
        if (eight & 0x8080808080808080U)
            break;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

// True for the first byte of a double-byte character.
constexpr bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Length of the blank at s[i]: 1 for an ASCII space, 2 for a full-width space, else 0.
inline std::size_t BlankLengthAt(std::string_view s, std::size_t i) {
    if (i >= s.size())
        return 0;
    if (s[i] == ' ')
        return 1;
    return i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0x81 &&
                   static_cast<unsigned char>(s[i + 1]) == 0x40
               ? 2
               : 0;
}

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

// UTF-8 to CP932 for showing only: a character without a CP932 form, a stand-in U+F780..U+F7FF
// or a byte that is not UTF-8 becomes "?".
std::string Utf8ToCp932ForDisplay(std::string_view utf8);

// A Japanese literal of the source as Shift-JIS bytes (converted once, then cached).
const std::string &Sjis(const char8_t *literal);

// printf-style formatting into a std::string (the format is Shift-JIS bytes; '%' is never a trail byte).
std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));

// True when every byte sequence of s is well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool IsValidUtf8(std::string_view s);

// Checks a file's bytes block by block for the rule of DetectEncoding, without holding them all.
class EncodingDetector {
public:
    void Feed(std::string_view block);
    // The encoding of everything fed so far, taken as the whole file.
    TextEncoding Result() const;
    // True once more bytes can no longer change the result.
    bool Decided() const { return m_bom || m_invalid; }

private:
    std::string m_pending; // the first bytes until the mark can be told, then an unfinished sequence
    bool m_started = false;
    bool m_bom = false;
    bool m_invalid = false;
    bool m_high = false;
};

// UTF-8 when the bytes start with the byte-order mark, or are all valid UTF-8 and include a
// byte above 0x7F; Shift-JIS otherwise (pure ASCII reads the same either way).
TextEncoding DetectEncoding(std::string_view bytes);

// Length in bytes of the character at s[i]: for UTF-8 a malformed byte is a character of its own.
std::size_t CharLengthAt(std::string_view s, std::size_t i, TextEncoding encoding);
// The blank at s[i] (an ASCII space or U+3000): its length in bytes, else 0.
std::size_t BlankLengthAt(std::string_view s, std::size_t i, TextEncoding encoding);
std::size_t SkipBlanks(std::string_view s, std::size_t i, TextEncoding encoding);
// True for a wide character at s[i]: a double-byte character of Shift-JIS; for UTF-8 a
// character of East Asian Width W or F.
bool IsWideAt(std::string_view s, std::size_t i, TextEncoding encoding);
// True for a code point of East Asian Width W or F.
bool IsWideCodePoint(char32_t c);
// CharLengthAt and IsWideAt in one look at the character.
std::size_t CharLengthAt(std::string_view s, std::size_t i, TextEncoding encoding, bool &wide);
// Columns of a text: a wide character counts 2, any other 1, so a Shift-JIS text's width is its
// length in bytes and a line has the same limits in either encoding. Never more than the bytes.
std::size_t TextWidth(std::string_view s, TextEncoding encoding);
// Longest prefix of s of at most maxWidth columns that does not cut a character.
std::string_view CutAtWidth(std::string_view s, std::size_t maxWidth, TextEncoding encoding);
std::size_t FindOnCharBoundary(std::string_view hay, std::string_view needle, TextEncoding encoding);
// Upper-case folding: for Shift-JIS as ToUpperSjis; for UTF-8 ASCII, full-width Latin, Greek,
// Cyrillic and the accented Latin letters of U+00C0..U+017F.
std::string ToUpper(std::string_view s, TextEncoding encoding);

// A text of the given encoding as UTF-8: the one way to hand a dictionary's text to anything
// that speaks Unicode. A byte that is no character becomes U+F780 + byte, as in Cp932ToUtf8.
std::string ToUtf8(std::string_view text, TextEncoding encoding);
// UTF-8 into the given encoding; nullopt when a character has no form in it.
std::optional<std::string> FromUtf8(std::string_view utf8, TextEncoding encoding);
// Shift-JIS text (a message, a header the program writes) into the given encoding.
std::string FromSjis(std::string_view sjis, TextEncoding encoding);
// The name, for a Shift-JIS message, of the first character of `text` that a list line or a search
// text may not take: a line break (CR, LF, U+2028, U+2029), any other control character but TAB
// (C0, DEL, C1), or the byte-order mark U+FEFF. A line holding one would be split or changed on
// its way to the file. nullopt when there is none.
std::optional<std::string> FindRefusedLineCharacter(std::string_view text, TextEncoding encoding);

// Text of the given encoding for a Shift-JIS message: a character Shift-JIS cannot hold shows as
// "?".
std::string ToSjisForMessage(std::string_view text, TextEncoding encoding);
