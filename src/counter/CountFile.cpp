#include "counter/CountFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "counter/Calendar.h"
#include "dictionary/PathKind.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "view/PocopocoView.h"

namespace {
std::int32_t Int32At(const unsigned char *p) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

// Reads exactly count bytes or reports the file as ending too early.
void ReadExactly(CFile &file, void *buffer, std::size_t count) {
    if (file.Read(buffer, count) != count)
        throw CFileException(CFileException::endOfFile, file.GetFilePath());
}

// Size of a file without opening it; 0 when it cannot be found out.
std::uintmax_t SizeOf(const std::string &path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(NativePath(path), ec);
    return ec ? 0 : size;
}
} // namespace

namespace countfile {

int TodayDateNumber() {
    const LocalTime now = GetLocalTime();
    return now.year * 10000 + now.month * 100 + now.day;
}

Content Read(const std::string &path) {
    CFile file(path, CFile::Mode::read);
    const std::uint64_t length = file.GetLength();
    unsigned char header[kHeaderSize];
    ReadExactly(file, header, sizeof header);
    Content content;
    content.firstDate = Int32At(header);
    content.recordBytes.resize(static_cast<std::size_t>((length - kHeaderSize) / 2 * 2));
    ReadExactly(file, content.recordBytes.data(), content.recordBytes.size());
    file.Close();
    return content;
}

bool IsValidCountFile(const std::string &path) {
    CFile file(path, CFile::Mode::read);
    unsigned char header[kHeaderSize];
    if (file.Read(header, sizeof header) != sizeof header)
        return false;
    return DateToDayNumber(Int32At(header)) != 0;
}

void SetAside(const std::string &path) {
    for (int n = 1;; ++n) {
        const std::string target = path + ".bad-" + std::to_string(n);
        if (MoveFileA(path, target))
            return;
        const int error = errno;
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(NativePath(target), ec)))
            throw CFileException(CFileException::CauseFromErrno(error), path, error);
    }
}

void CreateNew(const std::string &path) {
    CFile file(path, CFile::Mode::createWrite);
    file.Write(settings::Int32Bytes(TodayDateNumber()));
    file.Close();
}

} // namespace countfile

void CPocopocoView::CreateCountFile() {
    if (GetPathKind(m_countPath.c_str()) == 1) {
        // A file too short for its header cannot be counted on; it is kept aside, not overwritten.
        if (SizeOf(m_countPath) < countfile::kHeaderSize) {
            countfile::SetAside(m_countPath);
            countfile::CreateNew(m_countPath);
            return;
        }
        // Only a count file is counted on. Any other file named there (a dictionary picked in the
        // F10 dialog, the settings file) would get records appended to it; it is left alone and
        // the default count file serves instead.
        if (countfile::IsValidCountFile(m_countPath))
            return;
    }
    m_countPath = JoinPath(StartDirectory(), "Pocopoco.cnt");
    // A path too long for the field is used for this run only; the next start finds the file
    // again at the default path. So does a path that cannot be recorded (a read-only settings
    // file): the count file is made all the same, and the failure reported afterwards.
    std::optional<CFileException> unrecorded;
    if (m_countPath.size() <= settings::kPathFieldSize) {
        try {
            WriteSettingsField(settings::countFilePath, settings::PathFieldBytes(m_countPath));
        } catch (const CFileException &e) {
            unrecorded = e;
        }
    }
    // Most likely the old count file, left behind after F10: never lose its days.
    const bool takeOver = GetPathKind(m_countPath.c_str()) == 1 && countfile::IsValidCountFile(m_countPath);
    if (!takeOver) {
        if (GetPathKind(m_countPath.c_str()) == 1)
            countfile::SetAside(m_countPath);
        countfile::CreateNew(m_countPath);
    }
    if (unrecorded)
        throw *unrecorded;
}

void CPocopocoView::UpdateCountFile() {
    const long long today = DateToDayNumber(countfile::TodayDateNumber());
    CFile file(m_countPath, CFile::Mode::readWrite);
    unsigned char header[countfile::kHeaderSize];
    ReadExactly(file, header, sizeof header);
    const long long firstDay = DateToDayNumber(Int32At(header));
    const long long records = static_cast<long long>((file.GetLength() - countfile::kHeaderSize) / 2);
    const long long pad = today - firstDay + 1 - records;
    if (pad > 0) {
        // Written at 4 + 2N, so an odd last byte left by someone else is overwritten, not shifted.
        file.Seek(countfile::kHeaderSize + 2 * static_cast<std::uint64_t>(records));
        file.Write(std::string(static_cast<std::size_t>(2 * pad), '\0'));
    }
    if (firstDay > today) {
        file.Close();
        AfxMessageBox(*this, Sjis(u8"コンピュータの日付を確認してください"));
        return;
    }
    const std::uint64_t offset = countfile::kHeaderSize + 2 * static_cast<std::uint64_t>(today - firstDay);
    unsigned char record[2];
    file.Seek(offset);
    ReadExactly(file, record, sizeof record);
    const long long sum =
        (record[0] | (record[1] << 8)) + static_cast<long long>(std::max(m_pendingSteps, 0));
    const auto value = static_cast<unsigned>(std::min<long long>(sum, countfile::kMaxRecord));
    record[0] = static_cast<unsigned char>(value & 0xFF);
    record[1] = static_cast<unsigned char>(value >> 8);
    file.Seek(offset);
    file.Write(record, sizeof record);
    file.Close();
    m_pendingSteps = 0;
}
