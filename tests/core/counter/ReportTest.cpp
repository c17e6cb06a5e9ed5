/*
 * Checks the list that shows the steps of each day, both its text and how it changes. Opening the
 * report first writes the pending steps and fills the count file up to today, then puts four
 * heading lines and one line per day record into the list and selects the last. Month totals stand
 * on the last day of a month and on today. While the report is shown, each further step is written
 * at once and the list is refreshed, by single lines where that is enough and otherwise by a full
 * rebuild. Clock, count file and dictionary have to be in place before the view starts.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "CountTestSupport.h"
#include "counter/Calendar.h"
#include "counter/CountReport.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "support/ViewFixture.h"

namespace {
class Report : public ViewFixture {
protected:
    std::string CountPath() const { return dir.File("Pocopoco.cnt"); }
    // Starts on the given day with the count file holding these bytes, and shows the report.
    DrillView &ShowReport(int y, int m, int d, const std::string &countBytes) {
        // Today is fixed before Start and the command, since the report fills the file up to the
        // clock's day.
        clock.Set(y, m, d);
        WriteBytes(CountPath(), countBytes);
        Start();
        RunCommand(Command::showEnterCount);
        return *view;
    }
    // The same on a one-line dictionary whose sequence is already built (Up builds it and counts
    // no step), so that Enter steps over the report.
    DrillView &ShowReportWhileDrilling(int y, int m, int d, const std::string &countBytes) {
        PrepareDictionary(CrLfLines({"one " + SJ("一")}));
        clock.Set(y, m, d);
        WriteBytes(CountPath(), countBytes);
        Start();
        RunCommand(Command::up);
        RunCommand(Command::showEnterCount);
        return *view;
    }
    // Steps while the report is shown: each one writes its step and refreshes the report.
    void Step(int steps) {
        for (int i = 0; i < steps; ++i)
            RunCommand(Command::enter);
    }
    // Four lines, so the first day record is at index 4 and the last of n records at index n + 3.
    // The selection checks below rest on this.
    std::vector<std::string> Heading(long long total) const {
        return {"   ", SJ(" Enter, ↓ を押した累積回数") + FormatCountField(total),
                SJ(" この累積回数を記録しているファイルは ") + CountPath(), "   "};
    }
    // The numbers come as text already padded to five places, "   12" for 12, so that the expected
    // line shows the exact columns. Without a total the line ends after the count.
    static std::string Line(const char *utf8Date, const char *count, const char *total = nullptr) {
        std::string line = "          " + SJ(utf8Date) + " " + count;
        if (total)
            line += SJ("     月間集計 ") + total;
        return line;
    }
    std::vector<std::string> Lines() const { return view->List().Items(); }
    static std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

// Counts the list's notifications.
class ChangeCounter : public ControlObserver {
public:
    // The enumerator's value is the index, so the array must stay longer than the highest
    // ControlChange value.
    void OnControlChanged(FormControl &, ControlChange change, int) override {
        ++counts[static_cast<int>(change)];
    }
    int Of(ControlChange change) const { return counts[static_cast<int>(change)]; }
    int counts[16] = {};
};
} // namespace

TEST(CountReportText, FormatCountField) {
    // The field is nine characters wide in every case. 9,999,999 just fits with its commas;
    // 10,000,000 would take ten, so from there on they are dropped. Past 999,999,999 a text of the
    // same width stands in for the number. The last case does not fit in 32 bits and needs the
    // long long.
    const struct {
        long long n;
        const char *text;
    } cases[] = {
        {0, "        0"},
        {999, "      999"},
        {1000, "    1,000"},
        {12345, "   12,345"},
        {999999, "  999,999"},
        {1000000, "1,000,000"},
        {1234567, "1,234,567"},
        {9999999, "9,999,999"},
        {10000000, " 10000000"},
        {12345678, " 12345678"},
        {999999999, "999999999"},
        {1000000000, "?? over ?"},
        {5000000000LL, "?? over ?"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatCountField(c.n), c.text) << c.n;
}

TEST(CountReportText, RecordLineBytes) {
    // Day 2 is 1 January 1900, the first with a date text here; day 1 gives a question mark padded
    // to the same width.
    const struct {
        int dayNumber;
        unsigned count;
        const char *utf8;
    } cases[] = {
        {36982, 7, "          2001年 4月 1日 日     7"},
        {2, 65535, "          1900年 1月 1日 月 65535"},
        {62093, 0, "          2069年12月31日 火     0"},
        {62094, 1, "          2070年 1月 1日 土     1"}, // beyond the weekday table: Saturday
        {1, 3, "                          ?     3"},
    };
    for (const auto &c : cases) {
        const std::string line = CountRecordLine(c.dayNumber, c.count);
        EXPECT_EQ(line, SJ(c.utf8)) << c.dayNumber;
        // 10 spaces, 17 bytes of date, a space and 5 of count. The 17 are Shift-JIS bytes, where
        // each of the four Japanese characters takes two.
        EXPECT_EQ(line.size(), 33u) << c.dayNumber;
    }
    // Five places are a minimum: 12 is padded, while 1234567 widens the text instead of being cut.
    EXPECT_EQ(MonthTotalText(1234567), SJ("     月間集計 1234567"));
    EXPECT_EQ(MonthTotalText(12), SJ("     月間集計    12"));
}

TEST(CountReportText, RecordLineIsTheCutDateTextForEveryDay) {
    // The range takes in the days before the first date text and those beyond the weekday table,
    // which ends at 62093.
    for (int n = 0; n <= 65537; ++n) {
        // 7919 is odd, so 65536 days in a row run through every count from 0 to 65535 once; day 9
        // gets 71271 - 65536 = 5735. The largest product is about 519 million and fits in an int.
        const unsigned count = static_cast<unsigned>(n * 7919) % 65536;
        const std::string date = FormatDate(DayNumberToDate(n), 10).substr(0, 17);
        ASSERT_EQ(CountRecordLine(n, count), Format("          %17s %5u", date.c_str(), count)) << n;
    }
}

TEST_F(Report, OneDay) {
    view.reset();
    DrillView &v = ShowReport(2024, 1, 5, CountBytes(20240105, {12}));
    EXPECT_EQ(Lines(), Concat(Heading(12), {Line("2024年 1月 5日 金", "   12", "   12")}));
    EXPECT_EQ(v.GetDictionary().Content(), ListContent::countReport);
    EXPECT_EQ(v.List().Selected(), 4);
    EXPECT_EQ(v.Controls().TextOf(Control::statusLabel), "");
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(Report, OpeningWritesPendingStepsAndTodaysRecordFirst) {
    PrepareDictionary(CrLfLines({"one " + SJ("一")}));
    clock.Set(2024, 1, 3);
    WriteBytes(CountPath(), CountBytes(20240103, {1}));
    Start();
    for (int i = 0; i < 4; ++i)
        RunCommand(Command::enter);
    OpenLineEdit();
    // The steps are still only in memory here, so the write seen below comes from the command.
    ASSERT_EQ(ReadBytes(CountPath()), CountBytes(20240103, {1}));
    clock.Set(2024, 1, 5);
    RunCommand(Command::showEnterCount);
    // The skipped 4 January gets a zero record, and the four steps go to the 5th, although they
    // were made while the clock stood at the 3rd: steps count for the day on which they are
    // written.
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240103, {1, 0, 4}));
    EXPECT_EQ(Lines(),
              Concat(Heading(5), {Line("2024年 1月 3日 水", "    1"), Line("2024年 1月 4日 木", "    0"),
                                  Line("2024年 1月 5日 金", "    4", "    5")}));
    EXPECT_EQ(view->List().Selected(), 6);
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(view->Counter().PendingSteps(), 0);
}

TEST_F(Report, FileStartingOnTheFirstOfAMonth) {
    // 1 December to 5 January: December's total on its last day, January's on today.
    std::string bytes = CountBytes(20231201, {});
    // Day k gets k + 1 steps, low byte first; no value passes 36, so the high byte is zero.
    // December takes 31 of the records and January 5.
    for (int k = 0; k < 36; ++k)
        bytes += std::string{static_cast<char>(k + 1), 0};
    ShowReport(2024, 1, 5, bytes);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines[3], "   ");
    EXPECT_EQ(lines[4], Line("2023年12月 1日 金", "    1"));
    EXPECT_EQ(lines[33], Line("2023年12月30日 土", "   30"));
    // 1 + 2 + ... + 31 = 496; January's 32 to 36 add up to 170, and both together give the 666 of
    // the heading.
    EXPECT_EQ(lines[34], Line("2023年12月31日 日", "   31", "  496"));
    EXPECT_EQ(lines[35], Line("2024年 1月 1日 月", "   32"));
    EXPECT_EQ(lines[39], Line("2024年 1月 5日 金", "   36", "  170"));
    int totals = 0;
    for (const auto &l : lines)
        totals += l.find(SJ("月間集計")) != std::string::npos;
    EXPECT_EQ(totals, 2);
    EXPECT_EQ(lines[1], SJ(" Enter, ↓ を押した累積回数      666"));
}

TEST_F(Report, TodayIsTheFirstOfAMonth) {
    // On the first of a month two totals stand next to each other: 3 + 4 = 7 closes December,
    // counting just the days the file has, and today's 5 is all of January so far.
    ShowReport(2024, 1, 1, CountBytes(20231230, {3, 4, 5}));
    EXPECT_EQ(Lines(), Concat(Heading(12), {Line("2023年12月30日 土", "    3"),
                                            Line("2023年12月31日 日", "    4", "    7"),
                                            Line("2024年 1月 1日 月", "    5", "    5")}));
    EXPECT_EQ(view->List().Selected(), 6);
}

TEST_F(Report, DayOf65535FillsTheCountField) {
    // 65535 is the most a two-byte record can hold and leaves no padding in the count column. The
    // sum of two such days must not wrap at 16 bits.
    ShowReport(2024, 1, 5, CountBytes(20240104, {65535, 65535}));
    EXPECT_EQ(Lines(), Concat(Heading(131070), {Line("2024年 1月 4日 木", "65535"),
                                                Line("2024年 1月 5日 金", "65535", "131070")}));
    EXPECT_EQ(Lines()[1], SJ(" Enter, ↓ を押した累積回数  131,070"));
}

TEST_F(Report, BuiltAsOneBatchOfListChanges) {
    WriteBytes(CountPath(), CountBytes(20231101, {}));
    Start();
    ChangeCounter changes;
    // Attached after Start, so that the changes made while starting are not counted, and taken off
    // again before the counter goes out of scope.
    view->Controls().SetObserver(&changes);
    RunCommand(Command::showEnterCount);
    view->Controls().SetObserver(nullptr);
    // The file has only its header, and the report fills in 30 days of November, 31 of December
    // and 5 of January. These 66 lines must arrive as one reset, not as 66 insertions.
    EXPECT_EQ(view->List().GetCount(), 4 + 66);
    EXPECT_EQ(changes.Of(ControlChange::listReset), 1);
    EXPECT_EQ(changes.Of(ControlChange::listInsert), 0);
    EXPECT_EQ(changes.Of(ControlChange::listChange), 0);
    EXPECT_EQ(changes.Of(ControlChange::selection), 1);
    EXPECT_EQ(view->List().Selected(), 69);
}

TEST_F(Report, DateGoneBackShowsTheMessageAndTheFileAsItIs) {
    // The file begins five days after the clock's today, so there is no record to add. The report
    // still opens, with the heading alone and its last line selected.
    ShowReport(2024, 1, 5, CountBytes(20240110, {}));
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{SJ("コンピュータの日付を確認してください")});
    EXPECT_EQ(Lines(), Heading(0));
    EXPECT_EQ(view->List().Selected(), 3);
    EXPECT_EQ(view->GetDictionary().Content(), ListContent::countReport);
}

TEST_F(Report, MissingFileKeepsTheListAndIsReported) {
    const std::string dict = PrepareDictionary("a b\r\nc d\r\n");
    Start();
    std::filesystem::remove(CountPath());
    RunCommand(Command::showEnterCount);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{CountPath() + SJ(" が見つかりませんでした。")});
    // The content is already marked as a report although the list still holds the dictionary. A
    // later refresh has to cope with this state, see RefreshOverAListThatIsNoReportRebuildsIt.
    EXPECT_EQ(view->GetDictionary().Content(), ListContent::countReport);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"a b", "c d"}));
}

TEST_F(Report, StepOnTheSameDayUpdatesTheLastLine) {
    // Seven records from 30 December make 5 January the last, with 7 steps. Ten more give 17,
    // January's total 3 + 4 + 5 + 6 + 17 = 35 and the overall 38; December's 1 + 2 = 3 is not
    // touched.
    ShowReportWhileDrilling(2024, 1, 5, CountBytes(20231230, {1, 2, 3, 4, 5, 6, 7}));
    Step(10);
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20231230, {1, 2, 3, 4, 5, 6, 17}));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[1], SJ(" Enter, ↓ を押した累積回数       38"));
    EXPECT_EQ(lines[5], Line("2023年12月31日 日", "    2", "    3"));
    EXPECT_EQ(lines[10], Line("2024年 1月 5日 金", "   17", "   35"));
    EXPECT_EQ(view->List().Selected(), 10);
    // The same as a report built afresh.
    RunCommand(Command::showEnterCount);
    EXPECT_EQ(Lines(), lines);
}

TEST_F(Report, FirstStepOnTheFirstOfAMonth) {
    ShowReportWhileDrilling(2023, 12, 31, CountBytes(20231230, {3, 4}));
    EXPECT_EQ(Lines()[5], Line("2023年12月31日 日", "    4", "    7"));
    clock.Set(2024, 1, 1, 0, 5);
    // The first step after midnight adds the new day's record and line; the five that follow only
    // raise that record.
    Step(1);
    EXPECT_EQ(Lines()[6], Line("2024年 1月 1日 月", "    1", "    1"));
    Step(5);
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20231230, {3, 4, 6}));
    // Yesterday's line is re-made without its month total; today's carries the new month's.
    EXPECT_EQ(Lines(),
              Concat(Heading(13), {Line("2023年12月30日 土", "    3"), Line("2023年12月31日 日", "    4"),
                                   Line("2024年 1月 1日 月", "    6", "    6")}));
    EXPECT_EQ(view->List().Selected(), 6);
}

TEST_F(Report, RefreshAfterSeveralNewDaysRebuildsTheWholeReport) {
    // Two and four days on from 27 January leave one and three days without a record in between,
    // all within the same month.
    for (int days : {2, 4}) {
        SCOPED_TRACE(days);
        // Each case has its own directory, so the view is built by hand from the files in it
        // instead of through Start. It is released at the end of the round, before the directory
        // goes.
        TempDir caseDir;
        desktop.ClearBoxes();
        clock.Set(2024, 1, 27);
        WriteBytes(caseDir.File("Pocopoco.cnt"), CountBytes(20240126, {5}));
        // The dictionary of the start directory, so that Enter steps.
        WriteBytes(caseDir.File("dict.txt"), CrLfLines({"one " + SJ("一")}));
        settings::Create(caseDir.File("Pocopoco.dat"));
        settings::WriteField(caseDir.File("Pocopoco.dat"), settings::dictionaryPath,
                             settings::PathFieldBytes(caseDir.File("dict.txt")));
        view = std::make_unique<DrillView>(desktop);
        view->OnStart();
        RunCommand(Command::up);
        RunCommand(Command::showEnterCount);
        clock.Set(2024, 1, 27 + days);
        Step(1);
        const auto refreshed = Lines();
        RunCommand(Command::showEnterCount);
        EXPECT_EQ(refreshed, Lines());
        // Four heading lines, the 26th and 27th, and one line for each day passed: 8 and 10.
        EXPECT_EQ(refreshed.size(), 4u + 2 + days);
        EXPECT_TRUE(desktop.boxes.empty());
        view.reset();
    }
}

TEST_F(Report, RefreshOverAListThatIsNoReportRebuildsIt) {
    PrepareDictionary(CrLfLines({"a", "b", "c", "d", "e", "f"}));
    clock.Set(2024, 1, 4);
    WriteBytes(CountPath(), CountBytes(20240103, {1}));
    Start();
    RunCommand(Command::up);
    // A report whose batch failed: the list keeps the dictionary's lines.
    std::filesystem::remove(CountPath());
    RunCommand(Command::showEnterCount);
    ASSERT_EQ(desktop.Texts(), std::vector<std::string>{CountPath() + SJ(" が見つかりませんでした。")});
    ASSERT_EQ(view->GetDictionary().Content(), ListContent::countReport);
    // Six lines are just what a report of 3 and 4 January would have, 4 + 2. The length of the
    // list alone therefore cannot show that it is no report.
    ASSERT_EQ(view->List().GetCount(), 6);
    desktop.ClearBoxes();
    WriteBytes(CountPath(), CountBytes(20240103, {1}));
    clock.Set(2024, 1, 5);
    // The refresh must not patch single lines here, or dictionary lines would remain between those
    // of the report.
    Step(2);
    EXPECT_EQ(Lines(),
              Concat(Heading(3), {Line("2024年 1月 3日 水", "    1"), Line("2024年 1月 4日 木", "    0"),
                                  Line("2024年 1月 5日 金", "    2", "    3")}));
    EXPECT_EQ(view->List().Selected(), 6);
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(Report, RefreshChangesSingleLinesOnly) {
    // The front end follows the list through these notifications: every line replaced counts as
    // one change at its index, an added day as one insertion.
    const struct {
        const char *name;
        int nextDay;
        int changes;
        int insertions;
    } cases[] = {
        {"same day", 5, 4, 0},
        {"next day", 6, 3, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Files and clock are set anew in each round, so the second case does not see the step
        // written by the first.
        ShowReportWhileDrilling(2024, 1, 5, CountBytes(20240103, {1, 2, 3}));
        clock.Set(2024, 1, c.nextDay);
        ChangeCounter changes;
        view->Controls().SetObserver(&changes);
        // One step is one refresh, so the counts below belong to a single pass.
        Step(1);
        view->Controls().SetObserver(nullptr);
        EXPECT_EQ(changes.Of(ControlChange::listReset), 0);
        EXPECT_EQ(changes.Of(ControlChange::listChange), c.changes);
        EXPECT_EQ(changes.Of(ControlChange::listInsert), c.insertions);
        EXPECT_EQ(view->List().GetCount(), 4 + 3 + c.insertions);
        EXPECT_EQ(view->List().Selected(), view->List().GetCount() - 1);
        view.reset();
    }
}
