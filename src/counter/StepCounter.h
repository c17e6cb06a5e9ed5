#pragma once

#include <string>
#include <vector>

#include "counter/History.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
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
    // told on the desktop.
    void CreateCountFile(const std::string &storedPath, const std::string &startDirectory,
                         SettingsFile &settings, Desktop &desktop);

    const std::string &Path() const { return m_countPath; }
    int PendingSteps() const { return m_pendingSteps; }
    void CountStep() { ++m_pendingSteps; }

    // Adds the pending steps to today's record, padding the days since the last record. A date
    // before the file's first day is reported on the desktop and nothing is added.
    void UpdateCountFile(Desktop &desktop);

    // The count report in the list: headings, one line per day, the month totals, today's line
    // selected.
    void BuildCountReport(CListBox &list) const;
    // The report after a step: only the last lines are made again where that is enough.
    void RefreshCountReport(CListBox &list) const;

    // The count file as the practice calendar shows it.
    // The count file's steps of each day.
    history::DayCounts StepsPerDay() const;

private:
    void SettleCountFile(const std::string &storedPath, const std::string &startDirectory,
                         SettingsFile &settings, std::vector<std::string> &notices);

    std::string m_countPath; // at most 100 bytes when stored
    int m_pendingSteps = 0;
};
