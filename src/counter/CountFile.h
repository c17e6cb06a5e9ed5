#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/File.h"

// The count file: a little-endian int32 date number of its first day, then one little-endian
// uint16 step count per day, without gaps, up to the latest day a batch was written.
namespace countfile {

constexpr std::size_t kHeaderSize = 4;
constexpr unsigned kMaxRecord = 65535;

// The little-endian int32 at p.
std::int32_t Int32At(const unsigned char *p);
// Reads exactly count bytes or reports the file as ending too early.
void ReadExactly(CFile &file, void *buffer, std::size_t count);
// Size of a file without opening it; 0 when it cannot be found out.
std::uintmax_t SizeOf(const std::string &path);

// Today's date number from the local clock.
int TodayDateNumber();

// A count file as read in one go. An odd last byte is no record.
struct Content {
    std::int32_t firstDate = 0;
    std::string recordBytes; // 2 bytes per record

    int RecordCount() const { return static_cast<int>(recordBytes.size() / 2); }
    unsigned Record(int k) const {
        const auto *p = reinterpret_cast<const unsigned char *>(recordBytes.data()) + 2 * k;
        return p[0] | (p[1] << 8);
    }
};

// Reads the whole file with few large reads; a file shorter than its header is a file error.
Content Read(const std::string &path);

// True when the file at path is at least a header long and the header is a valid date.
bool IsValidCountFile(const std::string &path);

// Renames the file at path to "<path>.bad-<n>" with the lowest n that names nothing yet.
void SetAside(const std::string &path);

// Creates (or truncates) the file at path holding only the header with today's date number.
void CreateNew(const std::string &path);

} // namespace countfile
