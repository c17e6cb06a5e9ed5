#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/DayNumber.h"
#include "review/ReviewFile.h"
#include "settings/Settings.h"
#include "support/ViewFixture.h"

namespace {
// Words "w1 語1" ... as dictionary lines, and their keys (UTF-8).
std::vector<std::string> Words(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back("w" + std::to_string(i) + " " + SJ("語") + std::to_string(i));
    return lines;
}
std::string Key(int i) { return "w" + std::to_string(i) + " 語" + std::to_string(i); }

class TodaysReview : public ViewFixture {
protected:
    // Starts on the words with a review file holding `graded` for the dictionary; `random`
    // chooses the random order.
    void StartOn(const std::vector<std::string> &lines,
                 const std::vector<std::pair<std::string, review::PairState>> &graded = {},
                 bool random = false) {
        path = PrepareDictionary(CrLfLines(lines));
        settings::WriteField(dir.File("Pocopoco.dat"), settings::randomOrder, std::string(1, random ? 1 : 0));
        if (!graded.empty()) {
            review::ReviewData data;
            const int d = data.DictionaryIndex(path);
            for (const auto &[key, state] : graded)
                data.AddPair(d, key, state);
            WriteBytes(dir.File("Pocopoco.rev"), review::Write(data));
        }
        Start();
    }
    void SetDay(int dayNumber, int hour = 12, int minute = 0) {
        const int date = DayNumberToDate(dayNumber);
        clock.Set(date / 10000, date / 100 % 100, date % 100, hour, minute);
    }
    static int Today() { return TodayDayNumber(); }
    std::string Box() const { return view->DrillBox().Text(); }
    std::string Score() const { return view->Controls().TextOf(Control::scoreLabel); }
    // The foreign words the sequence asks, in its order ("w3" ...).
    std::vector<std::string> Asked() const {
        std::vector<std::string> words;
        for (int i = 0; i < view->Practice().Count(); i += 2) {
            const std::string item(view->Practice().Item(i));
            words.push_back(item.substr(2, item.find(' ', 2) - 2));
        }
        return words;
    }
    // Answers the question shown: Enter shows the answer, then Enter grades ○ or Backspace ×.
    void Answer(bool right) {
        RunCommand(Command::enter);
        ASSERT_TRUE(view->Practice().IsAnswer(view->Practice().Position()));
        if (right)
            RunCommand(Command::enter);
        else
            Run([&] { EXPECT_TRUE(view->OnGradeWrong()); });
    }
    review::PairState Pair(int i) const {
        return view->Review().Find(path, Key(i)).value_or(review::PairState{});
    }
    static review::PairState Due(int box, int day) {
        review::PairState s;
        s.box = box;
        s.due = day;
        s.right = 2; // graded before its last day
        s.last = day - review::IntervalDays(box);
        s.lastRight = 1;
        return s;
    }

    std::string path;
};
} // namespace

TEST_F(TodaysReview, AKnownPairReturnsAfterOneTwoFourEightSixteenAndThirtyTwoDays) {
    StartOn(Words(1));
    RunCommand(Command::todaysReview);
    EXPECT_EQ(Box(), "w1 ");
    EXPECT_EQ(Score(), SJ("今日の復習 0問・新しい問題 1問"));
    for (const int interval : {1, 2, 4, 8, 16, 32, 32}) {
        const int graded = Today();
        Answer(true);
        EXPECT_EQ(Pair(1).due, graded + interval);
        // The day before it falls due today's review has nothing, and says when it has.
        SetDay(graded + interval - 1);
        desktop.ClearBoxes();
        RunCommand(Command::todaysReview);
        if (interval > 1) {
            const int next = DayNumberToDate(graded + interval);
            EXPECT_EQ(desktop.LastText(), SJ("今日の復習は終わりました（次は ") +
                                              std::to_string(next / 100 % 100) + SJ("月") +
                                              std::to_string(next % 100) + SJ("日 に 1問）"));
            EXPECT_FALSE(view->IsReviewing());
        }
        SetDay(graded + interval);
        desktop.ClearBoxes();
        RunCommand(Command::todaysReview);
        ASSERT_TRUE(desktop.boxes.empty());
        EXPECT_EQ(Asked(), std::vector<std::string>{"w1"});
        EXPECT_EQ(Score(), SJ("今日の復習 1問・新しい問題 0問"));
    }
    EXPECT_EQ(Pair(1).box, review::kTopBox);
    EXPECT_EQ(Pair(1).right, 7u);
}

TEST_F(TodaysReview, AMissComesBackAtTheEndOfTodayAndAgainTomorrow) {
    StartOn(Words(3));
    RunCommand(Command::todaysReview);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"w1", "w2", "w3"}));
    Answer(true);
    Answer(false); // w2: once more at the end
    Answer(true);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"w1", "w2", "w3", "w2"}));
    EXPECT_EQ(Box(), "w2 ");
    Answer(false); // missed again: once more again
    EXPECT_EQ(Asked(), (std::vector<std::string>{"w1", "w2", "w3", "w2", "w2"}));
    Answer(true); // the sequence wraps: today's review is over
    EXPECT_EQ(Score(), SJ("今日の復習は終わりました 5問 ○3 ×2（次は 1月6日 に 3問）"));
    // A ○ on the same day leaves the miss due tomorrow, in box 1.
    EXPECT_EQ(Pair(2).box, 1);
    EXPECT_EQ(Pair(2).due, Today() + 1);
    EXPECT_EQ(Pair(2).wrong, 2u);
    // A mark rebuilds the sequence: the review keeps its pairs and its order.
    const int position = view->Practice().Position();
    RunCommand(Command::toggleAsterisk);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"w1", "w2", "w3", "w2", "w2"}));
    EXPECT_EQ(view->Practice().Position(), position);
    // Tomorrow all three are due; an option click returns to the whole dictionary.
    SetDay(Today() + 1);
    RunCommand(Command::todaysReview);
    EXPECT_EQ(Score(), SJ("今日の復習 3問・新しい問題 0問"));
    Run([&] { view->OnOptionClicked(); });
    EXPECT_FALSE(view->IsReviewing());
}

TEST_F(TodaysReview, NewPairsADayAcrossMidnightInsideARun) {
    StartOn(Words(5));
    desktop.newPerDayAnswers.push_back(2);
    RunCommand(Command::newPerDay);
    EXPECT_EQ(desktop.newPerDayInitial, std::vector<int>{20});
    EXPECT_EQ(view->NewPerDay(), 2);
    const auto stored = settings::ReadAll(dir.File("Pocopoco.dat"));
    EXPECT_EQ(stored[settings::newPerDay.offset], 3);
    EXPECT_EQ(stored[settings::newPerDay.offset + 1], 0);
    EXPECT_EQ(Score(), SJ("今日の復習 0問・新しい問題 2問"));

    const int first = Today();
    SetDay(first, 23, 50);
    RunCommand(Command::todaysReview);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"w1", "w2"}));
    Answer(true);
    Answer(true);
    desktop.ClearBoxes();
    RunCommand(Command::todaysReview);
    EXPECT_EQ(desktop.LastText(), SJ("今日の復習は終わりました（次は 1月6日 に 2問）"));
    // New pairs drilled outside today's review count too.
    RunCommand(Command::enter);
    RunCommand(Command::enter);
    RunCommand(Command::enter);
    RunCommand(Command::enter); // w2's question: w1 graded again early, which changes nothing
    EXPECT_EQ(Pair(1).box, 1);

    SetDay(first + 1, 0, 10);
    RunCommand(Command::todaysReview);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"w1", "w2", "w3", "w4"}));
    EXPECT_EQ(Score(), SJ("今日の復習 2問・新しい問題 2問"));

    // The number survives a restart; Cancel changes nothing.
    view.reset();
    desktop.newPerDayAnswers.push_back(std::nullopt);
    Start();
    RunCommand(Command::newPerDay);
    EXPECT_EQ(desktop.newPerDayInitial.back(), 2);
    EXPECT_EQ(view->NewPerDay(), 2);
}

TEST_F(TodaysReview, TheOrderOptionShufflesWhatIsDueAndWhatIsNewApart) {
    const int today = DateToDayNumber(20240105);
    std::vector<std::pair<std::string, review::PairState>> graded;
    for (int i = 1; i <= 10; ++i)
        graded.push_back({Key(2 * i), Due(2, today - i % 3)}); // the even words are due
    StartOn(Words(40), graded, true);
    RunCommand(Command::todaysReview);
    const std::vector<std::string> asked = Asked();
    ASSERT_EQ(asked.size(), 30u);
    std::vector<std::string> due(asked.begin(), asked.begin() + 10), fresh(asked.begin() + 10, asked.end());
    std::vector<std::string> wantDue, wantFresh;
    for (int i = 1; i <= 10; ++i)
        wantDue.push_back("w" + std::to_string(2 * i));
    // The new pairs are still the first ones of the dictionary never asked.
    for (int i = 1; wantFresh.size() < 20; ++i) {
        if (i % 2 == 1 || i > 20)
            wantFresh.push_back("w" + std::to_string(i));
    }
    EXPECT_NE(due, wantDue);
    EXPECT_NE(fresh, wantFresh);
    std::sort(due.begin(), due.end());
    std::sort(wantDue.begin(), wantDue.end());
    std::sort(fresh.begin(), fresh.end());
    std::sort(wantFresh.begin(), wantFresh.end());
    EXPECT_EQ(due, wantDue);
    EXPECT_EQ(fresh, wantFresh);
}

TEST_F(TodaysReview, RemovedAndEditedLinesNoLongerMatchAndNothingIsLost) {
    const int today = DateToDayNumber(20240105);
    // w1 was removed from the dictionary, w2 edited to "w2 弐"; w3 is due as it stands.
    std::vector<std::string> lines = {"w2 " + SJ("弐"), "w3 " + SJ("語3")};
    StartOn(lines, {{Key(1), Due(1, today)}, {Key(2), Due(1, today)}, {Key(3), Due(2, today - 1)}});
    EXPECT_EQ(Score(), SJ("今日の復習 1問・新しい問題 1問"));
    RunCommand(Command::todaysReview);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"w3", "w2"}));
    Answer(true);
    RunCommand(Command::showCurrentDictionaryKey); // writes the grades
    EXPECT_FALSE(view->IsReviewing());
    const std::string file = ReadBytes(dir.File("Pocopoco.rev"));
    for (const std::string &key : {Key(1), Key(2), Key(3)})
        EXPECT_NE(file.find("\t" + key + "\n"), std::string::npos) << key;
    // The line comes back: it is due again.
    view.reset();
    lines.push_back("w1 " + SJ("語1"));
    StartOn(lines);
    EXPECT_EQ(Score(), SJ("今日の復習 1問・新しい問題 1問"));
    RunCommand(Command::todaysReview);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"w1", "w2"}));
}

TEST_F(TodaysReview, TheDueCountAtStartAndAfterChoosingADictionary) {
    const int today = DateToDayNumber(20240105);
    // A week away: every overdue pair counts once.
    StartOn(Words(30), {{Key(1), Due(3, today - 7)},
                        {Key(2), Due(1, today - 3)},
                        {Key(3), Due(2, today)},
                        {Key(4), Due(4, today + 2)}});
    EXPECT_EQ(Score(), SJ("今日の復習 3問・新しい問題 20問"));
    // The first step starts the round; the label then keeps the score.
    RunCommand(Command::enter);
    EXPECT_EQ(Score(), "");

    const std::string other = dir.File("other.txt");
    WriteBytes(other, CrLfLines(Words(2)));
    desktop.fileDialogAnswers.push_back(other);
    RunCommand(Command::chooseDictionary);
    EXPECT_EQ(Score(), SJ("今日の復習 0問・新しい問題 2問"));

    // Nothing is said while grading is off.
    RunCommand(Command::selfGrading);
    view.reset();
    Start();
    EXPECT_EQ(Score(), "");
}

TEST_F(TodaysReview, TheCalendarCountsAnswersByDayAndPairsByBox) {
    const int today = DateToDayNumber(20240105);
    path = PrepareDictionary(CrLfLines(Words(3)));
    review::ReviewData data;
    const int d = data.DictionaryIndex(path);
    data.AddPair(d, Key(1), Due(1, today));
    data.AddPair(d, Key(2), Due(2, today));
    data.AddPair(d, Key(3), Due(3, today));
    data.AddPair(data.DictionaryIndex(dir.File("other.txt")), Key(1), Due(5, today));
    // Three days in a row with answers (one with only ×), a gap, then today.
    data.AddToDay(today - 5, 4, 1);
    data.AddToDay(today - 4, 0, 2);
    data.AddToDay(today - 3, 7, 0);
    data.AddToDay(today, 2, 1);
    WriteBytes(dir.File("Pocopoco.rev"), review::Write(data));
    Start();
    RunCommand(Command::enter);
    Answer(true); // w1, due today: to box 2, and the day counts it

    desktop.calendarLeftOnAnswers = true;
    RunCommand(Command::showPracticeCalendar);
    ASSERT_EQ(desktop.calendars.size(), 1u);
    const PracticePictures &p = desktop.calendars[0];
    EXPECT_FALSE(p.showAnswers);
    EXPECT_EQ(p.right.On(today), 3u);
    EXPECT_EQ(p.wrong.On(today), 1u);
    EXPECT_EQ(p.wrong.On(today - 4), 2u);
    EXPECT_EQ(p.right.On(today - 2), 0u);
    EXPECT_EQ(p.steps.On(today), 3u);
    EXPECT_EQ(p.answerSummary.todayCount, 3u);
    EXPECT_EQ(p.answerSummary.currentStreak, 1);
    EXPECT_EQ(p.answerSummary.longestStreak, 3);
    EXPECT_EQ(p.stepSummary.todayCount, 3u);
    EXPECT_EQ(p.boxes, (std::array<int, 6>{0, 2, 1, 0, 0, 0}));
    // The view it was left on is the one it opens on next.
    EXPECT_EQ(settings::ReadAll(dir.File("Pocopoco.dat"))[settings::calendarView.offset], 1);
    desktop.calendarLeftOnAnswers.reset();
    RunCommand(Command::showPracticeCalendar);
    EXPECT_TRUE(desktop.calendars[1].showAnswers);
}

TEST_F(TodaysReview, AClockTurnedBackBringsNothingForwardAndLosesNoGrade) {
    StartOn(Words(2));
    desktop.newPerDayAnswers.push_back(1);
    RunCommand(Command::newPerDay);
    const int day = Today();
    RunCommand(Command::todaysReview);
    Answer(true); // w1: box 1, due tomorrow
    SetDay(day - 3);
    // The pair graded "in the future" is not due, and the day's new pair is a new day's.
    RunCommand(Command::todaysReview);
    EXPECT_EQ(Asked(), std::vector<std::string>{"w2"});
    Answer(false);
    EXPECT_EQ(Pair(1).right, 1u);
    EXPECT_EQ(Pair(2).due, day - 2); // × is due the day after the clock's today
    SetDay(day + 1);
    RunCommand(Command::todaysReview);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"w1", "w2"}));
}
