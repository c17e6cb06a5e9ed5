#pragma once

#include <optional>
#include <string>
#include <vector>

#include "counter/History.h"
#include "platform/Desktop.h"
#include "platform/LineStore.h"
#include "settings/Settings.h"

// The step counter: the count file that holds the steps of every day, and the steps of this run
// not written yet. Steps are written in batches (before the report, the calendar, a move of
// the file, and at the end).
class StepCounter {
public:
    // Settles the count file at start: the stored path when it names a count file, otherwise
    // "Pocopoco.cnt" in the start folder (taken over when it is a count file, otherwise made; a
    // regular file in the way is set aside, never overwritten). The default is recorded in the
    // settings file unless the stored path names a file the learner chose that is no count
    // file: that file and that choice are left alone. Whatever is left alone or set aside is
    // told on the desktop. A count file that cannot be made is said with its reason, and the run
    // goes on counting; one too long to be a count file is reported as the report would report
    // it, now rather than after a run of steps.
    void CreateCountFile(const std::string &storedPath, const std::string &startDirectory,
                         SettingsFile &settings, Desktop &desktop);

    const std::string &Path() const { return m_countPath; }
    int PendingSteps() const { return m_pendingSteps; }
    void CountStep();

    // Adds the pending steps to today's record, padding the days since the last record. A date
    // before the file's first day is reported on the desktop and nothing is added. A file error
    // is thrown, and the steps stay pending.
    void UpdateCountFile(Desktop &desktop);

    // The batches nobody asked for. Each writes the pending steps as UpdateCountFile does, but a
    // failure is said once in the run, naming the file and why it cannot be written, and the
    // steps stay pending; a later success makes the next failure said again.
    // WriteWhenDue writes only once the first pending step has waited a minute by the clock, so
    // a program killed outright loses at most that minute's steps.
    void WriteWhenDue(Desktop &desktop);
    void WritePending(Desktop &desktop);
    // The last batch of the run: a failure is said again with the steps it leaves unrecorded,
    // even when it was said before; nothing is thrown.
    void WriteAtEnd(Desktop &desktop);

    // The lines of the count report: headings, one line per day, the month totals; today's line
    // is the last. When the count file cannot be read (FileError) they hold the heading only.
    void BuildCountReport(LineStore &lines) const;
    // The report after a step: only the last lines are made again where that is enough. What
    // changed goes to `update` as it changes, also when the read fails and throws.
    void RefreshCountReport(LineStore &lines, LinesUpdate &update) const;

    // The count file as the practice calendar shows it.
    // The count file's steps of each day.
    history::DayCounts StepsPerDay() const;

private:
    void SettleCountFile(const std::string &storedPath, const std::string &startDirectory,
                         SettingsFile &settings, std::vector<std::string> &notices);

    // Runs a batch; a failure is said unless it was said already (and `always` is not set).
    void WriteQuietly(Desktop &desktop, bool atEnd);

    std::string m_countPath; // at most 100 bytes when stored
    int m_pendingSteps = 0;
    // The clock's second of the first step not yet written.
    long long m_firstPendingSecond = 0;
    // A failure of a batch nobody asked for has been said, and nothing was written since.
    bool m_failureSaid = false;
    // Why the count file could not be made at start; while it is set, a batch that finds no
    // file makes it first.
    std::optional<FileError> m_creationFailure;
};
