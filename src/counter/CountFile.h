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
// The most day records a count file is read with: the calendar's days from 1900 to 2069 are
// fewer than half of it, so only a damaged or foreign file holds more.
constexpr std::uint64_t kMaxRecords = 150000;

// The little-endian int32 at p.
std::int32_t Int32At(const unsigned char *p);
// Reads exactly count bytes or reports the file as ending too early.
void ReadExactly(File &file, void *buffer, std::size_t count);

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

// Reports a file that holds more than kMaxRecords records as invalid, before anything of it is
// read or written.
void RefuseOversized(const File &file);

// Reads the whole file with few large reads; a file shorter than its header or over the bound
// is a file error.
Content Read(const std::string &path);

// What a path names. Only a regular file is ever opened, written or set aside: opening a FIFO
// waits for a writer, and a device is no one's count file to rename.
enum class Entry { missing, regular, directory, other };
Entry EntryAt(const std::string &path);
// Reports a path that names something other than a regular file as a file error, before it is
// opened; a missing file is left to the open, which reports it as missing.
void RefuseIrregular(const std::string &path);

// What keeps a regular file from being a count file: shorter than its header, or a header that
// is no valid date.
enum class Fault { none, tooShort, headerNotDate };
Fault Inspect(const std::string &path);

// Renames the regular file at path to "<path>.bad-<n>" with the lowest n that names nothing
// yet, and returns that name. Anything but a regular file is refused as a file error.
std::string SetAside(const std::string &path);

// Creates (or truncates) the file at path holding only the header with today's date number.
void CreateNew(const std::string &path);

} // namespace countfile
