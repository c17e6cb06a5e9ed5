#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "review/ReviewData.h"

// The review file "Pocopoco.rev": UTF-8 text, one record a line, fields split by TAB, lines
// ended by LF:
//
//   Pocopoco review file<TAB>1
//   dictionary<TAB><path>
//   pair<TAB><box><TAB><due><TAB><right><TAB><wrong><TAB><last><TAB><last ○><TAB><last ×><TAB><key>
//   day<TAB><date><TAB><○><TAB><×>
//
// The first line names the format and its version. A "pair" line belongs to the "dictionary"
// line before it; its key is the text of the pair's line without its leading marks and blanks.
// Dates are yyyymmdd. In a path or a key, "\\", TAB, LF and CR are written "\\\\", "\\t",
// "\\n" and "\\r", and any other control byte or byte that is not UTF-8 as "\\xHH".
namespace review {

constexpr int kFormatVersion = 1;
// Bounds of a file this program wrote: far above any learner's pairs, so that only a damaged
// or foreign file passes them.
constexpr std::size_t kMaxLines = 200000;
constexpr std::uint64_t kMaxBytes = 64ull << 20;
constexpr std::size_t kMaxLineBytes = 8192;

// What keeps a file from being read.
enum class Fault {
    none,
    foreign,  // the first line is not this format's
    newer,    // a later version of the format: left for the program that wrote it
    damaged,  // a line that does not follow the format
    tooLarge, // past kMaxLines or kMaxBytes
};

// Reads a review file's bytes block by block into data; once a fault is found the rest is not
// looked at.
class Reader {
public:
    explicit Reader(ReviewData &into) : m_data(into) {}
    void Feed(std::string_view block);
    // The fault of the whole file, once every block is fed.
    Fault Finish();
    Fault CurrentFault() const { return m_fault; }

private:
    void Line(std::string_view line);

    ReviewData &m_data;
    std::string m_partial; // a line not yet ended
    std::size_t m_lines = 0;
    std::uint64_t m_bytes = 0;
    int m_dictionary = -1;
    Fault m_fault = Fault::none;
};

// Counts a file's lines by kind, block by block, so that a reader can make room for them at once:
// growing by doubling would keep up to twice the memory the pairs need.
class Sizer {
public:
    void Feed(std::string_view block);
    std::size_t Pairs() const { return m_pairs; }
    std::size_t KeyBytes() const { return m_keyBytes; }
    std::size_t Days() const { return m_days; }

private:
    bool m_lineStart = true;
    char m_kind = 0;
    std::size_t m_lineBytes = 0;
    std::size_t m_pairs = 0;
    std::size_t m_keyBytes = 0;
    std::size_t m_days = 0;
};

// The whole file's bytes for the data.
std::string Write(const ReviewData &data);

// A path or key as a field, and back; Unescape fails (false) on an escape it does not know.
void AppendEscaped(std::string &out, std::string_view text);
bool Unescape(std::string_view field, std::string &out);

} // namespace review
