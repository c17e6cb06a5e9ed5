#include "platform/Text.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include <iconv.h>

namespace {

constexpr char32_t kStandInBase = 0xF780;

class Converter {
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert between CP932 and UTF-8");
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts one unit; returns false when iconv rejects it.
    bool Convert(std::string_view in, std::string &out) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buf[16];
        char *inPtr = const_cast<char *>(in.data());
        std::size_t inLeft = in.size();
        char *outPtr = buf;
        std::size_t outLeft = sizeof buf;
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            return false;
        char *flushPtr = outPtr;
        if (iconv(m_cd, nullptr, nullptr, &flushPtr, &outLeft) == static_cast<std::size_t>(-1))
            return false;
        out.append(buf, flushPtr);
        return true;
    }

private:
    iconv_t m_cd;
};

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

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when it is malformed.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t &c) {
    const auto b0 = static_cast<unsigned char>(s[i]);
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

std::mutex g_convertMutex;

Converter &ToUnicode() {
    static Converter c("UTF-8", "CP932");
    return c;
}
Converter &FromUnicode() {
    static Converter c("CP932", "UTF-8");
    return c;
}

} // namespace

std::size_t BlankLengthAt(std::string_view s, std::size_t i) {
    if (i >= s.size())
        return 0;
    if (s[i] == ' ')
        return 1;
    if (i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0x81 &&
        static_cast<unsigned char>(s[i + 1]) == 0x40)
        return 2;
    return 0;
}

std::size_t SkipBlanks(std::string_view s, std::size_t i) {
    while (std::size_t n = BlankLengthAt(s, i))
        i += n;
    return i;
}

std::size_t CharLengthAt(std::string_view s, std::size_t i) {
    return IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

std::size_t FindOnCharBoundary(std::string_view hay, std::string_view needle) {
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
        if (CharLengthAt(out, i) == 1) {
            if (b >= 'a' && b <= 'z')
                out[i] = static_cast<char>(b - 0x20);
            ++i;
            continue;
        }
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
        if (end + len > maxBytes)
            break;
        end += len;
    }
    return s.substr(0, end);
}

std::string Cp932ToUtf8(std::string_view sjis) {
    std::lock_guard lock(g_convertMutex);
    std::string out;
    out.reserve(sjis.size() * 3 / 2);
    for (std::size_t i = 0; i < sjis.size();) {
        const auto b = static_cast<unsigned char>(sjis[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        std::size_t len = CharLengthAt(sjis, i);
        if (ToUnicode().Convert(sjis.substr(i, len), out)) {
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
            return std::nullopt;
        }
        i += len;
    }
    return out;
}

const std::string &Sjis(const char8_t *literal) {
    static std::mutex mutex;
    static std::unordered_map<const char8_t *, std::string> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(literal);
    if (it == cache.end()) {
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
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}
