#include <gtest/gtest.h>

#include "DrillFixture.h"
#include "platform/Text.h"

namespace {
using Stepping = DrillFixture;

const std::string chooseFirst =
    SJ("まず最初にメニューの\n\n「ファイル」－「辞書ファイルの選択」\n\nで辞書を選択してください");
const std::string nothingToShow = SJ("表示すべき行がありません");

const std::vector<std::string> threePairs = {"~~~", "one 一", "two 二", "three 三"};
} // namespace

TEST_F(Stepping, OnePairWrapsAround) {
    StartWith({"dog 犬"});
    const std::vector<std::string> shown = {"dog ", "犬", "dog "};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        Command(i == 1 ? ID_DOWN : ID_ENTER);
        EXPECT_EQ(Box(), shown[i]);
        EXPECT_EQ(view->m_pendingSteps, static_cast<int>(i + 1));
        EXPECT_EQ(view->m_dictList.GetCurSel(), 0);
        EXPECT_EQ(LineLabel(), "  1行目");
        EXPECT_EQ(view->Form().GetFocusId(), IDC_DICT_FIELD);
    }
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(Stepping, EnterWalksTheSequenceAndTheListFollows) {
    StartWith(threePairs);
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
    for (const auto &s : steps) {
        view->m_editing = 1 - (s.command == ID_ENTER); // Enter would commit an open edit instead
        Command(s.command);
        EXPECT_EQ(Box(), s.box);
        EXPECT_EQ(view->m_practicePos, s.position);
        EXPECT_EQ(view->m_dictList.GetCurSel(), s.selection);
        EXPECT_EQ(LineLabel(), "  " + std::to_string(s.selection + 1) + "行目");
        EXPECT_EQ(view->m_pendingSteps, s.pending);
        EXPECT_EQ(view->m_editing, 0);
        EXPECT_EQ(view->Form().GetFocusId(), IDC_DICT_FIELD);
    }
}

TEST_F(Stepping, UpRightAfterStartShowsTheStartItemThenTheLast) {
    StartWith({"a あ", "+ b い", "c う"});
    Command(ID_UP);
    EXPECT_EQ(Box(), "+ b ");
    EXPECT_EQ(view->m_practiceStale, 0);
    EXPECT_EQ(view->m_restartPending, 0);
    Command(ID_UP);
    EXPECT_EQ(Box(), "あ");
    Command(ID_UP);
    EXPECT_EQ(Box(), "a ");
    Command(ID_UP);
    EXPECT_EQ(Box(), "う");
    EXPECT_EQ(view->m_pendingSteps, 0);
}

TEST_F(Stepping, EnterCommitsAnOpenLineEditInsteadOfStepping) {
    StartWith(threePairs);
    Command(ID_ENTER);
    view->m_editing = 1;
    Command(ID_ENTER);
    EXPECT_EQ(Box(), "one ");
    EXPECT_EQ(view->m_practicePos, 0);
    EXPECT_EQ(view->m_pendingSteps, 1);
}

TEST_F(Stepping, WithTheFocusInTheListDownAndUpMoveTheSelection) {
    StartWith(threePairs);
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
        view->m_dictList.SetCurSel(c.selection);
        view->Form().SetFocusId(IDC_DICT_LIST);
        Command(c.command);
        EXPECT_EQ(view->m_dictList.GetCurSel(), c.expected);
        EXPECT_EQ(LineLabel(), c.label);
        EXPECT_EQ(Box(), "");
        EXPECT_EQ(view->m_practiceStale, 1);
        EXPECT_EQ(view->m_pendingSteps, 0);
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
    EXPECT_EQ(view->m_dictList.GetCurSel(), 4);
    EXPECT_EQ(LineLabel(), "");
    Command(ID_UP);
    EXPECT_EQ(view->m_dictList.GetCurSel(), 3);
    EXPECT_EQ(view->m_listContent, 2);
    // A stale sequence brings the dictionary back into the list.
    Click(IDC_KIND_WORDS);
    Command(ID_ENTER);
    EXPECT_EQ(view->m_listContent, 1);
    EXPECT_EQ(view->m_dictList.GetCount(), 4);
    EXPECT_EQ(view->m_dictList.GetCurSel(), 1);
    EXPECT_EQ(Box(), "one ");
}

TEST_F(Stepping, WithoutADictionaryEveryStepAsksForOne) {
    Start();
    for (const int command : {ID_ENTER, ID_DOWN, ID_UP}) {
        desktop.ClearBoxes();
        view->m_editing = command == ID_ENTER ? 0 : 1;
        view->Form().SetFocusId(IDC_DRILL_BOX);
        Command(command);
        EXPECT_EQ(desktop.Texts(), std::vector<std::string>{chooseFirst});
        EXPECT_EQ(desktop.boxes[0].caption, "Pocopoco");
        EXPECT_EQ(desktop.boxes[0].icon, MbIcon::exclamation);
        EXPECT_EQ(view->m_pendingSteps, 0);
        // Enter and Down still hand the focus back; Up stops at the message.
        EXPECT_EQ(view->Form().GetFocusId(), command == ID_UP ? IDC_DRILL_BOX : IDC_DICT_FIELD);
        EXPECT_EQ(view->m_editing, 0);
    }
}

TEST_F(Stepping, EmptySequenceThenAnOptionChangeBringsItemsBack) {
    StartWith(threePairs);
    Command(ID_ENTER);
    Click(IDC_MARKED_ONLY);
    for (const int command : {ID_ENTER, ID_UP}) {
        desktop.ClearBoxes();
        Command(command);
        EXPECT_EQ(desktop.Texts(), std::vector<std::string>{nothingToShow});
        EXPECT_EQ(Box(), "one ");
        EXPECT_EQ(view->m_practiceCount, 0);
        EXPECT_EQ(view->m_pendingSteps, 1);
    }
    Click(IDC_ALL_LINES);
    desktop.ClearBoxes();
    Command(ID_ENTER);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(Box(), "one ");
    EXPECT_EQ(view->m_pendingSteps, 2);
}

TEST_F(Stepping, ShorterRebuildGivesError8017ThenItemZero) {
    StartWith(threePairs);
    for (int i = 0; i < 6; ++i)
        Command(ID_ENTER);
    ASSERT_EQ(Box(), "三");
    // Lines removed from the list, as an edit would: the rebuild keeps the position.
    view->m_dictList.DeleteString(3);
    view->m_dictList.DeleteString(2);
    view->m_practiceStale = 1;
    desktop.ClearBoxes();
    Command(ID_ENTER);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{"error 8017"});
    EXPECT_EQ(view->m_practiceCount, 2);
    EXPECT_EQ(view->m_practiceStale, 0);
    EXPECT_EQ(view->m_pendingSteps, 6);
    EXPECT_EQ(Box(), "三");
    EXPECT_EQ(view->m_dictList.GetCurSel(), LB_ERR); // no item shown, so no line selected
    Command(ID_ENTER);
    EXPECT_EQ(Box(), "one ");
    EXPECT_EQ(view->m_practicePos, 0);
    EXPECT_EQ(view->m_pendingSteps, 7);
}

TEST_F(Stepping, UpAfterAShorterRebuildShowsTheLastItem) {
    StartWith(threePairs);
    for (int i = 0; i < 6; ++i)
        Command(ID_ENTER);
    view->m_dictList.DeleteString(3);
    view->m_dictList.DeleteString(2);
    view->m_practiceStale = 1;
    desktop.ClearBoxes();
    Command(ID_UP);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(view->m_practicePos, 1);
    EXPECT_EQ(Box(), "一");
    EXPECT_EQ(view->m_dictList.GetCurSel(), 1);
    Command(ID_UP);
    EXPECT_EQ(Box(), "one ");
}

TEST_F(Stepping, SelectItemLineKeepsToTheList) {
    StartWith(threePairs);
    struct Case {
        int index;
        int lineNo;
        int selection;
    } cases[] = {{0, 2, 2}, {1, -1, 0}, {2, 9, 3}, {6, 1, 3}, {-1, 1, 3}};
    for (const auto &c : cases) {
        view->m_practiceLineNo[c.index < 0 ? 0 : c.index] = c.lineNo;
        view->SelectItemLine(c.index);
        EXPECT_EQ(view->m_dictList.GetCurSel(), c.selection) << c.index;
    }
}
