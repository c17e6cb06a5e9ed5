/*
 * Checks the box that asks for one number, both by calling its open and accept steps directly and
 * by running it with typed entries queued on the scripted desktop. SetMode comes before each
 * opening and decides the labels and the allowed range; opening then fills in the labels and
 * empties the field. An entry must pass the range check and then the integer check before it
 * becomes the value. A cancel keeps the value of an earlier confirmed opening.
 */
#include "dictionary/NumberPrompt.h"

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "support/ScriptedDesktop.h"
#include "support/TestSupport.h"

namespace {
// Shares one scripted desktop between the box and the test: the test queues entries on it and
// reads the messages and openings back from it.
class PromptForNumber : public ::testing::Test {
protected:
    // Confirms -1 in a first opening, so that a later cancelled opening shows the value kept.
    void ConfirmMinusOne(NumberPrompt &box) {
        // This mode has no lower bound, so -1 is accepted, which the line and word modes would
        // refuse.
        box.SetMode(InputMode::count2);
        desktop.numberPromptAnswers.push_back({"-1"});
        ASSERT_EQ(box.Run(), Answer::ok);
        ASSERT_EQ(box.Value(), -1);
        // Removes the traces of this first opening, so that a test sees only the messages and
        // openings of its own.
        desktop.ClearBoxes();
        desktop.dialogOpenTexts.clear();
    }

    ScriptedDesktop desktop;
};
} // namespace

TEST_F(PromptForNumber, ModesLabelTheBox) {
    struct Case {
        const char *what;
        InputMode mode;
        const char *title;
        const char *label1;
        const char *label2;
        const char *label3;
    } cases[] = {
        {"count1", InputMode::count1, "カウントの修正", "", "西暦の日付６桁", ""},
        {"count2", InputMode::count2, "カウントの修正", "", "新しいカウント", ""},
        {"first line", InputMode::firstLine, "", "", "最初 の行の入力", ""},
        {"last line", InputMode::lastLine, "", "", "最後 の行の入力", ""},
        {"word", InputMode::word, "", "0: 単語と例文の両方", "1: 単語のみ", "2: 例文のみ"},
        {"none", InputMode::none, "", "", "", ""}, // after "word": its labels must not stay
    };
    // One box goes through all modes, so a label that a later mode failed to reset would show.
    NumberPrompt box(desktop);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        box.SetMode(c.mode);
        // Text from before must be gone after OnOpen, whichever mode is set.
        box.NumberField().SetText("left over");
        EXPECT_TRUE(box.OnOpen());
        EXPECT_EQ(box.Title(), SJ(c.title));
        EXPECT_EQ(box.Caption(0).Text(), SJ(c.label1));
        EXPECT_EQ(box.Caption(1).Text(), SJ(c.label2));
        EXPECT_EQ(box.Caption(2).Text(), SJ(c.label3));
        EXPECT_EQ(box.NumberField().Text(), "");
        EXPECT_EQ(box.Controls().GetFocusId(), NumberPrompt::Part::number);
    }
}

// The range check reads the number at the front of the entry, so "3x" passes it as 3 and only the
// integer check refuses it. An empty entry is out of range for a line but passes as a word kind
// and fails as an integer. With a maximum of 0 no number fits: 1 is too high and 0 too low. Blanks
// around a number are accepted, blanks inside are not, and a number beyond 2147483647 is refused.
TEST_F(PromptForNumber, EntriesAreCheckedByRangeThenByTheIntegerExchange) {
    const std::string notInteger = SJ("整数を入力してください。");
    const std::string notWord = SJ("0,1,2 のいずれか入力してください");
    const std::string outOfTen = SJ("1 から 10 までの数字を入れてください");
    struct Case {
        InputMode mode;
        int max;
        std::vector<std::string> typed; // each followed by Enter; Esc after the last
        Answer result;
        long value;
        std::vector<std::string> messages;
    } cases[] = {
        {InputMode::firstLine, 10, {""}, Answer::cancel, -1, {outOfTen}},
        {InputMode::firstLine, 10, {"3x", "3"}, Answer::ok, 3, {notInteger}},
        {InputMode::lastLine, 10, {" 7 "}, Answer::ok, 7, {}},
        {InputMode::lastLine, 10, {"\t7\t"}, Answer::ok, 7, {}},
        {InputMode::firstLine, 10, {"11", "0", "-1", "10"}, Answer::ok, 10, {outOfTen, outOfTen, outOfTen}},
        {InputMode::firstLine,
         0,
         {"1", "0"},
         Answer::cancel,
         -1,
         {SJ("1 から 0 までの数字を入れてください"), SJ("1 から 0 までの数字を入れてください")}},
        {InputMode::word, 0, {""}, Answer::cancel, -1, {notInteger}},
        {InputMode::word, 0, {"3", "-1", "2"}, Answer::ok, 2, {notWord, notWord}},
        {InputMode::word, 0, {"0"}, Answer::ok, 0, {}},
        {InputMode::word, 0, {"-0", "+0", "00"}, Answer::ok, 0, {notInteger, notInteger}},
        {InputMode::count1, 0, {"-240105"}, Answer::ok, -240105, {}},
        {InputMode::count2, 0, {"1 2", "+12"}, Answer::ok, 12, {notInteger}},
        {InputMode::count2, 0, {"99999999999", "2147483647"}, Answer::ok, 2147483647, {notInteger}},
        {InputMode::none, 0, {"abc", "0x10", "5"}, Answer::ok, 5, {notInteger, notInteger}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " + c.typed.front());
        NumberPrompt box(desktop);
        ConfirmMinusOne(box);
        // Comes after ConfirmMinusOne, which leaves the box in another mode.
        box.SetMode(c.mode, c.max);
        for (const auto &t : c.typed)
            desktop.numberPromptAnswers.push_back({t});
        // Ends the run when every entry was refused. Where an entry was accepted, this one stays
        // in the queue and is cleared below before the next case.
        desktop.numberPromptAnswers.push_back({"", false});
        EXPECT_EQ(box.Run(), c.result);
        EXPECT_EQ(box.Value(), c.value);
        EXPECT_EQ(desktop.Texts(), c.messages);
        desktop.numberPromptAnswers.clear();
    }
}

// The entry 4 fits the first maximum of 5 but not the second of 3, so the same text is accepted
// once and refused once. The two empty opening texts show that the confirmed 4 is not filled in
// again.
TEST_F(PromptForNumber, EveryOpeningStartsEmptyAndTakesTheModeSetLast) {
    NumberPrompt box(desktop);
    box.SetMode(InputMode::firstLine, 5);
    desktop.numberPromptAnswers.push_back({"4"});
    ASSERT_EQ(box.Run(), Answer::ok);
    box.SetMode(InputMode::lastLine, 3);
    desktop.numberPromptAnswers.push_back({"4"});
    desktop.numberPromptAnswers.push_back({"", false});
    EXPECT_EQ(box.Run(), Answer::cancel);
    EXPECT_EQ(box.Value(), 4); // kept from the first opening
    EXPECT_EQ(box.Caption(1).Text(), SJ("最後 の行の入力"));
    EXPECT_EQ(desktop.dialogOpenTexts, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{SJ("1 から 3 までの数字を入れてください")});
}

TEST_F(PromptForNumber, RefusedExchangeLeavesTheFocusInTheField) {
    NumberPrompt box(desktop);
    box.SetMode(InputMode::count1);
    box.OnOpen();
    // Moves the focus away from the field, so that its return after the refusal can be seen.
    box.Controls().SetFocusId(NumberPrompt::Part::label1);
    box.NumberField().SetText("x");
    EXPECT_FALSE(box.OnAccept());
    EXPECT_EQ(box.Controls().GetFocusId(), NumberPrompt::Part::number);
    // The refused text stays in the field, where it can be corrected.
    EXPECT_EQ(box.NumberField().Text(), "x");
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::exclamation);
    EXPECT_EQ(desktop.boxes[0].caption, "Pocopoco");
}
