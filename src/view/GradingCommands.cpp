/*
 * Grades the answers the learner reveals, keeps the score of the round, and runs the two special
 * sequences, today's misses and today's review. A grade goes from GradableAnswer through
 * GradeShownAnswer into the review log and m_round; EndRound reports the round, clears it and
 * writes the grades. The special sequences set m_selection and then call Rebuild, because
 * BuildPracticeSet reads it to choose the pairs and calls PlanTodaysReview for a new review.
 * HiddenAnswer, at the end, tells which part of a list row stays covered.
 */
#include "view/DrillView.h"

#include <algorithm>

#include "drill/DrillText.h"
#include "platform/DayNumber.h"
#include "platform/Text.h"
#include "view/Texts.h"

// m_gradable alone is not enough: the sequence may have moved or been rebuilt since it was set, so
// it must still equal the position and still be an answer. An open edit or switched-off grading
// also gives -1.
int DrillView::GradableAnswer() const {
    if (m_editing || !m_selfGrading || m_gradable < 0 || m_gradable != m_practice.Position() ||
        !m_practice.IsAnswer(m_gradable))
        return -1;
    // Something else put into the box since (a mark's rebuild does not touch it) ends the answer.
    if (m_drillBox.Text() != drill::ShownText(m_practice.Item(m_gradable)))
        return -1;
    return m_gradable;
}

bool DrillView::GradeShownAnswer(bool right) {
    const int answer = GradableAnswer();
    if (answer < 0)
        return false;
    // Cleared before anything is recorded, so a second key press finds no answer to grade and the
    // pair is not counted twice.
    m_gradable = -1;
    m_review.Record(m_dictionary.Path(), ToUtf8(m_practice.PairKey(answer), m_practice.Encoding()), right,
                    m_desktop);
    // The conditional yields the counter itself, so exactly one of the two goes up.
    ++(right ? m_round.right : m_round.wrong);
    if (!right && m_selection == Selection::todaysReview)
        RepeatMissedPair(answer);
    ShowScore();
    return true;
}

// With grading off or nothing graded yet the text stays empty, which clears the label.
void DrillView::ShowScore() {
    std::string text;
    if (m_selfGrading && m_round.Asked() > 0)
        text = Format(Sjis(u8"今回 %d問 ○%d ×%d").c_str(), m_round.Asked(), m_round.right, m_round.wrong);
    m_form.SetText(Control::scoreLabel, text);
}

// Reports by the kind of sequence, then resets the round. A round without a single grade leaves
// the label as it is, but the grades are flushed all the same.
void DrillView::EndRound() {
    if (m_round.Asked() > 0 && m_selection == Selection::todaysReview) {
        // The review's pairs fall due again from tomorrow; the others of the dictionary as planned.
        review::ReviewPlan after =
            review::PlanReview(m_review.Data(), m_dictionary.Path(), m_reviewKeys, TodayDayNumber(), 0);
        after.JoinNext(m_reviewPlan);
        m_form.SetText(Control::scoreLabel, Format(Sjis(u8"今日の復習は終わりました %d問 ○%d ×%d").c_str(),
                                                   m_round.Asked(), m_round.right, m_round.wrong) +
                                                NextReviewText(after));
    } else if (m_round.Asked() > 0) {
        std::string text = Format(Sjis(u8"一巡しました %d問 ○%d ×%d").c_str(), m_round.Asked(), m_round.right,
                                  m_round.wrong);
        // This number comes from the log for the whole day, not from this round, so it can differ
        // from the × count beside it.
        const std::size_t missed = m_review.MissedOn(m_dictionary.Path(), TodayDayNumber()).size();
        if (missed > 0)
            text += Format(Sjis(u8" ― まちがえた %zu問は Ctrl+M で練習できます").c_str(), missed);
        m_form.SetText(Control::scoreLabel, text);
    }
    m_round = {};
    FlushGrades();
}

// The text depends on m_editing and m_selfGrading, so it has to be set again whenever one of them
// changes.
void DrillView::ShowHelpText() {
    if (m_editing) {
        // Said beside the box rather than in a message box, which would take the keys the
        // learner goes on typing.
        m_helpLabel.SetText(Sjis(u8"修正してください\n\n修正が終わったら Enter を押してください\n"
                                 u8"Esc: 修正の取り消し\n"));
        return;
    }
    std::string text = m_selfGrading ? Sjis(u8"Enter, ↓: 通常の練習 (答えのとき ○)\n"
                                            u8"↑: 逆方向に表示   BS, 1: × で次へ\n")
                                     : Sjis(u8"Enter, ↓: 通常の練習\n"
                                            u8"↑: 逆方向に表示\n");
    text += Sjis(u8"Ctrl+F: 文字列の検索\n"
                 u8"F2: リストの指定行の内容修正\n"
                 u8"F3: 検索の次候補(下), Shift+F3: 次候補(上)\n"
                 u8"F5: リスト指定行の * のオンオフ\n"
                 u8"F6: リスト指定行の + のオンオフ\n"
                 u8"ダブルクリックするとその行から練習開始\n");
    m_helpLabel.SetText(text);
}

void DrillView::FlushGrades() { m_review.Flush(m_desktop); }

// The grade comes before the step: stepping moves the position, and GradableAnswer would then no
// longer recognise the answer.
bool DrillView::OnGradeWrong() {
    if (!GradeShownAnswer(false))
        return false;
    StepForward();
    FollowUpForwardStep();
    return true;
}

// Records nothing itself; it only checks that an answer can be graded and hands over to OnEnter.
void DrillView::OnGradeRight() {
    if (GradableAnswer() >= 0)
        OnEnter();
}

// The log is asked before m_selection changes, so a day without misses leaves the current sequence
// alone. The count is checked again after Rebuild, because misses in the log need not have a pair
// in the sequence.
void DrillView::OnPracticeMisses() {
    EndLineEdit();
    if (!m_dictionary.Exists()) {
        ShowMessage(*this, texts::NoDictionaryYet());
        return;
    }
    const std::string &none = Sjis(u8"今日まちがえた問題はありません");
    if (m_review.MissedOn(m_dictionary.Path(), TodayDayNumber()).empty()) {
        ShowMessage(*this, none);
        return;
    }
    m_selection = Selection::todaysMisses;
    m_practice.RequestRestart();
    Rebuild();
    if (m_practice.Count() <= 0) {
        // Their lines were edited or removed since.
        PractiseWholeDictionary();
        ShowMessage(*this, none);
        return;
    }
    ShowItem(m_practice.Position());
    FollowInList();
    FocusPathBox();
    // Two items make one pair, so a sequence of 10 items is announced as 5 questions.
    m_form.SetText(Control::scoreLabel,
                   Format(Sjis(u8"今日まちがえた %d問を練習します").c_str(), m_practice.Count() / 2));
}

// Builds nothing; it only sets the state and asks for a restart, and a Rebuild has to follow.
// Dropping the plan here makes the next review plan anew instead of reusing old keys.
void DrillView::PractiseWholeDictionary() {
    m_selection = Selection::wholeDictionary;
    m_reviewPlanned = false;
    m_reviewKeys.clear();
    m_practice.RequestRestart();
}

// Entry k is the key of items 2k and 2k + 1. BuildPracticeSet and the plans rely on this
// numbering, so no pair may be skipped here, not even one with a repeated key.
std::vector<std::string> DrillView::PairKeys() const {
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(m_practice.Count() / 2));
    for (int i = 0; i + 1 < m_practice.Count(); i += 2)
        keys.push_back(ToUtf8(m_practice.PairKey(i), m_practice.Encoding()));
    return keys;
}

// The plan holds indexes into keys, so keys must be the list for the present sequence. What is
// kept for later is the keys themselves, since an index means nothing once the sequence has been
// rebuilt.
void DrillView::PlanTodaysReview(const std::vector<std::string> &keys) {
    m_reviewPlan =
        review::PlanReview(m_review.Data(), m_dictionary.Path(), keys, TodayDayNumber(), m_newPerDay);
    // The order option shuffles what is due and, apart from it, what is new: the new pairs are
    // still the first ones of the dictionary that were never asked.
    if (ReadOptions().randomOrder) {
        // Shuffles from the back: place i - 1 is swapped with a drawn place at or before it. With
        // three entries and a draw of 7, 7 % 3 is 1, so the last and the middle change places. A
        // part of none or one entry draws nothing.
        for (std::vector<int> *part : {&m_reviewPlan.due, &m_reviewPlan.fresh}) {
            for (std::size_t i = part->size(); i > 1; --i)
                std::swap((*part)[i - 1], (*part)[static_cast<std::size_t>(m_practice.DrawRandom()) % i]);
        }
    }
    m_reviewKeys.clear();
    // Due pairs go in before new ones, and that is the order in which they are asked.
    for (const std::vector<int> *part : {&m_reviewPlan.due, &m_reviewPlan.fresh}) {
        for (const int k : *part)
            m_reviewKeys.push_back(keys[static_cast<std::size_t>(k)]);
    }
    m_reviewPlanned = true;
}

// A nextDay of zero or less means that nothing is coming, and the text is empty. The date is a
// decimal number with the day in its last two digits and the month in the two before: one ending
// in 1216 gives month 12 and day 16.
std::string DrillView::NextReviewText(const review::ReviewPlan &plan) {
    if (plan.nextDay <= 0)
        return {};
    const int date = DayNumberToDate(plan.nextDay);
    return Format(Sjis(u8"（次は %d月%d日 に %d問）").c_str(), date / 100 % 100, date % 100, plan.nextCount);
}

namespace {
std::string DueText(const review::ReviewPlan &plan) {
    if (plan.due.empty() && plan.fresh.empty())
        return Sjis(u8"今日の復習は終わりました");
    return Format(Sjis(u8"今日の復習 %zu問・新しい問題 %zu問").c_str(), plan.due.size(), plan.fresh.size());
}
} // namespace

// Works out a new plan on each call and leaves m_reviewPlan alone. It covers just the pairs now in
// the sequence, so during a review or a practice of misses it does not speak for the whole
// dictionary.
review::ReviewPlan DrillView::DueToday() const {
    return review::PlanReview(m_review.Data(), m_dictionary.Path(), PairKeys(), TodayDayNumber(),
                              m_newPerDay);
}

void DrillView::ShowDueCount() {
    // Counted over the whole dictionary's sequence as last built (a restart pending does not
    // change its pairs).
    if (!m_selfGrading || m_dictionary.Content() != ListContent::dictionary ||
        m_selection != Selection::wholeDictionary)
        return;
    const review::ReviewPlan plan = DueToday();
    // The next date is added only when nothing is left for today.
    const bool nothing = plan.due.empty() && plan.fresh.empty();
    m_form.SetText(Control::scoreLabel, DueText(plan) + (nothing ? NextReviewText(plan) : std::string()));
}

// Puts a missed pair at the end of the review, unless a later place already holds the same key.
void DrillView::RepeatMissedPair(int answer) {
    // Rounds down to the pair's first item: answer 7 gives 6, answer 6 stays 6.
    const int first = answer - answer % 2;
    const std::string key = m_practice.PairKey(first);
    for (int i = first + 2; i + 1 < m_practice.Count(); i += 2) {
        if (m_practice.PairKey(i) == key)
            return;
    }
    // The key is added only when the sequence took the repeat, so that m_reviewKeys and the
    // sequence agree and a rebuild brings the same pairs back.
    if (m_practice.RepeatPair(first))
        m_reviewKeys.push_back(ToUtf8(key, m_practice.Encoding()));
}

void DrillView::OnTodaysReview() {
    EndLineEdit();
    if (!m_dictionary.Exists()) {
        ShowMessage(*this, texts::NoDictionaryYet());
        return;
    }
    // Drops the old plan first, so each start of the command plans again from the current log.
    // m_selection must be set after this call, which resets it, and before Rebuild, which depends
    // on it.
    PractiseWholeDictionary();
    m_selection = Selection::todaysReview;
    Rebuild();
    if (m_practice.Count() <= 0) {
        const review::ReviewPlan plan = m_reviewPlan;
        PractiseWholeDictionary();
        ShowMessage(*this, Sjis(u8"今日の復習は終わりました") + NextReviewText(plan));
        return;
    }
    ShowItem(m_practice.Position());
    FollowInList();
    FocusPathBox();
    m_form.SetText(Control::scoreLabel, DueText(m_reviewPlan));
}

// A cancelled dialog changes nothing. A review already planned keeps its pairs; the new number
// counts from the next plan on.
void DrillView::OnNewPerDay() {
    const std::optional<int> chosen = m_desktop.ChooseNewPerDay(m_newPerDay);
    if (!chosen)
        return;
    m_newPerDay = std::clamp(*chosen, 0, review::kMaxNewPerDay);
    // Stored one above the number, so that a file written before (a zero) reads as the default.
    const int stored = m_newPerDay + 1;
    // Two bytes, low one first: a choice of 0 is stored as 1 and written as 1, 0. The braces make
    // a string of exactly these two characters, zero bytes included.
    m_settings.Write(settings::newPerDay,
                     std::string{static_cast<char>(stored & 0xFF), static_cast<char>(stored >> 8)});
    ShowDueCount();
}

void DrillView::OnToggleHideAnswers() {
    m_hideAnswers = !m_hideAnswers;
    // Written inverted: a zero byte means on, which is also the value m_hideAnswers starts with.
    m_settings.Write(settings::hideAnswers, std::string(1, m_hideAnswers ? '\0' : '\1'));
}

void DrillView::OnToggleSelfGrading() {
    m_selfGrading = !m_selfGrading;
    // The score starts over at each switch, so ShowScore clears the label. m_gradable is left
    // alone; GradableAnswer refuses it while grading is off.
    m_round = {};
    ShowHelpText();
    ShowScore();
    m_settings.Write(settings::selfGrading, std::string(1, m_selfGrading ? '\0' : '\1'));
}

std::optional<drill::AnswerSpan> DrillView::HiddenAnswer(int row) const {
    if (!m_hideAnswers || m_dictionary.Content() != ListContent::dictionary || row == m_uncoveredLine ||
        row < 0 || row >= m_dictList.GetCount())
        return std::nullopt;
    const bool japaneseFirst = ReadOptions().japaneseFirst;
    // The spans of all rows are made together and reused until the list's generation or the
    // direction changes. m_spansMade covers the first call, when the initial generation and
    // direction could happen to match.
    if (!m_spansMade || m_spansGeneration != m_dictList.Generation() ||
        m_spansJapaneseFirst != japaneseFirst) {
        m_answerSpans = drill::AnswerSpans(m_dictList.Lines(), m_dictionary.Encoding(), japaneseFirst);
        m_spansGeneration = m_dictList.Generation();
        m_spansJapaneseFirst = japaneseFirst;
        m_spansMade = true;
    }
    // Relies on AnswerSpans giving one span for each list line; the row was checked against the
    // list's count above.
    const drill::AnswerSpan span = m_answerSpans[static_cast<std::size_t>(row)];
    if (span.Empty())
        return std::nullopt;
    return span;
}
