/*
 * Drives a small drill with Enter, Down and Up and checks the box, the position, the list
 * selection, the line label, the pending count and the focus. A step builds the sequence first if
 * it is stale, then shows an item and selects its line in the list. Enter and Down go forward and
 * are counted, Up goes back uncounted, and both directions wrap around. An open line edit changes
 * what Enter does, and focus in the list changes what Down and Up do.
 */
#include <filesystem>
#include <initializer_list>

#include <gtest/gtest.h>

#include "DrillFixture.h"
#include "platform/Text.h"

namespace {
const std::string chooseFirst =
    SJ("まず最初にメニューの\n\n「ファイル」－「辞書ファイルの選択」\n\nで辞書を選択してください");
const std::string nothingToShow = SJ("表示すべき行がありません");

// Row 0 gives no items and the other rows two each, six in all. Row r holds positions 2r - 2 and
// 2r - 1, so row 2 holds "two " at 2 and "二" at 3.
const std::vector<std::string> threePairs = {"~~~", "one 一", "two 二", "three 三"};

class Stepping : public DrillFixture {
protected:
    // Makes list lines comments by F2 edits, as the learner would: the sequence goes stale, and
    // the next step builds it again without starting over.
    void CommentOut(std::initializer_list<int> lines) {
        for (const int line : lines) {
            OpenLineEdit(line);
            view->DrillBox().SetWindowText("/ " + std::string(view->DictList().GetText(line)));
            Command(ID_ENTER);
        }
        // ASSERT_* returns from the function it stands in, so this helper has to be void. A
        // pending restart would lose the position that the callers need kept.
        ASSERT_TRUE(view->Practice().IsStale());
        ASSERT_FALSE(view->Practice().IsRestartPending());
    }
};
} // namespace

// One pair makes two items, so the third step is back at the first. The second step uses Down to
// show that it counts as Enter does.
TEST_F(Stepping, OnePairWrapsAround) {
    StartWith({"dog 犬"});
    const std::vector<std::string> shown = {"dog ", "犬", "dog "};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        Command(i == 1 ? ID_DOWN : ID_ENTER);
        EXPECT_EQ(Box(), shown[i]);
        EXPECT_EQ(view->Counter().PendingSteps(), static_cast<int>(i + 1));
        EXPECT_EQ(view->DictList().GetCurSel(), 0);
        EXPECT_EQ(LineLabel(), "  1行目");
        EXPECT_EQ(view->Form().GetFocusId(), IDC_DICT_FIELD);
    }
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(Stepping, EnterWalksTheSequenceAndTheListFollows) {
    StartWith(threePairs);
    // Up from position 0 wraps to 5, and Enter from 5 wraps to 0. The pending count stays at 3
    // through the three Ups and reaches 4 with the last Enter.
    const struct {
        int command;
        std::string box;
        int position;
        int selection;
        int pending;
    } steps[] = {
        {ID_ENTER, "one ", 0, 1, 1}, {ID_ENTER, "一", 1, 1, 2}, {ID_DOWN, "two ", 2, 2, 3},
        {ID_UP, "一", 1, 1, 3},      {ID_UP, "one ", 0, 1, 3},  {ID_UP, "三", 5, 3, 3},
        {ID_ENTER, "one ", 0, 1, 4},
    };
    // Down and Up start with a line edit open, so IsEditing() being false afterwards shows that
    // the step closed it.
    for (const auto &s : steps) {
        SCOPED_TRACE(testing::Message() << "command " << s.command << " to " << s.position);
        if (s.command != ID_ENTER) // Enter would commit an open edit instead
            OpenLineEdit();
        Command(s.command);
        EXPECT_EQ(Box(), s.box);
        EXPECT_EQ(view->Practice().Position(), s.position);
        EXPECT_EQ(view->DictList().GetCurSel(), s.selection);
        EXPECT_EQ(LineLabel(), "  " + std::to_string(s.selection + 1) + "行目");
        EXPECT_EQ(view->Counter().PendingSteps(), s.pending);
        EXPECT_FALSE(view->IsEditing());
        EXPECT_EQ(view->Form().GetFocusId(), IDC_DICT_FIELD);
    }
}

// The six items have positions 0 to 5, and the line with the plus sign makes practice start at 2.
// The first Up shows that start item instead of the one before it; the next go to 1, to 0 and
// round to 5.
TEST_F(Stepping, UpRightAfterStartShowsTheStartItemThenTheLast) {
    StartWith({"a あ", "+ b い", "c う"});
    Command(ID_UP);
    EXPECT_EQ(Box(), "+ b ");
    EXPECT_FALSE(view->Practice().IsStale());
    EXPECT_FALSE(view->Practice().IsRestartPending());
    Command(ID_UP);
    EXPECT_EQ(Box(), "あ");
    Command(ID_UP);
    EXPECT_EQ(Box(), "a ");
    Command(ID_UP);
    EXPECT_EQ(Box(), "う");
    EXPECT_EQ(view->Counter().PendingSteps(), 0);
}

TEST_F(Stepping, EnterCommitsAnOpenLineEditInsteadOfStepping) {
    StartWith(threePairs);
    Command(ID_ENTER);
    OpenLineEdit(); // the line of the item shown
    ASSERT_EQ(Box(), "one 一");
    view->DrillBox().SetWindowText(SJ("one 一つ"));
    Command(ID_ENTER);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{SJ("修正しました")});
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(view->DictList().GetText(1), SJ("one 一つ"));
    EXPECT_EQ(Box(), "one 一つ");
    EXPECT_EQ(view->Practice().Position(), 0);
    EXPECT_EQ(view->Counter().PendingSteps(), 1);
    // The next steps build the sequence anew from the edited line, keeping the position.
    Command(ID_ENTER);
    // The first Enter after a rebuild shows the item at the kept position instead of moving past
    // it, so position 0 comes twice. It still counts as a step: the pending count goes from 1 to
    // 2, and the next Enter makes it 3.
    EXPECT_EQ(Box(), "one ");
    EXPECT_EQ(view->Practice().Position(), 0);
    Command(ID_ENTER);
    EXPECT_EQ(Box(), "一つ");
    EXPECT_EQ(view->Counter().PendingSteps(), 3);
}

TEST_F(Stepping, WithTheFocusInTheListDownAndUpMoveTheSelection) {
    StartWith(threePairs);
    // These moves stop at the ends instead of wrapping, and with no selection (-1) they select
    // nothing and write no label.
    const struct {
        int selection;
        int command;
        int expected;
        std::string label;
    } cases[] = {
        {1, ID_DOWN, 2, "  3行目"}, {3, ID_DOWN, 3, "  4行目"}, {2, ID_UP, 1, "  2行目"},
        {0, ID_UP, 0, "  1行目"},   {-1, ID_DOWN, -1, ""},      {-1, ID_UP, -1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "selection " << c.selection << " command " << c.command);
        view->Form().SetDlgItemText(IDC_LINE_LABEL, "");
        view->DictList().SetCurSel(c.selection);
        view->Form().SetFocusId(IDC_DICT_LIST);
        Command(c.command);
        EXPECT_EQ(view->DictList().GetCurSel(), c.expected);
        EXPECT_EQ(LineLabel(), c.label);
        EXPECT_EQ(Box(), "");
        // Still stale means that no sequence was built: moving the selection is not a practice
        // step.
        EXPECT_TRUE(view->Practice().IsStale());
        EXPECT_EQ(view->Counter().PendingSteps(), 0);
        EXPECT_EQ(view->Form().GetFocusId(), IDC_DICT_LIST);
    }
    // Enter steps wherever the focus is.
    Command(ID_ENTER);
    EXPECT_EQ(Box(), "one ");
    EXPECT_EQ(view->Form().GetFocusId(), IDC_DICT_FIELD);
}

TEST_F(Stepping, PracticeFileViewSelectsTheRowThreeBelowTheItem) {
    StartWith(threePairs);
    Command(ID_ENTER);
    Command(ID_SHOW_PRACTICE_FILE);
    Command(ID_ENTER);
    EXPECT_EQ(Box(), "一");
    // Three rows stand above the items in this view, so position 1 is at row 1 + 3 = 4. The line
    // label stays empty here.
    EXPECT_EQ(view->DictList().GetCurSel(), 4);
    EXPECT_EQ(LineLabel(), "");
    Command(ID_UP);
    EXPECT_EQ(view->DictList().GetCurSel(), 3);
    EXPECT_EQ(view->GetDictionary().Content(), ListContent::practiceFile);
    // A stale sequence brings the dictionary back into the list.
    Click(IDC_KIND_WORDS);
    Command(ID_ENTER);
    EXPECT_EQ(view->GetDictionary().Content(), ListContent::dictionary);
    EXPECT_EQ(view->DictList().GetCount(), 4);
    EXPECT_EQ(view->DictList().GetCurSel(), 1);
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
        for (const int command : {ID_ENTER, ID_DOWN, ID_UP}) {
            SCOPED_TRACE(command);
            desktop.ClearBoxes();
            if (fileDeleted && command != ID_ENTER) // Enter would commit the edit instead
                OpenLineEdit(1);
            // The focus starts in a third place, so a step that hands it to the dictionary field
            // can be told from one that leaves it alone.
            view->Form().SetFocusId(IDC_DRILL_BOX);
            Command(command);
            EXPECT_EQ(desktop.Texts(), std::vector<std::string>{chooseFirst});
            ASSERT_FALSE(desktop.boxes.empty());
            EXPECT_EQ(desktop.boxes[0].caption, "Pocopoco");
            EXPECT_EQ(desktop.boxes[0].icon, MbIcon::exclamation);
            EXPECT_EQ(view->Counter().PendingSteps(), 0);
            // Enter and Down still hand the focus back; Up stops at the message.
            EXPECT_EQ(view->Form().GetFocusId(), command == ID_UP ? IDC_DRILL_BOX : IDC_DICT_FIELD);
            EXPECT_FALSE(view->IsEditing());
        }
    }
}

TEST_F(Stepping, EmptySequenceThenAnOptionChangeBringsItemsBack) {
    StartWith(threePairs);
    Command(ID_ENTER);
    // No line of threePairs passes this option, so the rebuild gives zero items. A step then shows
    // a message and leaves the box and the count as the last good step left them.
    Click(IDC_MARKED_ONLY);
    for (const int command : {ID_ENTER, ID_UP}) {
        desktop.ClearBoxes();
        Command(command);
        EXPECT_EQ(desktop.Texts(), std::vector<std::string>{nothingToShow});
        EXPECT_EQ(Box(), "one ");
        EXPECT_EQ(view->Practice().Count(), 0);
        EXPECT_EQ(view->Counter().PendingSteps(), 1);
    }
    Click(IDC_ALL_LINES);
    desktop.ClearBoxes();
    Command(ID_ENTER);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(Box(), "one ");
    EXPECT_EQ(view->Counter().PendingSteps(), 2);
}

TEST_F(Stepping, ShorterRebuildGivesError8017ThenItemZero) {
    StartWith(threePairs);
    // Six steps reach position 5, the last. With two of the three pairs gone, only positions 0 and
    // 1 remain, so the kept 5 lies outside the new sequence.
    for (int i = 0; i < 6; ++i)
        Command(ID_ENTER);
    ASSERT_EQ(Box(), "三");
    // Lines made comments by F2 edits: the rebuild keeps the position.
    CommentOut({3, 2});
    desktop.ClearBoxes();
    const std::string shown = Box();
    ASSERT_EQ(shown, "/ two 二"); // the text of the last edit
    Command(ID_ENTER);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{"error 8017"});
    EXPECT_EQ(view->Practice().Count(), 2);
    // The sequence is current although the step failed, and the next Enter recovers by going to
    // item 0.
    EXPECT_FALSE(view->Practice().IsStale());
    EXPECT_EQ(view->Counter().PendingSteps(), 6);
    EXPECT_EQ(Box(), shown);
    // No item shown, so the selection stays on the line edited last.
    EXPECT_EQ(view->DictList().GetCurSel(), 2);
    Command(ID_ENTER);
    EXPECT_EQ(Box(), "one ");
    EXPECT_EQ(view->Practice().Position(), 0);
    EXPECT_EQ(view->Counter().PendingSteps(), 7);
    EXPECT_EQ(view->DictList().GetCurSel(), 1);
}

TEST_F(Stepping, UpAfterAShorterRebuildShowsTheLastItem) {
    StartWith(threePairs);
    for (int i = 0; i < 6; ++i)
        Command(ID_ENTER);
    CommentOut({3, 2});
    desktop.ClearBoxes();
    // From the same kept position 5, Up raises no error: it lands on the last remaining item,
    // position 1.
    Command(ID_UP);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(view->Practice().Position(), 1);
    EXPECT_EQ(Box(), "一");
    EXPECT_EQ(view->DictList().GetCurSel(), 1);
    Command(ID_UP);
    EXPECT_EQ(Box(), "one ");
}

TEST_F(Stepping, TheSelectionFollowsTheItemWithinTheList) {
    // Lines taken out of the list while the sequence stays as built: an item whose line is past
    // the list's end selects the last line.
    StartWith({"~~~", "one 一", "two 二", "three 三", "four 四"});
    // This step builds all eight items while the list is whole. Row 4 is deleted before row 3,
    // since the other order would shift the last row to 3.
    Command(ID_ENTER);
    view->DictList().DeleteString(4);
    view->DictList().DeleteString(3);
    ASSERT_FALSE(view->Practice().IsStale());
    // Position p belongs to row p / 2 + 1, rounded down and cut to the last row left, 2. Position
    // 3 gives row 2; position 4 would give 3 and position 7 would give 4, and both become 2.
    const struct {
        int command;
        int position;
        int selection;
    } steps[] = {
        {ID_ENTER, 1, 1}, {ID_ENTER, 2, 2}, {ID_ENTER, 3, 2}, {ID_ENTER, 4, 2},
        {ID_ENTER, 5, 2}, {ID_UP, 4, 2},    {ID_UP, 3, 2},    {ID_UP, 2, 2},
        {ID_UP, 1, 1},    {ID_UP, 0, 1},    {ID_UP, 7, 2},    {ID_ENTER, 0, 1},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(testing::Message() << "command " << s.command << " to " << s.position);
        // No item belongs to row 0, so each step has to set the selection anew even where the
        // expected row repeats.
        view->DictList().SetCurSel(0);
        Command(s.command);
        EXPECT_EQ(view->Practice().Position(), s.position);
        EXPECT_EQ(view->DictList().GetCurSel(), s.selection);
        EXPECT_EQ(LineLabel(), "  " + std::to_string(s.selection + 1) + "行目");
    }
    EXPECT_TRUE(desktop.boxes.empty());
}
