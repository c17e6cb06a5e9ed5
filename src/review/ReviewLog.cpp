/*
 * Ties the review data to its file on disk. Open decides whether this run may record, and
 * m_recordable carries that decision: while it is false, Record changes nothing and Flush writes
 * nothing, so a file that could not be taken over is not overwritten. Record changes memory and
 * sets m_pending; Flush writes everything and clears it. Find and MissedOn only read and leave the
 * data as it is.
 */
#include "review/ReviewLog.h"

#include <sys/stat.h>

#include "platform/DayNumber.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "review/ReviewFile.h"

namespace {
// Builds the message from two formats, each with one %s: the first takes the old path, the second
// the new name. Any fault but foreign and tooLarge gets the text for a damaged file.
std::string SetAsideText(review::Fault fault, const std::string &path, const std::string &newName) {
    const char8_t *why = u8"%s は途中が壊れているので\n\n";
    if (fault == review::Fault::foreign)
        why = u8"%s は Pocopoco の復習の記録ではないので\n\n";
    else if (fault == review::Fault::tooLarge)
        why = u8"%s は大きすぎるので\n\n";
    return Format(Sjis(why).c_str(), PathForDisplay(path).c_str()) +
           Format(Sjis(u8"復習の記録のファイルとして使えません\n\n"
                       u8"元のファイルは %s という名前に変えて残し\n\n新しい記録を始めます")
                      .c_str(),
                  PathForDisplay(newName).c_str());
}

std::string UnrecordedText(const char8_t *why, const std::string &path) {
    return Format(Sjis(why).c_str(), PathForDisplay(path).c_str()) +
           Sjis(u8"このファイルはそのままにしました\n\n今回の採点（○×）は記録できません");
}
} // namespace

void ReviewLog::Open(const std::string &path, Desktop &desktop) {
    m_path = path;
    m_data = {};
    // Stays false until a branch below has established that the path may be written, so every
    // early return and caught error leaves recording off.
    m_recordable = false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // No grades yet: the file is made by the first batch.
        m_recordable = true;
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        // A FIFO would wait for a writer and a device may act: never opened, never renamed.
        m_whyUnrecorded = UnrecordedText(u8"%s は通常のファイルではないので\n\n", path);
        return;
    }
    review::Fault fault = review::Fault::none;
    try {
        File file(path, File::Mode::read);
        review::Reader reader(m_data);
        // The length is checked before reading, so an oversized file costs no memory.
        if (file.GetLength() > review::kMaxBytes) {
            fault = review::Fault::tooLarge;
        } else {
            std::string block(1 << 16, '\0');
            // A first look makes room for every pair at once.
            review::Sizer sizer;
            for (std::size_t got = 0; (got = file.Read(block.data(), block.size())) > 0;)
                sizer.Feed(std::string_view(block).substr(0, got));
            m_data.Reserve(sizer.Pairs(), sizer.KeyBytes(), sizer.Days());
            // The sizing pass has left the position at the end of the file.
            file.Seek(0);
            while (reader.CurrentFault() == review::Fault::none) {
                const std::size_t got = file.Read(block.data(), block.size());
                if (got == 0)
                    break;
                reader.Feed(std::string_view(block).substr(0, got));
            }
            // Needed even after a clean loop: it parses a last line without LF and refuses an
            // empty file.
            fault = reader.Finish();
        }
        file.Close();
    } catch (const FileError &e) {
        // Pairs read before the error are dropped, so lookups do not show half a file.
        m_data = {};
        m_whyUnrecorded = UnrecordedText(u8"%s を読めなかったので\n\n", path);
        ReportFileError(desktop, e);
        return;
    }
    if (fault == review::Fault::none) {
        m_recordable = true;
        return;
    }
    m_data = {};
    // Returns with recording off and without a message; Record shows the reason at the first
    // grade.
    if (fault == review::Fault::newer) {
        m_whyUnrecorded = UnrecordedText(u8"%s は新しい版の Pocopoco が書いたものなので\n\n", path);
        return;
    }
    try {
        const std::string newName = SetAsideFile(path);
        // Reached only when the rename did not throw. The path is then free, and the next Flush
        // creates a new file there.
        m_recordable = true;
        ShowMessage(desktop, SetAsideText(fault, path, newName));
    } catch (const FileError &e) {
        m_whyUnrecorded = UnrecordedText(u8"%s は壊れていて名前も変えられなかったので\n\n", path);
        ReportFileError(desktop, e);
    }
}

void ReviewLog::Record(std::string_view dictionary, std::string_view key, bool right, Desktop &desktop) {
    const int today = TodayDayNumber();
    // A day number of 0 is taken as no usable date. The grade is then dropped, and a message
    // appears only if recording is off and none has been shown yet.
    if (!m_recordable || today == 0 || key.empty()) {
        if (!m_recordable && !m_unrecordedSaid) {
            m_unrecordedSaid = true;
            ShowMessage(desktop, m_whyUnrecorded);
        }
        return;
    }
    const int d = m_data.DictionaryIndex(dictionary);
    int pair = m_data.FindPair(d, key);
    if (pair < 0)
        pair = m_data.AddPair(d, key, {});
    // A new pair starts from the empty state in box 0, so its first right grade takes it to box 1,
    // due tomorrow. The day total below is kept separately and has to be raised with every grade.
    m_data.SetState(pair, review::Graded(m_data.State(pair), right, today));
    m_data.AddToDay(today, right ? 1 : 0, right ? 0 : 1);
    m_pending = true;
}

void ReviewLog::Flush(Desktop &desktop, bool always) {
    if (!m_pending || !m_recordable)
        return;
    try {
        // The whole file is rebuilt from memory each time. The flag is cleared only after the
        // replacement, so when that throws the grades stay pending.
        ReplaceFileAtomically(m_path, review::Write(m_data));
        m_pending = false;
        // After a success, a later failure is reported again.
        m_writeFailureSaid = false;
    } catch (const FileError &e) {
        // Said once, not at every batch; the grades wait for the next one.
        if (!m_writeFailureSaid || always)
            ReportFileError(desktop, e);
        m_writeFailureSaid = true;
    }
}

std::optional<review::PairState> ReviewLog::Find(std::string_view dictionary, std::string_view key) const {
    // Uses the lookup that does not add, so asking about an unknown dictionary leaves no entry
    // behind.
    const int d = m_data.FindDictionary(dictionary);
    const int pair = d < 0 ? -1 : m_data.FindPair(d, key);
    if (pair < 0)
        return std::nullopt;
    return m_data.State(pair);
}

// A record keeps the counts of its last graded day only, so a pair graded again later no longer
// appears for the earlier day.
std::vector<std::string> ReviewLog::MissedOn(std::string_view dictionary, int day) const {
    std::vector<std::string> keys;
    const int d = m_data.FindDictionary(dictionary);
    if (d < 0)
        return keys;
    for (std::size_t i = 0; i < m_data.PairCount(); ++i) {
        const int pair = static_cast<int>(i);
        if (m_data.DictionaryOf(pair) != d)
            continue;
        const review::PairState s = m_data.State(pair);
        // One × is enough: a ○ later the same day raises lastRight but leaves lastWrong. The key
        // is copied, so the result does not depend on m_data.
        if (s.last == day && s.lastWrong > 0)
            keys.emplace_back(m_data.Key(pair));
    }
    return keys;
}
