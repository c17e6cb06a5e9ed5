/*
 * Starts practice from UTF-8 dictionaries and checks that splitting, length limits, order and
 * shown text work as they do for Shift_JIS. The built sequence is read back as UTF-8 pairs of item
 * and zero-based line, so sequences from both encodings can be compared directly. Items begin with
 * "1 " or "2 " for their part of the pair, and the drill box leaves that out.
 */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "support/DrillFixture.h"

namespace {
using Seq = std::vector<std::pair<std::string, int>>;
using Utf8Drill = DrillFixture;

// Three steps up from this source file's folder is the root that holds resources, so moving the
// file to another depth breaks the path.
const std::filesystem::path kResources = std::filesystem::path(__FILE__).parent_path() / "../../../resources";
const std::string kBom = "\xEF\xBB\xBF";

std::string Repeat(const std::string &s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The sequence with its items as UTF-8, whatever the dictionary's encoding.
Seq Utf8Sequence(const PracticeSequence &practice) {
    Seq out;
    for (int i = 0; i < practice.Count(); ++i)
        out.emplace_back(ToUtf8(practice.Item(i), practice.Encoding()), practice.LineOf(i));
    return out;
}
} // namespace

TEST_F(Utf8Drill, TheForeignPartRunsUpToTheFirstWideCharacter) {
    StartWithBytes(CrLfLines({"~~~ Français", "café 喫茶店", "*　crème brûlée クレーム", "ｱｲｳ Straße 通り",
                              "Ω　Ἀθῆναι 　アテネ", "  Der Hund läuft. 犬が走る。", "　La vie en rose.",
                              "　　ばら色の人生", "sans japonais"}));
    ASSERT_EQ(view->GetDictionary().Encoding(), TextEncoding::utf8);
    EXPECT_EQ(Utf8Sequence(view->Practice()), (Seq{{"1 café ", 1},
                                                   {"2 喫茶店", 1},
                                                   {"1 * crème brûlée ", 2},
                                                   {"2 クレーム", 2},
                                                   {"1 ｱｲｳ Straße ", 3},
                                                   {"2 通り", 3},
                                                   {"1 Ω　Ἀθῆναι 　", 4},
                                                   {"2 アテネ", 4},
                                                   {"1 Der Hund läuft. ", 5},
                                                   {"2 犬が走る。", 5},
                                                   {"1 La vie en rose.", 6},
                                                   {"2 ばら色の人生", 7},
                                                   {"1 sans japonais", 8},
                                                   {"2 ", 8}}));
    RunCommand(Command::enter);
    EXPECT_EQ(view->DrillBox().GetTextEncoding(), TextEncoding::utf8);
    EXPECT_EQ(view->DrillBox().Text(), "café ");
    RunCommand(Command::enter);
    EXPECT_EQ(view->DrillBox().Text(), "喫茶店");
}

TEST_F(Utf8Drill, TheSampleDrillsAsItDoesInShiftJis) {
    const std::string sjis = ReadBytes(kResources / "Sample.txt");
    const std::string utf8 = Cp932ToUtf8(sjis);
    // If the sample were pure ASCII, both texts would be equal and the comparison would prove
    // nothing.
    ASSERT_NE(utf8, sjis);
    for (const char random : {0, 1}) {
        for (const char japaneseFirst : {0, 1}) {
            const StoredOptions options{0, 0, japaneseFirst, random};
            desktop.ClearBoxes();
            StartWithBytes(sjis, options);
            const std::vector<std::string> boxes = desktop.Texts();
            ASSERT_EQ(view->GetDictionary().Encoding(), TextEncoding::shiftJis);
            // With random set, equal sequences also need the same shuffle at each start, whatever
            // the encoding.
            const Seq expected = Utf8Sequence(view->Practice());
            const int start = view->Practice().Position();
            ASSERT_GT(expected.size(), 10u);
            // The byte order mark must leave no trace in the items, the start position or the
            // messages.
            for (const std::string &mark : {std::string(), kBom}) {
                SCOPED_TRACE(testing::Message() << int(random) << int(japaneseFirst) << mark.size());
                desktop.ClearBoxes();
                StartWithBytes(mark + utf8, options);
                ASSERT_EQ(view->GetDictionary().Encoding(), TextEncoding::utf8);
                EXPECT_EQ(Utf8Sequence(view->Practice()), expected);
                EXPECT_EQ(view->Practice().Position(), start);
                EXPECT_EQ(desktop.Texts(), boxes);
            }
        }
    }
}

TEST_F(Utf8Drill, RecordsHaveTheColumnsOfShiftJisRecords) {
    const std::string tooLongFirst = SJ("１行が長すぎます 2360");
    const std::string tooLongSecond = SJ("１行が長すぎます 2362");
    // The limit is 197 columns, not bytes: "é" is one column but two bytes, and "語" is two columns
    // but three bytes. So 98 * 2 + 1 = 197 fits and 99 * 2 = 198 does not. An asterisk counts too,
    // which pushes 197 letters over the limit.
    struct Case {
        const char *name;
        std::string line;
        int items;
        std::vector<std::string> boxes;
    } cases[] = {
        {"foreign part of 197 columns", Repeat("é", 197), 6, {}},
        {"foreign part of 198 columns", Repeat("é", 198), 2, {tooLongFirst}},
        {"asterisk directly before 197 columns", "*" + Repeat("ü", 197), 2, {tooLongFirst}},
        {"Japanese part of 197 columns", "é" + Repeat("語", 98) + "a", 6, {}},
        {"Japanese part of 198 columns", "é" + Repeat("語", 99), 2, {tooLongSecond}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        desktop.ClearBoxes();
        StartWithBytes(CrLfLines({"first 最初", c.line, "après 後"}));
        EXPECT_EQ(desktop.Texts(), c.boxes);
        // A line that is too long ends the build: the two items of the first line remain, and
        // those of "après" are missing.
        EXPECT_EQ(view->Practice().Count(), c.items);
        EXPECT_EQ(view->Practice().Item(1), "2 最初");
    }
    // A random build reads its long items back whole from "tmp.kat".
    desktop.ClearBoxes();
    StartWithBytes(CrLfLines({Repeat("é", 197), "x " + Repeat("語", 98)}), {0, 0, 0, 1});
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(Utf8Sequence(view->Practice()),
              (Seq{{"1 x ", 1}, {"2 " + Repeat("語", 98), 1}, {"1 " + Repeat("é", 197), 0}, {"2 ", 0}}));
}

TEST_F(Utf8Drill, ThePracticeFileAndTheF2EditShowTheDictionarysText) {
    StartWithBytes(CrLfLines({"café 喫茶店"}));
    RunCommand(Command::showPracticeFile);
    EXPECT_EQ(view->List().GetTextEncoding(), TextEncoding::utf8);
    EXPECT_EQ(view->List().Items(), (std::vector<std::string>{"", "合計 2 行", "", "1 café ", "2 喫茶店"}));
    RunCommand(Command::showEnterCount);
    // This list is Shift_JIS even with a UTF-8 dictionary, so the encoding has to change with the
    // list's content, and change back afterwards.
    EXPECT_EQ(view->List().GetTextEncoding(), TextEncoding::shiftJis);
    RunCommand(Command::showCurrentDictionary);
    EXPECT_EQ(view->List().GetTextEncoding(), TextEncoding::utf8);
    view->List().Select(0);
    desktop.ClearBoxes();
    RunCommand(Command::editLine);
    EXPECT_EQ(view->DrillBox().GetTextEncoding(), TextEncoding::utf8);
    EXPECT_EQ(view->DrillBox().Text(), "café 喫茶店");
}
