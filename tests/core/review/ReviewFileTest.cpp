/*
 * Checks the spaced repetition rules and the text file that keeps their results. Grading takes a
 * pair's state, an answer and today's day number and gives the next state; review data collects
 * such states by dictionary along with daily counts. Writing turns the data into lines of
 * tab-separated fields, and a reader fed in blocks rebuilds it and reports one fault at the end.
 * Days are counted as numbers in memory but written as dates like 20241216.
 */
#include "review/ReviewFile.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/DayNumber.h"
#include "review/ReviewData.h"

namespace {
int Day(int date) { return DateToDayNumber(date); }
int Date(int day) { return DayNumberToDate(day); }

// Finish has to be called after the last block: it handles a last line without LF, and for empty
// input it is the only call made. With blocks of 7 the 23 bytes of the heading arrive as 7, 7, 7
// and 2.
review::Fault Read(std::string_view bytes, review::ReviewData &data, std::size_t block = 7) {
    review::Reader reader(data);
    // Fed in small blocks, so that lines cut across blocks are read as the whole line.
    for (std::size_t i = 0; i < bytes.size(); i += block)
        reader.Feed(bytes.substr(i, block));
    return reader.Finish();
}
} // namespace

TEST(Leitner, RightClimbsTheBoxesAndWrongFallsToTheFirst) {
    // Each ○ on the due day: due after 1, 2, 4, 8, 16, 32 days, then 32 again at the top box.
    review::PairState s;
    int today = Day(20241215);
    // A pair in box n waits 2^(n-1) days: box 5 adds 16 to 20241230 and gives 20250115. The sixth
    // and seventh answers both land in box 6 and add 32.
    const int expected[] = {20241216, 20241218, 20241222, 20241230, 20250115, 20250216, 20250320};
    for (int k = 0; k < 7; ++k) {
        s = review::Graded(s, true, today);
        EXPECT_EQ(s.box, std::min(k + 1, review::kTopBox)) << k;
        EXPECT_EQ(Date(s.due), expected[k]) << k;
        // The next answer must fall on the due day, since an earlier one would not move the pair
        // up.
        today = s.due;
    }
    // A wrong answer drops the pair from the top straight to box 1, but the totals of right and
    // wrong answers go on counting.
    s = review::Graded(s, false, today);
    EXPECT_EQ(s.box, 1);
    EXPECT_EQ(s.due, today + 1);
    EXPECT_EQ(s.right, 7u);
    EXPECT_EQ(s.wrong, 1u);
}

TEST(Leitner, EarlyRightKeepsTheBoxAndLeapDaysAreCalendarDays) {
    review::PairState s = review::Graded({}, true, Day(20240228));
    EXPECT_EQ(Date(s.due), 20240229);
    // A second round on the same day does not skip a box.
    s = review::Graded(s, true, Day(20240228));
    // The pair is due on the 29th, so this answer on the 28th is early: box and due day stay, and
    // only the counts grow.
    EXPECT_EQ(s.box, 1);
    EXPECT_EQ(Date(s.due), 20240229);
    EXPECT_EQ(s.lastRight, 2u);
    // Two days late still moves up one box only, and a day's counts start over.
    s = review::Graded(s, true, Day(20240302));
    // The wait of box 2 is counted from the day of the answer, not from the missed due day:
    // 20240302 plus 2 days.
    EXPECT_EQ(s.box, 2);
    EXPECT_EQ(Date(s.due), 20240304);
    EXPECT_EQ(s.lastRight, 1u);
    EXPECT_EQ(Date(s.last), 20240302);
    // The clock turned back: the grade is kept and × is due the day after the clock's today.
    s = review::Graded(s, false, Day(20240101));
    EXPECT_EQ(s.right, 3u);
    EXPECT_EQ(s.wrong, 1u);
    EXPECT_EQ(Date(s.due), 20240102);
    EXPECT_EQ(Date(s.last), 20240101);
}

TEST(ReviewFile, WritesAndReadsBackEveryField) {
    review::ReviewData data;
    const int words = data.DictionaryIndex("/home/u/words.txt");
    // The backslash before the x is part of the name. Unless it is doubled in the file, it would
    // read back as the start of a hex escape.
    const int odd = data.DictionaryIndex(std::string("/home/u/\xFF\\x\tt.txt"));
    // The values stand in the order of the pair line: box, due day, right, wrong, last day, and
    // that day's right and wrong.
    data.AddPair(words, "abandon \xE8\xA6\x8B\xE6\x8D\xA8\xE3\x81\xA6\xE3\x82\x8B",
                 {2, Day(20241216), 3, 1, Day(20241214), 1, 0});
    data.AddPair(odd, std::string("a\tb\\c\x01", 6), {1, Day(20250101), 0, 2, Day(20241231), 0, 2});
    data.AddToDay(Day(20241214), 33, 7);
    // Added after a later day on purpose: the day lines come out by date, while dictionaries keep
    // the order they were added in.
    data.AddToDay(Day(20241213), 1, 0);
    const std::string bytes = review::Write(data);
    EXPECT_EQ(
        bytes,
        "Pocopoco review file\t1\n"
        "dictionary\t/home/u/words.txt\n"
        "pair\t2\t20241216\t3\t1\t20241214\t1\t0\tabandon \xE8\xA6\x8B\xE6\x8D\xA8\xE3\x81\xA6\xE3\x82\x8B\n"
        "dictionary\t/home/u/\\xFF\\\\x\\tt.txt\n"
        "pair\t1\t20250101\t0\t2\t20241231\t0\t2\ta\\tb\\\\c\\x01\n"
        "day\t20241213\t1\t0\n"
        "day\t20241214\t33\t7\n");
    review::ReviewData back;
    ASSERT_EQ(Read(bytes, back), review::Fault::none);
    // Writing the data again and getting the same bytes compares the fields at once; the checks
    // below then look at the unescaped texts.
    EXPECT_EQ(review::Write(back), bytes);
    ASSERT_EQ(back.PairCount(), 2u);
    EXPECT_EQ(back.Key(1), std::string("a\tb\\c\x01", 6));
    EXPECT_EQ(back.Dictionaries()[1], std::string("/home/u/\xFF\\x\tt.txt"));
}

TEST(ReviewFile, FaultsOfFilesItDidNotWrite) {
    const std::string head = "Pocopoco review file\t1\n";
    const std::string dict = "dictionary\t/d.txt\n";
    // The heading decides first: an unknown one or version 0 is foreign, and version 2 is newer
    // whatever follows. After a valid heading a single bad line makes the file damaged, such as
    // box 7, the date 20240230, an unknown escape, an empty key or a field too many or too few.
    const struct {
        std::string bytes;
        review::Fault fault;
    } cases[] = {
        {"", review::Fault::foreign},
        {"\x01\x02\x03\x04", review::Fault::foreign},
        {"Pocopoco review file\t0\n", review::Fault::foreign},
        {"Pocopoco review file\t2\nanything at all\n", review::Fault::newer},
        {head + "pair\t1\t20240101\t0\t0\t20240101\t0\t0\tk\n", review::Fault::damaged}, // no dictionary
        {head + dict + "pair\t7\t20240101\t0\t0\t20240101\t0\t0\tk\n", review::Fault::damaged},
        {head + dict + "pair\t1\t20240230\t0\t0\t20240101\t0\t0\tk\n", review::Fault::damaged},
        {head + dict + "pair\t1\t20240101\t0\t0\t20240101\t0\t0\n", review::Fault::damaged},
        {head + dict + "pair\t1\t20240101\t-1\t0\t20240101\t0\t0\tk\n", review::Fault::damaged},
        {head + dict + "pair\t1\t20240101\t0\t0\t20240101\t0\t0\tk\\q\n", review::Fault::damaged},
        {head + dict + "pair\t1\t20240101\t0\t0\t20240101\t0\t0\tk\tz\n", review::Fault::damaged},
        {head + dict + "pair\t1\t20240101\t0\t0\t20240101\t0\t0\t\n", review::Fault::damaged},
        {head + "day\t20240101\t1\n", review::Fault::damaged},
        {head + "\n", review::Fault::damaged},
        {head + std::string(review::kMaxLineBytes + 1, 'x'), review::Fault::damaged},
        {head + dict + "pair\t1\t20240101\t0\t0\t20240101\t0\t0\tk", review::Fault::none}, // no last LF
    };
    for (const auto &c : cases) {
        review::ReviewData data;
        EXPECT_EQ(Read(c.bytes, data), c.fault) << c.bytes;
    }
    // The heading counts as well, so with kMaxLines day lines the file is one line over the limit.
    // Larger blocks keep the number of Feed calls low.
    std::string many = head;
    for (std::size_t i = 0; i < review::kMaxLines; ++i)
        many += "day\t20240101\t1\t0\n";
    review::ReviewData data;
    EXPECT_EQ(Read(many, data, 1 << 16), review::Fault::tooLarge);
}
