/*
 * Checks how dictionary lines become the practice sequence: which lines give a question and answer
 * pair, in what order, and where a build stops. Most tests start the view on given lines, which
 * builds once, then read the items back with their line numbers; the sequence is still stale after
 * that start, so the first step builds again. Others look at the working files First.kat and
 * tmp.kat, make their writing fail, or drive the sequence and the pair picker without a view.
 * Random order rests on a generator whose state runs on from build to build, so the expected
 * orders depend on how many draws came before.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "drill/PairPicker.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "support/DrillFixture.h"

namespace {
using Seq = std::vector<std::pair<std::string, int>>;
using Builder = DrillFixture;

const std::string tooMany = SJ("行数が多すぎます");
// The number at the end tells the two messages apart: this one is for the foreign part of a line,
// the next for the Japanese part.
const std::string tooLongFirst = SJ("１行が長すぎます 2360");
const std::string tooLongSecond = SJ("１行が長すぎます 2362");

// Repeats whole strings, so a two-byte character counts twice: 98 times "語" in Shift-JIS is 196
// bytes. A count of zero or less gives an empty string.
std::string Repeat(const std::string &s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}
} // namespace

TEST_F(Builder, LinesOptionsAndPairs) {
    struct Case {
        const char *name;
        std::vector<std::string> lines;
        // Options left out are zero: both kinds of line, marked or not, foreign text asked, file
        // order. In the cases below kind 1 takes words only and kind 2 examples only.
        StoredOptions options;
        Seq sequence;
    } cases[] = {
        {"every line class",
         {"My words", "~~~ start of practice", "/ verbs", "* run 走る", "+ go 行く",
          "  I run every day. 私は毎日走る。", "  He goes home.", "　彼は家に帰る。", "　孤立した訳", "",
          "   ", "  / indented comment", "lonely", "ｱｲｳ go　away 去る", "食べる", "^^^", "late 遅い"},
         {},
         {{"1 * run ", 3},
          {"2 走る", 3},
          {"1 + go ", 4},
          {"2 行く", 4},
          {"1 I run every day. ", 5},
          {"2 私は毎日走る。", 5},
          {"1 He goes home.", 6},
          {"2 彼は家に帰る。", 7},
          {"1 lonely", 12},
          {"2 ", 12},
          {"1 ｱｲｳ go　away ", 13},
          {"2 去る", 13},
          {"1 ", 14},
          {"2 食べる", 14}}},
        {"without a header line practice starts at line 0; an indented ~~~ is no header",
         {"a あ", "  ~~~ x", "b い"},
         {},
         {{"1 a ", 0}, {"2 あ", 0}, {"1 b ", 2}, {"2 い", 2}}},
        {"a foreign-only example line followed by a word line gives nothing",
         {"  Hello there.", "dog 犬", "  Bye. さよなら。", "　訳だけ", "cat 猫"},
         {},
         {{"1 dog ", 1}, {"2 犬", 1}, {"1 Bye. ", 2}, {"2 さよなら。", 2}, {"1 cat ", 4}, {"2 猫", 4}}},
        {"two full-width spaces before a continuation line",
         {"  He goes.", "　　彼は行く。"},
         {},
         {{"1 He goes.", 0}, {"2 彼は行く。", 1}}},
        {"asterisk forms and asterisk lines only",
         {"*apple りんご", "*　apple りんご", "* apple りんご", "*　 　apple りんご", "pear なし",
          "  *He goes home.", "　彼は家に帰る。", "  She runs.", "　彼女は走る。"},
         {.markedOnly = 1},
         {{"1 * apple ", 0},
          {"2 りんご", 0},
          {"1 * apple ", 1},
          {"2 りんご", 1},
          {"1 * apple ", 2},
          {"2 りんご", 2},
          {"1 * apple ", 3},
          {"2 りんご", 3},
          {"1 * He goes home.", 5},
          {"2 彼は家に帰る。", 6}}},
        {"words only",
         {"dog 犬", "  Hi. やあ。", "cat 猫"},
         {.kind = 1},
         {{"1 dog ", 0}, {"2 犬", 0}, {"1 cat ", 2}, {"2 猫", 2}}},
        {"examples only",
         {"dog 犬", "  Hi. やあ。", "cat 猫"},
         {.kind = 2},
         {{"1 Hi. ", 1}, {"2 やあ。", 1}}},
        {"Japanese asked: the question keeps the first record's line",
         {"+ go 行く", "  He goes home.", "　彼は家に帰る。"},
         {.japaneseFirst = 1},
         {{"1 行く", 0}, {"2 + go ", 0}, {"1 彼は家に帰る。", 1}, {"2 He goes home.", 2}}},
        {"only comments", {"/ a", "", "  / b"}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.lines, c.options);
        EXPECT_EQ(Sequence(), c.sequence);
        // Even a dictionary of comments alone, which gives no items, is no reason for a message.
        EXPECT_TRUE(desktop.boxes.empty());
    }
}

// First.kat has one record per part, each ended by a zero byte: A and B for the two parts of a
// word line, X and Y for those of an example. The records show the tidied text, so "*dog" is
// stored as "* dog ", and "cat" still gets an empty B record.
TEST_F(Builder, FirstKatHoldsTheRecordsOfEveryLine) {
    StartWith({"title", "~~~", "*dog 犬", "  Hi. やあ。", "  Bye.", "　さようなら。", "cat", "^^^", "x y"});
    // The chain must begin with a std::string: adding '\0' then appends a zero byte, whereas a
    // bare literal plus '\0' would be pointer arithmetic and add nothing.
    const std::string expected = SJ("A * dog ") + '\0' + SJ("B 犬") + '\0' + "X Hi. " + '\0' +
                                 SJ("Y やあ。") + '\0' + "X Bye." + '\0' + SJ("Y さようなら。") + '\0' +
                                 "A cat" + '\0' + "B " + '\0';
    // The working files are in the run's own folder, never in the start folder.
    const std::string folder = view->Practice().WorkingFolder();
    ASSERT_NE(folder, dir.Path().string());
    // Only the owner can list, read or write the run's folder.
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes(JoinPath(folder, "First.kat")), expected);
    EXPECT_FALSE(std::filesystem::exists(JoinPath(folder, "tmp.kat"))); // written by random builds only
    EXPECT_FALSE(std::filesystem::exists(dir.File("First.kat")));
}

TEST_F(Builder, BuildDoesNothingUnlessTheListShowsTheDictionary) {
    StartWith({"dog 犬"});
    RunCommand(Command::showPracticeFile);
    const std::vector<std::string> practiceFile = view->List().Items();
    // Examples only: a build would leave no item of this dictionary.
    Click(Control::kindExamples);
    // Precondition: the sequence is due for a build, so it is the list's content alone that holds
    // the double-click back.
    ASSERT_TRUE(view->Practice().IsStale());
    view->List().Select(3);
    Run([&] { view->OnListDoubleClick(); });
    EXPECT_TRUE(view->Practice().IsStale());
    EXPECT_EQ(Sequence(), (Seq{{"1 dog ", 0}, {"2 犬", 0}}));
    EXPECT_EQ(view->GetDictionary().Content(), ListContent::practiceFile);
    // The list must stay as well, since the practice file's lines are no dictionary to build from.
    EXPECT_EQ(view->List().Items(), practiceFile);
    EXPECT_TRUE(desktop.boxes.empty());
}

// Nothing is seeded here, so a new sequence must begin from state 1. The first draw is then 1 *
// 214013 + 2531011 = 2745024, and shifting that right by 16 bits gives 41. The orders expected in
// the random tests depend on these numbers.
TEST_F(Builder, GeneratorGivesTheKnownSequence) {
    PracticeSequence sequence;
    std::vector<int> draws;
    for (int i = 0; i < 10; ++i)
        draws.push_back(sequence.DrawRandom());
    EXPECT_EQ(draws, (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}));
}

TEST_F(Builder, RandomOrderMovesWholePairsAndKeepsTheGenerator) {
    StartWith({"one 一", "two 二", "three 三"}, {.random = 1});
    // The start-up build draws 41 % 3 = 2, 18467 % 2 = 1, 6334 % 1 = 0.
    EXPECT_EQ(Sequence(),
              (Seq{{"1 three ", 2}, {"2 三", 2}, {"1 two ", 1}, {"2 二", 1}, {"1 one ", 0}, {"2 一", 0}}));
    // tmp.kat holds the shuffled items in their final order, with the "1 " and "2 " prefixes and a
    // zero byte after each.
    const std::string tmp = SJ("1 three ") + '\0' + SJ("2 三") + '\0' + "1 two " + '\0' + SJ("2 二") + '\0' +
                            "1 one " + '\0' + SJ("2 一") + '\0';
    EXPECT_EQ(ReadBytes(JoinPath(view->Practice().WorkingFolder(), "tmp.kat")), tmp);
    // The first step builds again (the start-up build leaves the sequence stale) and goes on
    // with the same generator: 26500 % 3 = 1, 19169 % 2 = 1, 15724 % 1 = 0.
    RunCommand(Command::enter);
    // Draws pick from the pairs in file order, not from the order of the last build. Index 1 of
    // one, two, three is "two"; index 1 of the remaining one, three is "three". Starting from the
    // earlier shuffle, the second pick would have been "one".
    EXPECT_EQ(Sequence(),
              (Seq{{"1 two ", 1}, {"2 二", 1}, {"1 three ", 2}, {"2 三", 2}, {"1 one ", 0}, {"2 一", 0}}));
    EXPECT_EQ(Box(), "two ");
}

// Compares the picker with the obvious slow method, erasing from a vector. TakeKth counts from 0
// among the entries not yet taken, in ascending order: with three entries, k = 1 takes 1, and k =
// 1 again takes 2. The sizes include the smallest ones, both sides of 8, and the 15001 pairs a
// sequence can hold.
TEST(PairPickerTest, TakesTheSameEntryAsRemovingFromAPlainList) {
    for (const int n : {1, 2, 3, 8, 9, 1000, 15001}) {
        PairPicker picker(n);
        std::vector<int> plain(n);
        for (int i = 0; i < n; ++i)
            plain[i] = i;
        // Starting from n makes the picks differ between sizes yet repeat from run to run, so a
        // failure can be reproduced.
        std::uint32_t state = static_cast<std::uint32_t>(n);
        for (int q = n; q > 0; --q) {
            // The unsigned product wraps modulo 2^32, which is well defined and part of the
            // generator; a signed type would overflow.
            state = state * 214013u + 2531011u;
            // The shifted value lies between 0 and 32767, and the remainder by q, the number of
            // entries left, keeps k a valid index.
            const int k = static_cast<int>((state >> 16) & 0x7FFF) % q;
            ASSERT_EQ(picker.TakeKth(k), plain[k]) << "n " << n << " q " << q;
            plain.erase(plain.begin() + k);
        }
        EXPECT_EQ(picker.Remaining(), 0);
    }
}

// 15001 pairs make 30002 items. One line more brings the message, but the first 15001 pairs are
// kept and remain usable, in file order and shuffled alike.
TEST_F(Builder, SequenceStopsAfter15001Pairs) {
    struct Case {
        int lines;
        char random;
        std::vector<std::string> boxes;
    } cases[] = {
        {15001, 0, {}},
        {15002, 0, {tooMany}},
        {15002, 1, {tooMany}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        std::string bytes;
        for (int i = 0; i < c.lines; ++i)
            bytes += "w" + std::to_string(i) + " " + SJ("語") + "\r\n";
        desktop.ClearBoxes();
        StartWithBytes(bytes, {.random = c.random});
        EXPECT_EQ(desktop.Texts(), c.boxes);
        const PracticeSequence &practice = view->Practice();
        // Must hold before the loop below, which reads items up to index 30001.
        ASSERT_EQ(practice.Count(), 30002);
        if (c.random == 0) {
            EXPECT_EQ(practice.LineOf(30001), 15000);
        }
        // Marks the lines met so far. 15001 pairs, each with a line below 15001 and none met
        // twice, means that each line occurs exactly once, whatever the order.
        std::vector<bool> seen(15001);
        for (int i = 0; i < 30002; i += 2) {
            const int line = practice.LineOf(i);
            // Stops the test before a line number outside the range, such as -1, could index the
            // vector.
            ASSERT_TRUE(line >= 0 && line < 15001);
            EXPECT_FALSE(seen[line]);
            seen[line] = true;
            EXPECT_EQ(practice.Item(i), "1 w" + std::to_string(line) + " ");
            EXPECT_EQ(practice.Item(i + 1), SJ("2 語"));
            EXPECT_EQ(practice.LineOf(i + 1), line);
        }
    }
}

// A part may have up to 197 bytes; 198 stops the build at that line. The pair before it stays,
// which leaves 2 items, and the line after it is not reached, while a line that fits gives the
// full 6. An asterisk written directly before the text counts as "* ", so 197 letters behind it
// come to 199 bytes.
TEST_F(Builder, RecordsOf198BytesAndMoreStopThePass) {
    const std::string a197(197, 'a');
    struct Case {
        const char *name;
        std::string line; // Shift-JIS
        int items;
        std::vector<std::string> boxes;
    } cases[] = {
        {"foreign part of 197 bytes", a197, 6, {}},
        {"foreign part of 198 bytes", std::string(198, 'a'), 2, {tooLongFirst}},
        {"asterisk directly before 197 bytes", "*" + a197, 2, {tooLongFirst}},
        {"Japanese part of 197 bytes", "x" + Repeat(SJ("語"), 98) + "a", 6, {}},
        {"Japanese part of 198 bytes", "x" + Repeat(SJ("語"), 99), 2, {tooLongSecond}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        desktop.ClearBoxes();
        StartWithBytes(CrLfLines({SJ("first 最初"), c.line, SJ("after 後")}));
        EXPECT_EQ(desktop.Texts(), c.boxes);
        EXPECT_EQ(view->Practice().Count(), c.items);
        EXPECT_EQ(view->Practice().Item(1), SJ("2 最初"));
        // The next step does not build again after the message.
        desktop.ClearBoxes();
        RunCommand(Command::enter);
        // The boxes were cleared before the step, so a message seen here comes from the step's own
        // build, which meets the same long line again.
        EXPECT_EQ(desktop.Texts(), c.boxes);
        // A build cut short by a long line still counts as done, unlike one whose working file
        // could not be written.
        EXPECT_FALSE(view->Practice().IsStale());
        EXPECT_EQ(Box(), "first ");
    }
    StartWithBytes(CrLfLines({a197}));
    EXPECT_EQ(view->Practice().Item(0), "1 " + a197);
}

namespace {
// These hooks pick the file whose writing fails. The slash in the comparison makes the whole file
// name match, not just its end.
bool FailFirstKat(const std::string &path) { return path.ends_with("/First.kat"); }
bool FailTmpKat(const std::string &path) { return path.ends_with("/tmp.kat"); }

// Holds the fault for one scope and takes it away even when a failed ASSERT leaves the test early;
// otherwise later tests would run into it. The destructor sets no hook rather than the previous
// one, so two of these must not be nested.
struct WriteFault {
    explicit WriteFault(WriteFaultHook hook) { SetWriteFaultHook(hook); }
    ~WriteFault() { SetWriteFaultHook(nullptr); }
};
} // namespace

// The two failures leave different sequences. When First.kat fails, the items of the last build
// stay, still shuffled. When tmp.kat fails, the new pairs are already in place but not shuffled.
// Both leave the sequence stale, so the next step tries again.
TEST_F(Builder, WorkingFileFailureIsReportedAndTheSequenceStaysStale) {
    StartWith({"one 一", "two 二"}, {.random = 1});
    const Seq shuffled = Sequence();
    {
        const WriteFault fault(FailFirstKat);
        desktop.ClearBoxes();
        RunCommand(Command::enter);
    }
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, JoinPath(view->Practice().WorkingFolder(), "First.kat") +
                                         SJ(" の書き込み中にディスクがいっぱいになりました。"));
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
    EXPECT_TRUE(view->Practice().IsStale());
    EXPECT_EQ(Sequence(), shuffled);
    // The step ends with the failed build: no question appears in the box and no step is counted.
    EXPECT_EQ(Box(), "");
    EXPECT_EQ(view->Counter().PendingSteps(), 0);
    {
        const WriteFault fault(FailTmpKat);
        desktop.ClearBoxes();
        RunCommand(Command::enter);
    }
    EXPECT_EQ(desktop.LastText(), JoinPath(view->Practice().WorkingFolder(), "tmp.kat") +
                                      SJ(" の書き込み中にディスクがいっぱいになりました。"));
    // The pairs stay in file order, each with its own line.
    EXPECT_EQ(Sequence(), (Seq{{"1 one ", 0}, {"2 一", 0}, {"1 two ", 1}, {"2 二", 1}}));
    EXPECT_TRUE(view->Practice().IsStale());
}

// A "+" marks where practice starts, but only among the first three bytes of an item's text: "ab+
// " counts and "abc+ " does not. The position is an item index, so 2 is the second pair. With the
// Japanese asked the mark sits in the answer, here item 3, and practice starts at that pair's
// question, item 2.
TEST_F(Builder, StartPositionFollowsThePlusMark) {
    struct Case {
        std::vector<std::string> lines;
        char japaneseFirst;
        int position;
        std::string box;
    } cases[] = {
        {{"a あ", "+ b い", "c う"}, 0, 2, "+ b "},
        {{"a あ", "+ b い", "c う"}, 1, 2, "い"},
        {{"a あ", "*+ b い"}, 0, 2, "* + b "},
        {{"a あ", "ab+ い"}, 0, 2, "ab+ "},
        {{"a あ", "abc+ い"}, 0, 0, "a "},
        // An item 0 carrying the mark is passed over when the Japanese is asked.
        {{"x 走+", "y 行く", "+ z 来る"}, 1, 4, "来る"},
        {{"a あ", "b い"}, 1, 0, "あ"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines[1]);
        StartWith(c.lines, {.japaneseFirst = c.japaneseFirst});
        RunCommand(Command::enter);
        EXPECT_EQ(view->Practice().Position(), c.position);
        EXPECT_EQ(Box(), c.box);
        // The step has used up the restart, so the next one goes on from this position and does
        // not look for the mark again.
        EXPECT_FALSE(view->Practice().IsRestartPending());
    }
}

// Past the items of the last build the tables read as they were left: items of an earlier, longer
// build stay; the first 30,000 line numbers read -1 after any build, the rest 0.
TEST_F(Builder, EntriesPastTheSequenceReadAsTheTablesLeaveThem) {
    PracticeSequence practice;
    // Needed before the first build, which writes its working files into this folder.
    practice.SetWorkingFolder(dir.Path().string());
    EXPECT_EQ(practice.Item(0), "");
    EXPECT_EQ(practice.LineOf(0), 0);
    EXPECT_EQ(practice.LineOf(30001), 0);

    practice.BuildPracticeSet({"a " + SJ("あ"), "b " + SJ("い")}, {}, desktop);
    ASSERT_EQ(practice.Count(), 4);
    // One pair after two: only items 0 and 1 are written anew.
    practice.BuildPracticeSet({"c " + SJ("う")}, {}, desktop);
    ASSERT_EQ(practice.Count(), 2);
    EXPECT_EQ(practice.Item(1), SJ("2 う"));
    EXPECT_EQ(practice.LineOf(1), 0);
    // The text of the longer build survives at items 2 and 3, although their line numbers are
    // reset to -1 below. Code that reads past Count() would therefore get old text that belongs to
    // no line.
    EXPECT_EQ(practice.Item(2), "1 b ");
    EXPECT_EQ(practice.Item(3), SJ("2 い"));
    EXPECT_EQ(practice.Item(4), "");
    EXPECT_EQ(practice.Item(30001), "");
    // Samples both ends of the part that is reset; 29999 is its last index, and the next loop
    // takes the two beyond it.
    for (int index : {2, 3, 4, 29999})
        EXPECT_EQ(practice.LineOf(index), -1) << index;
    for (int index : {30000, 30001})
        EXPECT_EQ(practice.LineOf(index), 0) << index;
    EXPECT_TRUE(desktop.boxes.empty());
}
