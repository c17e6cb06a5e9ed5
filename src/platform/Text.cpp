#include "platform/Text.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <iconv.h>

namespace {

constexpr char32_t kStandInBase = 0xF780;

// Owns one iconv descriptor for one direction. Copying is ruled out because two owners would close
// the same descriptor twice.
class Converter {
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {
        // iconv_open reports failure as -1, not null. Throwing from the constructor means the
        // destructor does not run, so iconv_close never gets that value.
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert between CP932 and UTF-8");
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts one unit; returns false when iconv rejects it.
    bool Convert(std::string_view in, std::string &out) {
        // A call with null buffers puts the descriptor back in its initial state, so a unit
        // rejected earlier cannot influence this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buf[16];
        char *inPtr = const_cast<char *>(in.data());
        std::size_t inLeft = in.size();
        char *outPtr = buf;
        std::size_t outLeft = sizeof buf;
        // Input left over counts as a rejection too, so a unit is converted whole or not at all.
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            return false;
        // Second call without input: it writes out whatever the converter still holds back,
        // directly behind the bytes already in buf.
        char *flushPtr = outPtr;
        if (iconv(m_cd, nullptr, nullptr, &flushPtr, &outLeft) == static_cast<std::size_t>(-1))
            return false;
        // out is touched only here, after both calls succeeded. Callers rely on this to append a
        // substitute after a false return.
        out.append(buf, flushPtr);
        return true;
    }

private:
    iconv_t m_cd;
};

// Each continuation byte carries six bits and the lead byte the rest: U+3042 gives 0xE3 0x81 0x82.
// The value itself is not checked, so the caller must pass a valid code point.
void AppendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when it is malformed. Inline: the
// detection and the width estimate decode every character of a dictionary with these two.
[[gnu::always_inline]] inline std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t &c) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length; a continuation byte (0x80 to 0xBF) or 0xF8
    // and above gives 0. The caller must make sure that i is inside s. Overlong forms and
    // surrogates pass here; DecodeStrict is the one that refuses them.
    std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size())
        return 0;
    c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    return len;
}

// Decodes one well-formed UTF-8 sequence at s[i] (no overlong form, surrogate or code point
// above U+10FFFF); returns its length, 0 when it is malformed or cut off by the end of s.
[[gnu::always_inline]] inline std::size_t DecodeStrict(std::string_view s, std::size_t i, char32_t &c) {
    const std::size_t len = DecodeUtf8(s, i, c);
    if (len == 0)
        return 0;
    // The smallest code point that needs this many bytes. The pair 0xC1 0x81 decodes to 0x41,
    // below 0x80, and is refused as an overlong form.
    const char32_t least = len == 1 ? 0 : len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return len;
}

// Length a sequence starting with lead byte b claims; 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char b) {
    // Narrower than the test in DecodeUtf8: 0xC0 and 0xC1 could only start overlong forms, and
    // 0xF5 and up would pass U+10FFFF. Feed can thus refuse such a byte at once instead of waiting
    // for more bytes.
    return b < 0x80                 ? 1
           : b >= 0xC2 && b <= 0xDF ? 2
           : b >= 0xE0 && b <= 0xEF ? 3
           : b >= 0xF0 && b <= 0xF4 ? 4
                                    : 0;
}

// Both ends belong to the range. The table below must stay sorted and free of overlaps, because
// IsWideCodePoint bisects it and takes its first entry as the lowest wide code point.
struct Range {
    char32_t first;
    char32_t last;
};

// East Asian Width W and F, assigned characters and the blocks reserved for wide ones; a gap of
// unassigned code points between two ranges is folded into them.
constexpr Range kWideRanges[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x3247},   {0x3250, 0x4DBF},   {0x4E00, 0xA4C6},   {0xA960, 0xA97C},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6B},   {0xFF01, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x16FE0, 0x1B2FB}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F200, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393},
    {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E},
    {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567},
    {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5},
    {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC},
    {0x1F7E0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAF6},
    {0x20000, 0x3FFFD}};

// Upper case of a code point, for the letters the search folds.
char32_t UpperOf(char32_t c) {
    // Each mapping in this function keeps the length of the character in UTF-8, so byte offsets in
    // the result of ToUpper match those of its input.
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    // In these blocks the capital lies 0x20 below the small letter, as U+0430 to U+0410. U+00F7 is
    // the division sign, and U+03C2 has its own rule below because 0x20 less would not give a
    // capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0xFF41 && c <= 0xFF5A) ||
        (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
        return c - 0x20;
    // The capital of this letter lies outside Latin-1, so no fixed distance reaches it.
    if (c == 0xFF)
        return 0x178;
    if (c == 0x3C2)
        return 0x3A3; // final sigma
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    // Latin Extended-A: pairs of capital and small letter, the capital first.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c & ~char32_t{1};
    // In these two stretches the capital is the odd code point: U+013A becomes U+0139. U+0138,
    // U+0149, U+0178 and U+017F belong to no pair here and come back unchanged.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : c - 1;
    return c;
}

// Guards both converters and the table of ConvertToUnicodeCached, since an iconv descriptor
// carries state from call to call. The three conversion functions between CP932 and UTF-8 take it
// and it is not recursive, so code holding it must call neither them nor Sjis, which uses one of
// them.
std::mutex g_convertMutex;

Converter &ToUnicode() {
    // Opened at first use. If the constructor throws, the static stays unset and the next call
    // tries again.
    static Converter c("UTF-8", "CP932");
    return c;
}
Converter &FromUnicode() {
    static Converter c("CP932", "UTF-8");
    return c;
}

// The UTF-8 bytes of each CP932 unit met so far, packed into a word (0: not yet asked, all
// ones: rejected). Converting a key or a line then costs table lookups instead of three iconv
// calls a character. Guarded by g_convertMutex.
bool ConvertToUnicodeCached(std::string_view unit, std::string &out) {
    // Neither marker can be mistaken for a packed result: the byte 0xFF does not occur in UTF-8,
    // and an empty conversion is stored as rejected.
    constexpr std::uint32_t kUnknown = 0, kRejected = 0xFFFFFFFF;
    static std::vector<std::uint32_t> table;
    const auto lead = static_cast<unsigned char>(unit[0]);
    std::size_t index = lead;
    // Slots 0 to 255 serve single bytes and the rows after them the pairs, with the top bit of the
    // lead byte dropped. The pair 0x82 0xA0 gets 256 + 0x2A0 = 928.
    if (unit.size() == 2)
        index = 256 + (static_cast<std::size_t>(lead & 0x7F) << 8 | static_cast<unsigned char>(unit[1]));
    else if (unit.size() != 1 || lead < 0x80)
        return ToUnicode().Convert(unit, out);
    // Two-byte units always start with a lead byte (0x81 and up): 128 rows of trail bytes.
    if (table.empty())
        table.assign(256 + 128 * 256, kUnknown);
    std::uint32_t &entry = table[index];
    if (entry == kUnknown) {
        std::string utf8;
        // More than four bytes would not fit the word, so such a result is treated as a rejection,
        // like an empty one.
        if (!ToUnicode().Convert(unit, utf8) || utf8.empty() || utf8.size() > 4) {
            entry = kRejected;
        } else {
            // The first byte goes into the lowest eight bits, so 0xE3 0x81 0x82 is stored as
            // 0x008281E3. The loop that unpacks it takes the low byte first and stops when only
            // zeros are left.
            std::uint32_t packed = 0;
            for (std::size_t k = 0; k < utf8.size(); ++k)
                packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(utf8[k])) << (8 * k);
            entry = packed;
        }
    }
    if (entry == kRejected)
        return false;
    // A UTF-8 sequence's first byte says its length; the packed word never holds a zero byte
    // inside one, since CP932 maps no unit of one or two bytes to U+0000.
    for (std::uint32_t rest = entry; rest != 0; rest >>= 8)
        out += static_cast<char>(rest & 0xFF);
    return true;
}

} // namespace

std::size_t SkipBlanks(std::string_view s, std::size_t i) {
    // BlankLengthAt gives 0 at the end of s as well as at any other character, so the loop needs
    // no bounds check of its own.
    while (std::size_t n = BlankLengthAt(s, i))
        i += n;
    return i;
}

std::size_t CharLengthAt(std::string_view s, std::size_t i) {
    // Only the lead byte is looked at; the trail byte is taken whatever its value. The answer
    // therefore holds only when i is itself a character boundary, which is why every walk starts
    // at the front of the text.
    return IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

std::size_t FindOnCharBoundary(std::string_view hay, std::string_view needle) {
    // Stepping by character keeps a trail byte from matching an ASCII needle: in 0x83 0x41 a
    // search for "A" (0x41) goes from 0 to 2 and never tests position 1. An empty needle is found
    // at 0, except in an empty text.
    for (std::size_t i = 0; i < hay.size(); i += CharLengthAt(hay, i)) {
        if (hay.compare(i, needle.size(), needle) == 0 && i + needle.size() <= hay.size())
            return i;
    }
    return std::string_view::npos;
}

std::string ToUpperSjis(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size();) {
        auto b = static_cast<unsigned char>(out[i]);
        // Single bytes are handled apart, so a trail byte in the range of a to z is passed over
        // together with its lead byte.
        if (CharLengthAt(out, i) == 1) {
            if (b >= 'a' && b <= 'z')
                out[i] = static_cast<char>(b - 0x20);
            ++i;
            continue;
        }
        // The pair is compared as one number, lead byte high. 0x8281 becomes 0x8260; the two
        // Cyrillic stretches need different distances to land on adjoining capitals, 0x847E on
        // 0x844E and 0x8480 on 0x844F.
        unsigned code = (b << 8) | static_cast<unsigned char>(out[i + 1]);
        unsigned up = code;
        if (code >= 0x8281 && code <= 0x829A)
            up = code - 0x21; // full-width a-z
        else if (code >= 0x83BF && code <= 0x83D6)
            up = code - 0x20; // Greek
        else if (code >= 0x8470 && code <= 0x847E)
            up = code - 0x30; // Cyrillic a..n (0x847F is not a character)
        else if (code >= 0x8480 && code <= 0x8491)
            up = code - 0x31; // Cyrillic o..ya
        out[i] = static_cast<char>(up >> 8);
        out[i + 1] = static_cast<char>(up & 0xFF);
        i += 2;
    }
    return out;
}

std::string_view CutAtCharBoundary(std::string_view s, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < s.size()) {
        std::size_t len = CharLengthAt(s, end);
        // With maxBytes 3 and two double-byte characters the second would end at 4, so the result
        // is 2 bytes long. It is a view into s and lives no longer than the bytes of s.
        if (end + len > maxBytes)
            break;
        end += len;
    }
    return s.substr(0, end);
}

std::string Cp932ToUtf8(std::string_view sjis) {
    std::lock_guard lock(g_convertMutex);
    std::string out;
    // Room for a double-byte character becoming three bytes of UTF-8. It is only an estimate: a
    // single byte that grows to three makes the string reallocate.
    out.reserve(sjis.size() * 3 / 2);
    for (std::size_t i = 0; i < sjis.size();) {
        const auto b = static_cast<unsigned char>(sjis[i]);
        if (b < 0x80) {
            // A run of ASCII goes over whole.
            std::size_t end = i + 1;
            while (end < sjis.size() && static_cast<unsigned char>(sjis[end]) < 0x80)
                ++end;
            out.append(sjis.substr(i, end - i));
            i = end;
            continue;
        }
        std::size_t len = CharLengthAt(sjis, i);
        if (ConvertToUnicodeCached(sjis.substr(i, len), out)) {
            i += len;
            continue;
        }
        // A pair the table does not map stays one character, as every walker of the text takes
        // it: its trail byte never starts the next one, so the text converts back to its bytes.
        AppendUtf8(out, kStandInBase + b);
        if (len == 2) {
            const auto trail = static_cast<unsigned char>(sjis[i + 1]);
            if (trail < 0x80)
                out += static_cast<char>(trail);
            else
                AppendUtf8(out, kStandInBase + trail);
        }
        i += len;
    }
    return out;
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    std::lock_guard lock(g_convertMutex);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        std::size_t len = DecodeUtf8(utf8, i, c);
        if (len == 0)
            return std::nullopt;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c >= kStandInBase + 0x80 && c <= kStandInBase + 0xFF) {
            out += static_cast<char>(c - kStandInBase);
        } else if (!FromUnicode().Convert(utf8.substr(i, len), out)) {
            // One character without a CP932 form gives up the whole text; the part already
            // converted is dropped.
            return std::nullopt;
        }
        i += len;
    }
    return out;
}

std::string Utf8ToCp932ForDisplay(std::string_view utf8) {
    std::lock_guard lock(g_convertMutex);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const std::size_t len = DecodeUtf8(utf8, i, c);
        if (len == 0) {
            // Each undecodable byte gets its own question mark, and the walk resumes at the very
            // next byte.
            out += '?';
            ++i;
            continue;
        }
        // Convert adds nothing when it fails, so a refused character leaves exactly one question
        // mark, however many bytes it had.
        if (c < 0x80)
            out += static_cast<char>(c);
        else if ((c >= kStandInBase + 0x80 && c <= kStandInBase + 0xFF) ||
                 !FromUnicode().Convert(utf8.substr(i, len), out))
            out += '?';
        i += len;
    }
    return out;
}

// The cache is keyed by the address of the literal, not its text, so only string literals or other
// storage that lasts and never changes may be passed. The reference stays valid for the rest of
// the run: entries are never erased, and an unordered_map does not move its elements when it
// grows.
const std::string &Sjis(const char8_t *literal) {
    static std::mutex mutex;
    static std::unordered_map<const char8_t *, std::string> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(literal);
    if (it == cache.end()) {
        // Takes g_convertMutex while the cache's own mutex is held. That order must stay the only
        // one, or two threads could block each other.
        auto converted = Utf8ToCp932(reinterpret_cast<const char *>(literal));
        if (!converted)
            throw std::logic_error("literal without a CP932 form");
        it = cache.emplace(literal, std::move(*converted)).first;
    }
    return it->second;
}

std::string Format(const char *format, ...) {
    va_list args;
    va_start(args, format);
    // The first vsnprintf uses up the list it is given, so measuring works on a copy and args
    // stays fresh for the writing pass.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // n does not count the terminating zero. An error (negative n) and an empty result both return
    // an empty string.
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

bool IsValidUtf8(std::string_view s) {
    char32_t c = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = DecodeStrict(s, i, c);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

void EncodingDetector::Feed(std::string_view block) {
    // After the mark or an invalid byte the answer is fixed, so later blocks are not even stored.
    if (Decided())
        return;
    m_pending.append(block);
    if (!m_started) {
        // While the bytes so far are a true prefix of the mark, nothing can be decided: 0xEF alone
        // waits for the next block. An empty first block ends here too.
        if (m_pending.size() < kUtf8Bom.size() && kUtf8Bom.starts_with(m_pending))
            return;
        m_started = true;
        if (std::string_view(m_pending).starts_with(kUtf8Bom)) {
            m_bom = true;
            return;
        }
    }
    // A view into m_pending, which must therefore stay unchanged until the loop is done; the erase
    // at the end comes after its last use.
    const std::string_view s = m_pending;
    std::size_t i = 0;
    char32_t c = 0;
    while (i < s.size()) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            i = SkipAscii(s, i);
            continue;
        }
        const std::size_t claimed = SequenceLength(static_cast<unsigned char>(s[i]));
        // If a block ends in 0xE3 0x81, three bytes are claimed and two are there, so both stay
        // pending and a following 0x82 completes the character. With 0xE3 0x41 the second byte is
        // no continuation, and the text is invalid at once.
        if (claimed > 1 && i + claimed > s.size()) {
            // Possibly finished by the next block: keep it, unless it is already broken.
            for (std::size_t k = i + 1; k < s.size(); ++k)
                m_invalid = m_invalid || (static_cast<unsigned char>(s[k]) & 0xC0) != 0x80;
            break;
        }
        const std::size_t len = DecodeStrict(s, i, c);
        if (len == 0) {
            m_invalid = true;
            return;
        }
        m_high = m_high || len > 1;
        i += len;
    }
    // Drops everything checked, so that at most the three bytes of an unfinished sequence are
    // carried into the next block.
    m_pending.erase(0, i);
}

TextEncoding EncodingDetector::Result() const {
    // The mark outranks all else: Feed stops at it without checking the bytes behind it, which may
    // still be in m_pending.
    if (m_bom)
        return TextEncoding::utf8;
    // Bytes still pending at the end are an unfinished sequence (or the start of a short file that
    // looked like the mark): not valid UTF-8 unless there are none.
    if (m_invalid || !m_pending.empty())
        return TextEncoding::shiftJis;
    return m_high ? TextEncoding::utf8 : TextEncoding::shiftJis;
}

TextEncoding DetectEncoding(std::string_view bytes) {
    EncodingDetector detector;
    detector.Feed(bytes);
    return detector.Result();
}

std::size_t CharLengthAt(std::string_view s, std::size_t i, TextEncoding encoding) {
    if (encoding == TextEncoding::shiftJis)
        return CharLengthAt(s, i);
    char32_t c = 0;
    const std::size_t len = DecodeStrict(s, i, c);
    // Never 0, so a loop adding this length always moves on, even through malformed bytes.
    return len == 0 ? 1 : len;
}

std::size_t BlankLengthAt(std::string_view s, std::size_t i, TextEncoding encoding) {
    if (encoding == TextEncoding::shiftJis)
        return BlankLengthAt(s, i);
    if (i >= s.size())
        return 0;
    if (s[i] == ' ')
        return 1;
    // The three bytes are U+3000. Near the end of s compare sees fewer than three bytes and
    // reports a difference, so nothing is read past the end.
    return s.compare(i, 3, "\xE3\x80\x80") == 0 ? 3 : 0;
}

std::size_t SkipBlanks(std::string_view s, std::size_t i, TextEncoding encoding) {
    while (std::size_t n = BlankLengthAt(s, i, encoding))
        i += n;
    return i;
}

bool IsWideCodePoint(char32_t c) {
    // Quick way out for ASCII, Latin, Greek and Cyrillic, which all lie below the first range.
    if (c < kWideRanges[0].first)
        return false;
    std::size_t lo = 0;
    std::size_t hi = std::size(kWideRanges);
    // The ranges still possible are those from lo up to, but not including, hi. U+303F falls
    // between the ranges ending at 0x303E and starting at 0x3041, so lo meets hi and the answer is
    // false.
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (c < kWideRanges[mid].first)
            hi = mid;
        else if (c > kWideRanges[mid].last)
            lo = mid + 1;
        else
            return true;
    }
    return false;
}

std::size_t CharLengthAt(std::string_view s, std::size_t i, TextEncoding encoding, bool &wide) {
    if (encoding == TextEncoding::shiftJis) {
        const std::size_t len = CharLengthAt(s, i);
        wide = len == 2;
        return len;
    }
    char32_t c = 0;
    const std::size_t len = DecodeStrict(s, i, c);
    // wide is set on every path; a malformed byte counts as narrow, in step with its length of 1.
    wide = len != 0 && IsWideCodePoint(c);
    return len == 0 ? 1 : len;
}

bool IsWideAt(std::string_view s, std::size_t i, TextEncoding encoding) {
    if (encoding == TextEncoding::shiftJis)
        return CharLengthAt(s, i) == 2;
    char32_t c = 0;
    return DecodeStrict(s, i, c) != 0 && IsWideCodePoint(c);
}

std::size_t TextWidth(std::string_view s, TextEncoding encoding) {
    if (encoding == TextEncoding::shiftJis)
        return s.size();
    std::size_t width = 0;
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = 0;
        // ASCII skips the decoding. An "A", a three-byte wide character and a stray byte measure 1
        // + 2 + 1 = 4 columns for 5 bytes.
        const std::size_t len = static_cast<unsigned char>(s[i]) < 0x80 ? 1 : DecodeStrict(s, i, c);
        width += len > 1 && IsWideCodePoint(c) ? 2 : 1;
        i += len == 0 ? 1 : len;
    }
    return width;
}

std::string_view CutAtWidth(std::string_view s, std::size_t maxWidth, TextEncoding encoding) {
    if (encoding == TextEncoding::shiftJis)
        return CutAtCharBoundary(s, maxWidth);
    std::size_t end = 0;
    std::size_t width = 0;
    while (end < s.size()) {
        const std::size_t w = IsWideAt(s, end, encoding) ? 2 : 1;
        // A wide character that would straddle the limit is left out: with maxWidth 3 and two wide
        // characters the result is the first one alone, 2 columns wide.
        if (width + w > maxWidth)
            break;
        width += w;
        end += CharLengthAt(s, end, encoding);
    }
    return s.substr(0, end);
}

std::size_t FindOnCharBoundary(std::string_view hay, std::string_view needle, TextEncoding encoding) {
    if (encoding == TextEncoding::shiftJis)
        return FindOnCharBoundary(hay, needle);
    for (std::size_t i = 0; i < hay.size(); i += CharLengthAt(hay, i, encoding)) {
        if (i + needle.size() > hay.size())
            break;
        // The match must also end on a boundary: a needle cut in the middle of a character
        // (never typed, but possible in a damaged file) does not match the whole character.
        if (hay.compare(i, needle.size(), needle) == 0) {
            // Walks the characters of hay across the match. For the needle 0xE3 0x81 in 0xE3 0x81
            // 0x82 the walk goes from 0 to 3 and passes the needle's end at 2, so the match is
            // refused.
            std::size_t end = i;
            while (end < i + needle.size())
                end += CharLengthAt(hay, end, encoding);
            if (end == i + needle.size())
                return i;
        }
    }
    return std::string_view::npos;
}

std::string ToUpper(std::string_view s, TextEncoding encoding) {
    if (encoding == TextEncoding::shiftJis)
        return ToUpperSjis(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = 0;
        const std::size_t len = DecodeStrict(s, i, c);
        if (len == 0) {
            // A malformed byte is copied as it is, so folding never loses or replaces bytes of a
            // damaged line.
            out += s[i++];
            continue;
        }
        AppendUtf8(out, UpperOf(c));
        i += len;
    }
    return out;
}

std::string ToUtf8(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::shiftJis)
        return Cp932ToUtf8(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t len = DecodeStrict(text, i, c);
        if (len == 0) {
            AppendUtf8(out, kStandInBase + static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

std::optional<std::string> FindRefusedLineCharacter(std::string_view text, TextEncoding encoding) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = static_cast<unsigned char>(text[i]);
        std::size_t len = 1;
        if (encoding == TextEncoding::shiftJis) {
            // Only a single byte below 0x80 can be a control; a trail byte is never one.
            len = CharLengthAt(text, i);
            // The letter x stands for any harmless character. Without it a single byte such as
            // 0x85 in Shift-JIS text would be taken for the C1 control U+0085.
            if (len > 1 || c >= 0x80)
                c = U'x';
        } else if (c >= 0x80) {
            len = DecodeStrict(text, i, c);
            if (len == 0) {
                len = 1;
                c = U'x'; // a byte that is no character is the file's own, shown as a stand-in
            }
        }
        i += len;
        // Line breaks are named before the general test for controls, which would otherwise report
        // CR and LF by number only.
        switch (c) {
        case U'\r': return Sjis(u8"改行 (CR)");
        case U'\n': return Sjis(u8"改行 (LF)");
        case 0x2028: return Sjis(u8"行区切り (U+2028)");
        case 0x2029: return Sjis(u8"段落区切り (U+2029)");
        case 0xFEFF: return Sjis(u8"バイト順マーク (U+FEFF)");
        default: break;
        }
        // C1 controls get this far only from UTF-8 text, where 0xC2 0x85 decodes to U+0085 and is
        // reported with that number.
        if (c != U'\t' && (c < 0x20 || (c >= 0x7F && c <= 0x9F)))
            return Format(Sjis(u8"制御文字 (U+%04X)").c_str(), static_cast<unsigned>(c));
    }
    return std::nullopt;
}

std::optional<std::string> FromUtf8(std::string_view utf8, TextEncoding encoding) {
    if (encoding == TextEncoding::shiftJis)
        return Utf8ToCp932(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const std::size_t len = DecodeStrict(utf8, i, c);
        if (len == 0)
            return std::nullopt;
        if (c >= kStandInBase + 0x80 && c <= kStandInBase + 0xFF)
            out += static_cast<char>(c - kStandInBase);
        else
            out.append(utf8.substr(i, len));
        i += len;
    }
    return out;
}

std::string FromSjis(std::string_view sjis, TextEncoding encoding) {
    return encoding == TextEncoding::shiftJis ? std::string(sjis) : Cp932ToUtf8(sjis);
}

std::string ToSjisForMessage(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::shiftJis)
        return std::string(text);
    std::string out;
    // ToUtf8 leaves only well-formed sequences, so DecodeStrict below does not return 0 and the
    // loop always advances.
    const std::string utf8 = ToUtf8(text, encoding);
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const std::size_t len = DecodeStrict(utf8, i, c);
        // Converted one character at a time, because Utf8ToCp932 would refuse the whole text for a
        // single character without a CP932 form.
        const std::optional<std::string> sjis = Utf8ToCp932(utf8.substr(i, len));
        out += sjis ? *sjis : "?";
        i += len;
    }
    return out;
}
