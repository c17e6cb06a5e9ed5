/*
 * Reads, checks, creates and sets aside count files. Read and Inspect look at what the path names
 * before opening it, then take the header; Read also bounds the length and loads the records in
 * one block. Failures surface as FileError, while Inspect returns a Fault for a short or undated
 * header.
 */
#include "counter/CountFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "counter/Calendar.h"
#include "platform/Clock.h"
#include "platform/LittleEndian.h"
#include "platform/Text.h"

namespace countfile {

std::int32_t Int32At(const unsigned char *p) { return static_cast<std::int32_t>(ReadLittleEndian(p, 4)); }

void ReadExactly(File &file, void *buffer, std::size_t count) {
    if (file.Read(buffer, count) != count)
        throw FileError(FileError::endOfFile, file.GetFilePath());
}

void RefuseOversized(const File &file) {
    // The extra 1 lets a file with the full number of records also carry an odd last byte.
    if (file.GetLength() > kHeaderSize + 2 * kMaxRecords + 1)
        throw FileError(FileError::invalidFile, file.GetFilePath());
}

Content Read(const std::string &path) {
    RefuseIrregular(path);
    File file(path, File::Mode::read);
    RefuseOversized(file);
    const std::uint64_t length = file.GetLength();
    unsigned char header[kHeaderSize];
    ReadExactly(file, header, sizeof header);
    Content content;
    content.firstDate = Int32At(header);
    // Rounds down to whole records: a length of 9 leaves 5 bytes, of which 4 are kept. The header
    // read above has already thrown for a length under 4, so the subtraction cannot wrap.
    content.recordBytes.resize(static_cast<std::size_t>((length - kHeaderSize) / 2 * 2));
    ReadExactly(file, content.recordBytes.data(), content.recordBytes.size());
    file.Close();
    return content;
}

Entry EntryAt(const std::string &path) {
    struct stat st {};
    // Any failure of stat counts as missing, not just an absent file; links are followed to what
    // they name.
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return Entry::missing;
    if (S_ISREG(st.st_mode))
        return Entry::regular;
    return S_ISDIR(st.st_mode) ? Entry::directory : Entry::other;
}

void RefuseIrregular(const std::string &path) {
    const Entry entry = EntryAt(path);
    if (entry == Entry::directory || entry == Entry::other)
        throw FileError(FileError::accessDenied, path, entry == Entry::directory ? EISDIR : EINVAL);
}

Fault Inspect(const std::string &path) {
    RefuseIrregular(path);
    File file(path, File::Mode::read);
    unsigned char header[kHeaderSize];
    if (file.Read(header, sizeof header) != sizeof header)
        return Fault::tooShort;
    // A day number of 0 marks a header that is no valid date.
    return DateToDayNumber(Int32At(header)) != 0 ? Fault::none : Fault::headerNotDate;
}

std::string SetAside(const std::string &path) {
    // Stricter than RefuseIrregular: a missing file is refused here too.
    if (EntryAt(path) != Entry::regular)
        throw FileError(FileError::accessDenied, path, EINVAL);
    return SetAsideFile(path);
}

void CreateNew(const std::string &path) {
    File file(path, File::Mode::createWrite);
    file.Write(LittleEndianBytes(static_cast<std::uint32_t>(TodayDateNumber()), 4));
    file.Close();
}

} // namespace countfile
