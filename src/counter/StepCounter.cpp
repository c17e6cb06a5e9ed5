#include "counter/StepCounter.h"

#include <algorithm>
#include <optional>
#include <string>

#include "counter/Calendar.h"
#include "counter/CountFile.h"
#include "platform/File.h"
#include "platform/PathKind.h"
#include "platform/Text.h"

void StepCounter::CreateCountFile(const std::string &storedPath, const std::string &startDirectory,
                                  SettingsFile &settings) {
    m_countPath = storedPath;
    if (IsFile(m_countPath)) {
        // A file too short for its header cannot be counted on; it is kept aside, not overwritten.
        if (countfile::SizeOf(m_countPath) < countfile::kHeaderSize) {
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
    m_countPath = JoinPath(startDirectory, "Pocopoco.cnt");
    // A path too long for the field is used for this run only; the next start finds the file
    // again at the default path. So does a path that cannot be recorded (a read-only settings
    // file): the count file is made all the same, and the failure reported afterwards.
    std::optional<CFileException> unrecorded;
    if (m_countPath.size() <= settings::kPathFieldSize) {
        try {
            settings.WritePath(settings::countFilePath, m_countPath);
        } catch (const CFileException &e) {
            unrecorded = e;
        }
    }
    // Most likely the old count file, left behind after F10: never lose its days.
    const bool takeOver = IsFile(m_countPath) && countfile::IsValidCountFile(m_countPath);
    if (!takeOver) {
        if (IsFile(m_countPath))
            countfile::SetAside(m_countPath);
        countfile::CreateNew(m_countPath);
    }
    if (unrecorded)
        throw *unrecorded;
}

void StepCounter::UpdateCountFile(Desktop &desktop) {
    const long long today = DateToDayNumber(countfile::TodayDateNumber());
    CFile file(m_countPath, CFile::Mode::readWrite);
    unsigned char header[countfile::kHeaderSize];
    countfile::ReadExactly(file, header, sizeof header);
    const long long firstDay = DateToDayNumber(countfile::Int32At(header));
    const long long records = static_cast<long long>((file.GetLength() - countfile::kHeaderSize) / 2);
    const long long pad = today - firstDay + 1 - records;
    if (pad > 0) {
        // Written at 4 + 2N, so an odd last byte left by someone else is overwritten, not shifted.
        file.Seek(countfile::kHeaderSize + 2 * static_cast<std::uint64_t>(records));
        file.Write(std::string(static_cast<std::size_t>(2 * pad), '\0'));
    }
    if (firstDay > today) {
        file.Close();
        AfxMessageBox(desktop, Sjis(u8"コンピュータの日付を確認してください"));
        return;
    }
    const std::uint64_t offset = countfile::kHeaderSize + 2 * static_cast<std::uint64_t>(today - firstDay);
    unsigned char record[2];
    file.Seek(offset);
    countfile::ReadExactly(file, record, sizeof record);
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

history::Summary StepCounter::Summarize() const {
    const countfile::Content content = countfile::Read(m_countPath);
    return history::Summarize(content, DateToDayNumber(countfile::TodayDateNumber()));
}
