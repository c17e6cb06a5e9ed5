#include "counter/StepCounter.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "counter/Calendar.h"
#include "counter/CountFile.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/PathKind.h"
#include "platform/Text.h"

namespace {
enum class Unusable { tooShort, headerNotDate, notRegular };

Unusable ReasonOf(countfile::Fault fault) {
    return fault == countfile::Fault::tooShort ? Unusable::tooShort : Unusable::headerNotDate;
}

// First lines of every notice: which file, and why it cannot count the steps.
std::string WhyUnusable(Unusable reason, const std::string &path) {
    const char8_t *why = u8"%s は通常のファイルではないので\n\n";
    switch (reason) {
    case Unusable::tooShort: why = u8"%s は長さが 4 バイトに満たないので\n\n"; break;
    case Unusable::headerNotDate: why = u8"%s は先頭の 4 バイトが日付になっていないので\n\n"; break;
    case Unusable::notRegular: break;
    }
    return Format(Sjis(why).c_str(), PathForDisplay(path).c_str()) +
           Sjis(u8"累積回数のファイルとして使えません\n\n");
}

std::string SetAsideText(Unusable reason, const std::string &path, const std::string &newName) {
    return WhyUnusable(reason, path) +
           Format(Sjis(u8"元のファイルは %s という名前に変えて残し\n\n新しい %s を作りました").c_str(),
                  PathForDisplay(newName).c_str(), PathForDisplay(path).c_str());
}

// The learner's own choice (F10) that is no count file: kept, and this run counts elsewhere.
std::string LeftAloneText(Unusable reason, const std::string &storedPath, const std::string *countPath) {
    std::string text = WhyUnusable(reason, storedPath);
    if (countPath)
        text += Format(Sjis(u8"このファイルはそのままにして\n\n今回は %s に記録します").c_str(),
                       PathForDisplay(*countPath).c_str());
    else
        text += Sjis(u8"このファイルはそのままにします");
    return text + Sjis(u8"\n\n保管場所は F10 で変更できます");
}

std::string NothingToCountInText(const std::string &path) {
    return WhyUnusable(Unusable::notRegular, path) +
           Sjis(u8"このファイルはそのままにしました\n\n今回の累積回数は記録できません");
}

// Why a batch could not write the count file, as the learner can act on it, then what became
// of the steps: still waiting during the run, unrecorded at its end.
std::string UnwritableText(const FileError &e, bool atEnd, int steps) {
    const char8_t *why = u8"%s に書き込めないので";
    switch (e.GetCause()) {
    case FileError::invalidFile: why = u8"%s は大きすぎるか壊れているので"; break;
    case FileError::fileNotFound: why = u8"%s が見つからないので"; break;
    case FileError::diskFull: why = u8"%s を書き込むディスクがいっぱいなので"; break;
    case FileError::accessDenied:
        if (e.OsError() == EROFS) {
            why = u8"%s は書き込みのできない場所にあるので";
            break;
        }
        why = e.OsError() == EISDIR || e.OsError() == EINVAL || e.OsError() == ELOOP
                  ? u8"%s は通常のファイルではないので"
                  : u8"%s には書き込みが許可されていないので";
        break;
    default: break;
    }
    std::string text = Format(Sjis(why).c_str(), PathForDisplay(e.Path()).c_str());
    if (atEnd)
        return text + Format(Sjis(u8"\n\n今回の Enter, ↓ の %d 回は記録できませんでした").c_str(), steps);
    return text + Sjis(u8"\n\n今回の累積回数はまだ記録できません\n\n"
                       u8"回数は覚えておき 書き込めるようになったときか終了するときに記録します");
}

long long SecondOfClock() {
    const LocalTime t = GetLocalTime();
    return static_cast<long long>(DateToDayNumber(t.year * 10000 + t.month * 100 + t.day)) * 86400 +
           t.hour * 3600 + t.minute * 60 + t.second;
}

bool SameFile(const std::string &a, const std::string &b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Keeps the contents of a file that cannot count steps under a free name, and starts afresh.
void SetAsideAndRemake(const std::string &path, Unusable reason, std::vector<std::string> &notices) {
    const std::string newName = countfile::SetAside(path);
    notices.push_back(SetAsideText(reason, path, newName));
    countfile::CreateNew(path);
}
} // namespace

void StepCounter::CreateCountFile(const std::string &storedPath, const std::string &startDirectory,
                                  SettingsFile &settings, Desktop &desktop) {
    // The learner hears what happened to a file also when a later step fails.
    std::vector<std::string> notices;
    const auto tell = [&] {
        for (const std::string &text : notices)
            ShowMessage(desktop, text);
    };
    m_creationFailure.reset();
    m_failureSaid = false;
    try {
        SettleCountFile(storedPath, startDirectory, settings, notices);
    } catch (const FileError &e) {
        tell();
        // The count file itself could not be made (a read-only start folder, a full disk): its
        // own words, and the steps are counted in memory all the same.
        if (e.Path() != m_countPath || e.GetCause() == FileError::invalidFile)
            throw;
        m_creationFailure = e;
        m_failureSaid = true;
        ShowMessage(desktop, UnwritableText(e, false, 0));
        return;
    }
    tell();
    if (countfile::EntryAt(m_countPath) == countfile::Entry::regular) {
        File file(m_countPath, File::Mode::read);
        try {
            countfile::RefuseOversized(file);
        } catch (const FileError &) {
            m_failureSaid = true;
            throw;
        }
    }
}

void StepCounter::CountStep() {
    if (m_pendingSteps == 0)
        m_firstPendingSecond = SecondOfClock();
    ++m_pendingSteps;
}

void StepCounter::WriteWhenDue(Desktop &desktop) {
    // A clock turned back waits no longer than one that stands still.
    const long long now = SecondOfClock();
    if (m_pendingSteps > 0 && (now - m_firstPendingSecond >= 60 || now < m_firstPendingSecond))
        WriteQuietly(desktop, false);
}

void StepCounter::WritePending(Desktop &desktop) {
    if (m_pendingSteps > 0)
        WriteQuietly(desktop, false);
}

void StepCounter::WriteAtEnd(Desktop &desktop) { WriteQuietly(desktop, true); }

void StepCounter::WriteQuietly(Desktop &desktop, bool atEnd) {
    try {
        UpdateCountFile(desktop);
        m_failureSaid = false;
    } catch (const FileError &e) {
        if (atEnd && m_pendingSteps > 0)
            ShowMessage(desktop, UnwritableText(e, true, m_pendingSteps));
        else if (atEnd && !m_failureSaid)
            ReportFileError(desktop, e);
        else if (!m_failureSaid)
            ShowMessage(desktop, UnwritableText(e, false, 0));
        m_failureSaid = true;
        // Whatever is due is tried again a minute on, not at every step.
        m_firstPendingSecond = SecondOfClock();
    }
}

void StepCounter::SettleCountFile(const std::string &storedPath, const std::string &startDirectory,
                                  SettingsFile &settings, std::vector<std::string> &notices) {
    const std::string defaultPath = JoinPath(startDirectory, "Pocopoco.cnt");
    m_countPath = storedPath;
    // Set when the stored path names a file that is not the default one and cannot count steps
    // (a dictionary picked in the F10 dialog, the settings file, a FIFO): records appended to it
    // would damage it, so it is left alone and the default count file serves this run.
    std::optional<Unusable> leftAlone;
    if (IsFile(storedPath)) {
        const countfile::Entry entry = countfile::EntryAt(storedPath);
        const bool isDefault = SameFile(storedPath, defaultPath);
        if (entry == countfile::Entry::regular) {
            const countfile::Fault fault = countfile::Inspect(storedPath);
            if (fault == countfile::Fault::none)
                return;
            // Too short to be anything worth keeping in place: it is kept aside and remade there.
            if (fault == countfile::Fault::tooShort) {
                SetAsideAndRemake(storedPath, Unusable::tooShort, notices);
                return;
            }
            if (!isDefault)
                leftAlone = Unusable::headerNotDate;
        } else if (entry == countfile::Entry::other && !isDefault) {
            leftAlone = Unusable::notRegular;
        }
    }
    m_countPath = defaultPath;
    // A path too long for the settings file to keep is used for this run only; the next start finds the file
    // again at the default path. So does a path that cannot be recorded (a read-only settings
    // file): the count file is made all the same, and the failure reported afterwards. A stored
    // choice that is left alone stays recorded.
    std::optional<FileError> unrecorded;
    if (!leftAlone && settings::CanStorePath(m_countPath)) {
        try {
            settings.WritePath(settings::countFilePathSetting, m_countPath);
        } catch (const FileError &e) {
            unrecorded = e;
        }
    }
    const countfile::Entry entry = countfile::EntryAt(m_countPath);
    if (leftAlone) {
        const bool usable = entry == countfile::Entry::regular || entry == countfile::Entry::missing;
        notices.push_back(LeftAloneText(*leftAlone, storedPath, usable ? &m_countPath : nullptr));
    }
    if (entry == countfile::Entry::other) {
        // A FIFO or a device is never opened or renamed; every batch of this run reports it.
        notices.push_back(NothingToCountInText(m_countPath));
    } else if (entry == countfile::Entry::regular) {
        // Most likely the old count file, left behind after F10: never lose its days.
        const countfile::Fault fault = countfile::Inspect(m_countPath);
        if (fault != countfile::Fault::none)
            SetAsideAndRemake(m_countPath, ReasonOf(fault), notices);
    } else {
        countfile::CreateNew(m_countPath);
    }
    if (unrecorded)
        throw *unrecorded;
}

void StepCounter::UpdateCountFile(Desktop &desktop) {
    const long long today = TodayDayNumber();
    // A count file that could not be made at start holds no days yet: made once that works; until
    // then each batch fails for the reason it failed then.
    if (m_creationFailure && countfile::EntryAt(m_countPath) == countfile::Entry::missing) {
        countfile::CreateNew(m_countPath);
        m_creationFailure.reset();
    }
    countfile::RefuseIrregular(m_countPath);
    File file(m_countPath, File::Mode::readWrite);
    countfile::RefuseOversized(file);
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
        ShowMessage(desktop, Sjis(u8"コンピュータの日付を確認してください"));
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

history::DayCounts StepCounter::StepsPerDay() const { return history::StepsOf(countfile::Read(m_countPath)); }
