/*
 * Drives the view through its commands and checks what a step forward or back does to the drill
 * box, the list selection, the line label, the focus and the count of pending steps. A test starts
 * the view on a small dictionary, sends commands, then reads the outcome from the view and from
 * the message boxes the desktop recorded. A pair gives two items, the question at an even position
 * and the answer right after it, and stepping wraps at both ends. Option clicks and line edits
 * make the sequence stale, and the next step rebuilds it before showing an item.
 */
#include <filesystem>
#include <initializer_list>

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "support/DrillFixture.h"

namespace {
const std::string chooseFirst =
    SJ("まず最初にメニューの\n\n「ファイル」－「辞書ファイルの選択」\n\nで辞書を選択してください");
const std::string nothingToShow = SJ("表示すべき行がありません");

const std::vector<std::string> threePairs = {"~~~", "one 一", "two 二", "three 三"};

class Stepping : public DrillFixture {
protected:
    // Makes list lines comments by F2 edits, as the learner would: the sequence goes stale, and
    // the next step builds it again without starting over.
    void CommentOut(std::initializer_list<int> lines) {
        for (const int line : lines) {
            OpenLineEdit(line);
            // The leading "/ " is what takes the line out of the sequence. The list and the box
            // control both hold SJ bytes, so the line's text goes back in unconverted.
            view->DrillBox().SetText("/ " + std::string(view->List().GetText(line)));
            RunCommand(Command::enter);
        }
        // Stale without a pending restart is the state the callers need: the next step rebuilds
        // but keeps the old position, which may now lie past the end.
        ASSERT_TRUE(view->Practice().IsStale());
        ASSERT_FALSE(view->Practice().IsRestartPending());
    }
};
} // namespace

// Two items only, so the third step wraps to position 0. The middle step is Down, which must
// advance and count just as Enter does.
TEST_F(Stepping, OnePairWrapsAround) {
    StartWith({"dog 犬"});
    const std::vector<std::string> shown = {"dog ", "犬", "dog "};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        RunCommand(i == 1 ? Command::down : Command::enter);
        EXPECT_EQ(Box(), shown[i]);
        EXPECT_EQ(view->Counter().PendingSteps(), static_cast<int>(i + 1));
        EXPECT_EQ(view->List().Selected(), 0);
        EXPECT_EQ(LineLabel(), "  1行目");
        EXPECT_EQ(view->Controls().GetFocusId(), Control::dictionaryField);
    }
    // Wrapping round is silent: no message marks the end of the sequence.
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(Stepping, EnterWalksTheSequenceAndTheListFollows) {
    StartWith(threePairs);
    // Rows run in order, each starting from the position the row before left. Up leaves the
    // pending count alone: three forward steps make 3, three Ups keep it there, and the last Enter
    // makes 4. Up from position 0 lands on 5, the last of six items.
    const struct {
        Command command;
        std::string box;
        int position;
        int selection;
        int pending;
    } steps[] = {
        {Command::enter, "one ", 0, 1, 1}, {Command::enter, "一", 1, 1, 2}, {Command::down, "two ", 2, 2, 3},
        {Command::up, "一", 1, 1, 3},      {Command::up, "one ", 0, 1, 3},  {Command::up, "三", 5, 3, 3},
        {Command::enter, "one ", 0, 1, 4},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(testing::Message() << "command " << s.command << " to " << s.position);
        // Down and Up are sent with an edit open to show that they close it and still step.
        if (s.command != Command::enter) // Enter would commit an open edit instead
            OpenLineEdit();
        RunCommand(s.command);
        EXPECT_EQ(Box(), s.box);
        EXPECT_EQ(view->Practice().Position(), s.position);
        EXPECT_EQ(view->List().Selected(), s.selection);
        EXPECT_EQ(LineLabel(), "  " + std::to_string(s.selection + 1) + "行目");
        EXPECT_EQ(view->Counter().PendingSteps(), s.pending);
        EXPECT_FALSE(view->IsEditing());
        EXPECT_EQ(view->Controls().GetFocusId(), Control::dictionaryField);
    }
}

// The "+ " line is the second pair, so the start item is at position 2. The first Up shows that
// item without moving back; the next ones go to 1, 0 and, wrapping, 5.
TEST_F(Stepping, UpRightAfterStartShowsTheStartItemThenTheLast) {
    StartWith({"a あ", "+ b い", "c う"});
    RunCommand(Command::up);
    EXPECT_EQ(Box(), "+ b ");
    // The first step, even backwards, builds the sequence and uses up the restart.
    EXPECT_FALSE(view->Practice().IsStale());
    EXPECT_FALSE(view->Practice().IsRestartPending());
    RunCommand(Command::up);
    EXPECT_EQ(Box(), "あ");
    RunCommand(Command::up);
    EXPECT_EQ(Box(), "a ");
    RunCommand(Command::up);
    EXPECT_EQ(Box(), "う");
    EXPECT_EQ(view->Counter().PendingSteps(), 0);
}

TEST_F(Stepping, EnterCommitsAnOpenLineEditInsteadOfStepping) {
    StartWith(threePairs);
    RunCommand(Command::enter);
    OpenLineEdit(); // the line of the item shown
    ASSERT_EQ(Box(), "one 一");
    // Text goes into the box as SJ bytes, while Box() is compared with plain UTF-8 literals.
    view->DrillBox().SetText(SJ("one 一つ"));
    RunCommand(Command::enter);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{SJ("修正しました")});
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(view->List().GetText(1), SJ("one 一つ"));
    EXPECT_EQ(Box(), "one 一つ");
    // The commit leaves position and count as the single earlier step set them.
    EXPECT_EQ(view->Practice().Position(), 0);
    EXPECT_EQ(view->Counter().PendingSteps(), 1);
    // The next steps build the sequence anew from the edited line, keeping the position.
    RunCommand(Command::enter);
    EXPECT_EQ(Box(), "one ");
    EXPECT_EQ(view->Practice().Position(), 0);
    RunCommand(Command::enter);
    EXPECT_EQ(Box(), "一つ");
    // The Enter that rebuilt counted too, although it showed position 0 again: 1, then 2, then 3.
    EXPECT_EQ(view->Counter().PendingSteps(), 3);
}

// The selection stops at the first and last line instead of wrapping, and -1 stands for no
// selection, which both commands leave as it is.
TEST_F(Stepping, WithTheFocusInTheListDownAndUpMoveTheSelection) {
    StartWith(threePairs);
    const struct {
        int selection;
        Command command;
        int expected;
        std::string label;
    } cases[] = {
        {1, Command::down, 2, "  3行目"}, {3, Command::down, 3, "  4行目"}, {2, Command::up, 1, "  2行目"},
        {0, Command::up, 0, "  1行目"},   {-1, Command::down, -1, ""},      {-1, Command::up, -1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "selection " << c.selection << " command " << c.command);
        // Cleared so that an expected label must have been written by this command, even where the
        // selection could not move, and an empty one shows that nothing was written.
        view->Controls().SetText(Control::lineLabel, "");
        view->List().Select(c.selection);
        view->Controls().SetFocusId(Control::dictionaryList);
        RunCommand(c.command);
        EXPECT_EQ(view->List().Selected().value_or(-1), c.expected);
        EXPECT_EQ(LineLabel(), c.label);
        EXPECT_EQ(Box(), "");
        // Moving the selection neither builds the sequence nor counts as a step.
        EXPECT_TRUE(view->Practice().IsStale());
        EXPECT_EQ(view->Counter().PendingSteps(), 0);
        EXPECT_EQ(view->Controls().GetFocusId(), Control::dictionaryList);
    }
    // Enter steps wherever the focus is.
    RunCommand(Command::enter);
    EXPECT_EQ(Box(), "one ");
    EXPECT_EQ(view->Controls().GetFocusId(), Control::dictionaryField);
}

// Here the row is the position plus 3, so question and answer have separate rows: position 1
// selects row 4, and Up to position 0 selects row 3. The line label stays empty.
TEST_F(Stepping, PracticeFileViewSelectsTheRowThreeBelowTheItem) {
    StartWith(threePairs);
    RunCommand(Command::enter);
    RunCommand(Command::showPracticeFile);
    RunCommand(Command::enter);
    EXPECT_EQ(Box(), "一");
    EXPECT_EQ(view->List().Selected(), 4);
    EXPECT_EQ(LineLabel(), "");
    RunCommand(Command::up);
    EXPECT_EQ(view->List().Selected(), 3);
    EXPECT_EQ(view->GetDictionary().Content(), ListContent::practiceFile);
    // A stale sequence brings the dictionary back into the list.
    Click(Control::kindWords);
    RunCommand(Command::enter);
    EXPECT_EQ(view->GetDictionary().Content(), ListContent::dictionary);
    EXPECT_EQ(view->List().GetCount(), 4);
    EXPECT_EQ(view->List().Selected(), 1);
    EXPECT_EQ(Box(), "one ");
}

TEST_F(Stepping, WithoutADictionaryEveryStepAsksForOne) {
    // None chosen yet, or the chosen one's file deleted while the list still shows it (there an
    // F2 edit can be open, and Down and Up end it).
    for (const bool fileDeleted : {false, true}) {
        SCOPED_TRACE(fileDeleted ? "file deleted" : "none chosen");
        if (fileDeleted) {
            StartWith(threePairs);
            std::filesystem::remove(dir.File("dict.txt"));
        } else {
            Start();
        }
        for (const Command command : {Command::enter, Command::down, Command::up}) {
            SCOPED_TRACE(command);
            desktop.ClearBoxes();
            if (fileDeleted && command != Command::enter) // Enter would commit the edit instead
                OpenLineEdit(1);
            // Focus starts away from the dictionary field, otherwise the check below could not
            // tell a step that moves it from one that does not.
            view->Controls().SetFocusId(Control::drillBox);
            RunCommand(command);
            EXPECT_EQ(desktop.Texts(), std::vector<std::string>{chooseFirst});
            // Stops the test before boxes[0] is read from an empty list.
            ASSERT_FALSE(desktop.boxes.empty());
            EXPECT_EQ(desktop.boxes[0].caption, "Pocopoco");
            EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::exclamation);
            EXPECT_EQ(view->Counter().PendingSteps(), 0);
            // Enter and Down still hand the focus back; Up stops at the message.
            EXPECT_EQ(view->Controls().GetFocusId(),
                      command == Command::up ? Control::drillBox : Control::dictionaryField);
            EXPECT_FALSE(view->IsEditing());
        }
    }
}

TEST_F(Stepping, EmptySequenceThenAnOptionChangeBringsItemsBack) {
    StartWith(threePairs);
    RunCommand(Command::enter);
    // No line is marked, so the rebuild finds no items. The box keeps its old text and the failed
    // steps are not counted.
    Click(Control::markedOnly);
    for (const Command command : {Command::enter, Command::up}) {
        desktop.ClearBoxes();
        RunCommand(command);
        EXPECT_EQ(desktop.Texts(), std::vector<std::string>{nothingToShow});
        EXPECT_EQ(Box(), "one ");
        EXPECT_EQ(view->Practice().Count(), 0);
        EXPECT_EQ(view->Counter().PendingSteps(), 1);
    }
    Click(Control::allLines);
    desktop.ClearBoxes();
    RunCommand(Command::enter);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(Box(), "one ");
    // One step before the option change and one after; the two that found nothing add none.
    EXPECT_EQ(view->Counter().PendingSteps(), 2);
}

TEST_F(Stepping, ShorterRebuildGivesError8017ThenItemZero) {
    StartWith(threePairs);
    for (int i = 0; i < 6; ++i)
        RunCommand(Command::enter);
    ASSERT_EQ(Box(), "三");
    // Lines made comments by F2 edits: the rebuild keeps the position.
    CommentOut({3, 2});
    desktop.ClearBoxes();
    const std::string shown = Box();
    ASSERT_EQ(shown, "/ two 二"); // the text of the last edit
    RunCommand(Command::enter);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{"error 8017"});
    EXPECT_EQ(view->Practice().Count(), 2);
    // The rebuild stands although the step failed, so the next Enter does not repeat the error but
    // starts at item 0.
    EXPECT_FALSE(view->Practice().IsStale());
    EXPECT_EQ(view->Counter().PendingSteps(), 6);
    EXPECT_EQ(Box(), shown);
    // No item shown, so the selection stays on the line edited last.
    EXPECT_EQ(view->List().Selected(), 2);
    RunCommand(Command::enter);
    EXPECT_EQ(Box(), "one ");
    EXPECT_EQ(view->Practice().Position(), 0);
    EXPECT_EQ(view->Counter().PendingSteps(), 7);
    EXPECT_EQ(view->List().Selected(), 1);
}

// Same start as the test above, but Up takes a position past the end to the last item, 1 of 0 and
// 1, without an error.
TEST_F(Stepping, UpAfterAShorterRebuildShowsTheLastItem) {
    StartWith(threePairs);
    for (int i = 0; i < 6; ++i)
        RunCommand(Command::enter);
    CommentOut({3, 2});
    desktop.ClearBoxes();
    RunCommand(Command::up);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(view->Practice().Position(), 1);
    EXPECT_EQ(Box(), "一");
    EXPECT_EQ(view->List().Selected(), 1);
    RunCommand(Command::up);
    EXPECT_EQ(Box(), "one ");
}

TEST_F(Stepping, TheSelectionFollowsTheItemWithinTheList) {
    // Each step selects its item's line, whatever was selected before, wrapping both ways.
    StartWith({"~~~", "one 一", "two 二", "three 三", "four 四"});
    RunCommand(Command::enter);
    // The Enter before it has built the sequence at position 0, so the first row below expects 1.
    ASSERT_FALSE(view->Practice().IsStale());
    const struct {
        Command command;
        int position;
        int selection;
    } steps[] = {
        {Command::enter, 1, 1}, {Command::enter, 2, 2}, {Command::enter, 3, 2}, {Command::enter, 4, 3},
        {Command::enter, 5, 3}, {Command::up, 4, 3},    {Command::up, 3, 2},    {Command::up, 2, 2},
        {Command::up, 1, 1},    {Command::up, 0, 1},    {Command::up, 7, 4},    {Command::enter, 0, 1},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(testing::Message() << "command " << s.command << " to " << s.position);
        view->List().Select(0);
        RunCommand(s.command);
        EXPECT_EQ(view->Practice().Position(), s.position);
        EXPECT_EQ(view->List().Selected(), s.selection);
        EXPECT_EQ(LineLabel(), "  " + std::to_string(s.selection + 1) + "行目");
    }
    EXPECT_TRUE(desktop.boxes.empty());
}
