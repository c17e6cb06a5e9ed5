/*
 * Turns review data into the text format and back. Reader cuts incoming blocks into lines, and
 * Line checks each one and adds it to the ReviewData at once, so after a fault the data may be
 * partly filled and the caller has to discard it. Feed is called for every block and then Finish,
 * which handles a last line without LF and gives the verdict. Sizer is a cheap pass made
 * beforehand to estimate capacity, and Write produces the lines that Line accepts, so the two must
 * change together.
 */
#include "review/ReviewFile.h"

#include <array>
#include <charconv>
#include <cstring>
#include <vector>

#include "platform/DayNumber.h"
#include "platform/Text.h"

namespace review {

namespace {
// The TAB is part of the constant, so what follows it on the line must be the version number
// alone.
constexpr std::string_view kHeader = "Pocopoco review file\t";
constexpr char kHex[] = "0123456789ABCDEF";

// Splits a line at its TABs into exactly N fields (the last may not hold a TAB).
template <std::size_t N> bool SplitFields(std::string_view line, std::array<std::string_view, N> &fields) {
    // The first N - 1 fields are cut at a TAB and the last takes the remainder: with N = 3, "a TAB
    // b" fails for too few and four fields fail for too many. Empty fields pass here and are left
    // to the field parsers.
    for (std::size_t k = 0; k < N; ++k) {
        const std::size_t tab = line.find('\t');
        if (k + 1 == N) {
            if (tab != std::string_view::npos)
                return false;
            fields[k] = line;
            return true;
        }
        if (tab == std::string_view::npos)
            return false;
        fields[k] = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    return true;
}

bool ParseNumber(std::string_view field, std::uint32_t &value) {
    // Ten digits are enough for 4294967295; a larger ten-digit number is caught by from_chars as
    // out of range.
    if (field.empty() || field.size() > 10)
        return false;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The end check refuses trailing characters, such as "12x", which from_chars alone would read
    // as 12.
    return error == std::errc() && end == field.data() + field.size();
}

// A yyyymmdd date as its day number; false for anything that is not a calendar day.
bool ParseDay(std::string_view field, int &day) {
    std::uint32_t date = 0;
    if (field.size() != 8 || !ParseNumber(field, date))
        return false;
    day = DateToDayNumber(static_cast<int>(date));
    return day != 0;
}

void AppendNumber(std::string &out, std::uint64_t value) {
    // The largest 64-bit value has 20 digits, so the conversion cannot run out of room. No
    // terminator is written, hence the append by length.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendDate(std::string &out, int day) {
    AppendNumber(out, static_cast<std::uint64_t>(DayNumberToDate(day)));
}
} // namespace

// Works byte by byte except for multibyte characters, which are copied whole. The result holds no
// raw TAB or LF, which is what lets SplitFields and Feed cut on them.
void AppendEscaped(std::string &out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A well-formed sequence is kept; a byte that is no character is written escaped.
        if (c >= 0x80) {
            if (const std::size_t length = CharLengthAt(text, i, TextEncoding::utf8); length > 1) {
                out.append(text.substr(i, length));
                i += length;
                continue;
            }
        }
        // The index moves on before the switch because its cases continue the outer loop directly.
        ++i;
        switch (c) {
        case '\\': out += "\\\\"; continue;
        case '\t': out += "\\t"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        default: break;
        }
        // Bytes from 0x80 get here only when no multibyte character starts at them. 0x1B is
        // written as a backslash, an x and the digits 1B.
        if (c < 0x20 || c >= 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
}

// On failure the output keeps whatever was decoded so far, so it is usable only when the result is
// true.
bool Unescape(std::string_view field, std::string &out) {
    out.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // The cast matters where char is signed: without it every byte of a multibyte character
        // would be negative and refused as a control byte.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false; // written escaped, never raw
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= field.size())
            return false;
        switch (field[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            unsigned value = 0;
            // The index stands on the x, so three bytes must remain: the x and its two digits.
            if (field.size() - i < 3)
                return false;
            const auto [end, error] = std::from_chars(field.data() + i + 1, field.data() + i + 3, value, 16);
            // Both digits must be used: "4G" stops after the 4 and is refused.
            if (error != std::errc() || end != field.data() + i + 3)
                return false;
            out += static_cast<char>(value);
            // Skips one digit and the last one's predecessor; the loop's own increment then leaves
            // the escape.
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

// Lines may straddle blocks: "da" and then "y..." up to an LF are joined in m_partial and parsed
// as one line. A line lying wholly inside a block is parsed in place without a copy.
void Reader::Feed(std::string_view block) {
    if (m_fault != Fault::none)
        return;
    m_bytes += block.size();
    if (m_bytes > kMaxBytes) {
        m_fault = Fault::tooLarge;
        return;
    }
    while (!block.empty() && m_fault == Fault::none) {
        const std::size_t end = block.find('\n');
        if (end == std::string_view::npos) {
            m_partial.append(block);
            // Checked at once, so that input without any LF cannot pile up in memory until the
            // byte limit.
            if (m_partial.size() > kMaxLineBytes)
                m_fault = Fault::damaged;
            return;
        }
        if (m_partial.empty()) {
            Line(block.substr(0, end));
        } else {
            m_partial.append(block.substr(0, end));
            Line(m_partial);
            // Cleared only after Line returns, since Line works on a view of this very string.
            m_partial.clear();
        }
        block.remove_prefix(end + 1);
    }
}

Fault Reader::Finish() {
    if (m_fault == Fault::none && !m_partial.empty()) {
        Line(m_partial);
        m_partial.clear();
    }
    // An empty file is no file of this program's: it never writes one without its first line.
    if (m_fault == Fault::none && m_lines == 0)
        m_fault = Fault::foreign;
    return m_fault;
}

void Reader::Line(std::string_view line) {
    if (++m_lines > kMaxLines) {
        m_fault = Fault::tooLarge;
        return;
    }
    // Feed checks only unfinished lines, so a long line that ends within its block is caught here.
    if (line.size() > kMaxLineBytes) {
        m_fault = Fault::damaged;
        return;
    }
    if (m_lines == 1) {
        std::uint32_t version = 0;
        // A CR left before the LF also ends up in the version field and makes the file foreign.
        if (!line.starts_with(kHeader) || !ParseNumber(line.substr(kHeader.size()), version))
            m_fault = Fault::foreign;
        else if (version > static_cast<std::uint32_t>(kFormatVersion))
            m_fault = Fault::newer;
        else if (version < 1)
            m_fault = Fault::foreign;
        return;
    }
    std::string text;
    if (line.starts_with("pair\t")) {
        std::array<std::string_view, 8> f;
        std::array<std::uint32_t, 5> n{};
        PairState state;
        std::uint32_t box = 0;
        // The tests run left to right, and each relies on the ones before it: the fields are valid
        // only once SplitFields has succeeded. A pair line before any dictionary line is refused,
        // and so is box 0, because a stored pair has been graded at least once.
        if (m_dictionary < 0 || !SplitFields(line.substr(5), f) || !ParseNumber(f[0], box) || box < 1 ||
            box > kTopBox || !ParseDay(f[1], state.due) || !ParseNumber(f[2], n[0]) ||
            !ParseNumber(f[3], n[1]) || !ParseDay(f[4], state.last) || !ParseNumber(f[5], n[2]) ||
            !ParseNumber(f[6], n[3]) || !Unescape(f[7], text) || text.empty() || text.size() > 0xFFFF) {
            m_fault = Fault::damaged;
            return;
        }
        state.box = static_cast<int>(box);
        state.right = n[0];
        state.wrong = n[1];
        state.lastRight = n[2];
        state.lastWrong = n[3];
        // No search for duplicates is made: a key that comes twice gives two records, of which
        // FindPair returns the first.
        m_data.AddPair(m_dictionary, text, state);
        return;
    }
    if (line.starts_with("dictionary\t")) {
        if (!Unescape(line.substr(11), text) || text.empty()) {
            m_fault = Fault::damaged;
            return;
        }
        m_dictionary = m_data.DictionaryIndex(text);
        // A record keeps its dictionary index in 16 bits, so 65535 is the last one that fits. The
        // fault stops Feed before a pair could use a larger one.
        if (m_dictionary > 0xFFFF)
            m_fault = Fault::tooLarge;
        return;
    }
    if (line.starts_with("day\t")) {
        std::array<std::string_view, 3> f;
        int day = 0;
        std::uint32_t right = 0;
        std::uint32_t wrong = 0;
        if (!SplitFields(line.substr(4), f) || !ParseDay(f[0], day) || !ParseNumber(f[1], right) ||
            !ParseNumber(f[2], wrong)) {
            m_fault = Fault::damaged;
            return;
        }
        // Two lines for the same day are added together, and lines out of order are sorted in.
        m_data.AddToDay(day, right, wrong);
        return;
    }
    // Any other line is a fault, an empty one included.
    m_fault = Fault::damaged;
}

// Looks only at the first byte and the length of a line, with its state in members so that lines
// may cross blocks. The results are capacity hints: a last line without LF is not counted, and
// nothing is validated.
void Sizer::Feed(std::string_view block) {
    // A pair line holds at least 33 bytes besides its key.
    constexpr std::size_t kPairFields = 33;
    for (const char c : block) {
        if (m_lineStart) {
            m_kind = c;
            m_lineStart = false;
            m_lineBytes = 0;
        }
        if (c != '\n') {
            ++m_lineBytes;
            continue;
        }
        m_lineStart = true;
        if (m_kind == 'p') {
            ++m_pairs;
            // The 33 bytes are "pair" and its TAB (5), two dates (16), five one-digit numbers (5)
            // and seven TABs (7). A pair line of 40 bytes thus counts 7 key bytes; longer numbers
            // or escapes only make the estimate larger.
            m_keyBytes += m_lineBytes > kPairFields ? m_lineBytes - kPairFields : 0;
        } else if (m_kind == 'd') {
            // Dictionary lines begin with the same letter and are counted too, which merely
            // reserves a little more.
            ++m_days;
        }
    }
}

std::string Write(const ReviewData &data) {
    std::string out;
    out.reserve(64 + data.PairCount() * 64 + data.Days().size() * 24);
    out += kHeader;
    AppendNumber(out, kFormatVersion);
    out += '\n';
    // Pairs grouped under their dictionary, each group in the order the pairs were added.
    const auto &dictionaries = data.Dictionaries();
    // One pass sorts the pair indexes by dictionary, instead of scanning all pairs again for each
    // dictionary.
    std::vector<std::vector<int>> groups(dictionaries.size());
    for (std::size_t i = 0; i < data.PairCount(); ++i)
        groups[static_cast<std::size_t>(data.DictionaryOf(static_cast<int>(i)))].push_back(
            static_cast<int>(i));
    for (std::size_t d = 0; d < dictionaries.size(); ++d) {
        // A dictionary without pairs is left out, so its index may differ after the file is read
        // back.
        if (groups[d].empty())
            continue;
        out += "dictionary\t";
        AppendEscaped(out, dictionaries[d]);
        out += '\n';
        for (const int pair : groups[d]) {
            // The fields must follow the order in which Reader::Line parses them. A pair still in
            // box 0 would be refused on reading, so pairs have to be graded before they are
            // written.
            const PairState s = data.State(pair);
            out += "pair\t";
            AppendNumber(out, static_cast<std::uint64_t>(s.box));
            out += '\t';
            AppendDate(out, s.due);
            out += '\t';
            AppendNumber(out, s.right);
            out += '\t';
            AppendNumber(out, s.wrong);
            out += '\t';
            AppendDate(out, s.last);
            out += '\t';
            AppendNumber(out, s.lastRight);
            out += '\t';
            AppendNumber(out, s.lastWrong);
            out += '\t';
            AppendEscaped(out, data.Key(pair));
            out += '\n';
        }
    }
    for (const DayTotal &d : data.Days()) {
        out += "day\t";
        AppendDate(out, d.day);
        out += '\t';
        AppendNumber(out, d.right);
        out += '\t';
        AppendNumber(out, d.wrong);
        out += '\n';
    }
    return out;
}

} // namespace review
