#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Desktop.h"
#include "review/ReviewData.h"

// Grading: what the learner knew of each pair, kept in the review file "Pocopoco.rev" of the
// start folder and never in the dictionary. Grades are written in batches (when the list is
// replaced, at a round's end and at the close), with the same safe replace a dictionary save
// uses, so a kill loses at most the grades since the last batch and never the file.
class ReviewLog {
public:
    // Settles the review file at start. A regular file that is damaged, foreign or too large is
    // set aside under a free ".bad-N" name and the learner told which file went where and why;
    // a file of a later version is left alone, as is anything that is not a regular file: this
    // run then records nothing, and says so once, at the first grade.
    void Open(const std::string &path, Desktop &desktop);

    const std::string &Path() const { return m_path; }
    bool CanRecord() const { return m_recordable; }

    // Records ○ (right) or × for the pair `key` (UTF-8) of the dictionary `dictionary` (its path)
    // on today's date. Where grades cannot be recorded, the first attempt of the run says why.
    void Record(std::string_view dictionary, std::string_view key, bool right, Desktop &desktop);

    bool HasPending() const { return m_pending; }
    // Writes the grades not yet written. A failure is reported on the desktop the first time
    // (and always when `always`), and the grades stay pending for the next batch.
    void Flush(Desktop &desktop, bool always = false);

    // The pair's record, if it was ever graded.
    std::optional<review::PairState> Find(std::string_view dictionary, std::string_view key) const;
    // The keys of the dictionary's pairs graded × on the day.
    std::vector<std::string> MissedOn(std::string_view dictionary, int day) const;

    const review::ReviewData &Data() const { return m_data; }

private:
    std::string m_path;
    review::ReviewData m_data;
    bool m_recordable = false;
    bool m_pending = false;
    bool m_unrecordedSaid = false;
    bool m_writeFailureSaid = false;
    std::string m_whyUnrecorded; // the text said at the first grade that cannot be recorded
};

// The score of the round being drilled: ○ and × since the sequence last started or wrapped.
struct RoundScore {
    int right = 0;
    int wrong = 0;
    int Asked() const { return right + wrong; }
};
