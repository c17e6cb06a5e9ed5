/*
 * Tests how the option buttons, the dictionary list and the practice-file view act on a running
 * drill. The tests start a view on a small dictionary, drive it with commands, clicks and list
 * selections, and read back the box, the list and the practice state. Two flags link them: a
 * button click sets both IsStale and IsRestartPending, while a double-click on a list line
 * rebuilds, clearing the first and leaving the second.
 */
#include <gtest/gtest.h>

#include "platform/Text.h"
#include "support/DrillFixture.h"

namespace {
using Options = DrillFixture;

const std::string notMatching = SJ("ダブルクリックした行がラジオボタンの設定と一致していません");

const std::vector<std::string> dictionary = {
    "head", "~~~", "/ note", "*dog 犬", "cat 猫", "  He goes home.", "　彼は家に帰る。", "^^^", "late 遅い"};
} // namespace

TEST_F(Options, ClickingAnyButtonMarksARestart) {
    StartWith(dictionary);
    for (const Control id :
         {Control::allLines, Control::markedOnly, Control::fileOrder, Control::randomOrder, Control::kindBoth,
          Control::kindWords, Control::kindExamples, Control::foreignFirst, Control::japaneseFirst}) {
        view->OnListSelectionChanged(); // ends the edit of the previous round, so that Enter steps
        RunCommand(Command::enter);
        ASSERT_FALSE(view->Practice().IsStale());
        ASSERT_FALSE(view->Practice().IsRestartPending());
        OpenLineEdit();
        Click(id); // already checked or not
        EXPECT_TRUE(view->Practice().IsStale()) << id;
        EXPECT_TRUE(view->Practice().IsRestartPending()) << id;
        EXPECT_TRUE(view->IsEditing()) << id;
    }
}

TEST_F(Options, DoubleClickStartsAtTheLine) {
    struct Case {
        const char *name;
        StoredOptions options;
        int line;
        std::string box;     // empty: the mismatch message
        std::string nextBox; // after Enter
    } cases[] = {
        {"word line", {}, 4, "cat ", "猫"},
        {"first line of a two-line example", {}, 5, "He goes home.", "彼は家に帰る。"},
        {"second line of a two-line example", {}, 6, "彼は家に帰る。", "* dog "},
        {"Japanese asked", {.japaneseFirst = 1}, 3, "犬", "* dog "},
        {"header line", {}, 0, "", ""},
        {"comment line", {}, 2, "", ""},
        {"end line", {}, 7, "", ""},
        {"line after the end line", {}, 8, "", ""},
        {"unstarred line with asterisk lines only", {.markedOnly = 1}, 4, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(dictionary, c.options);
        RunCommand(Command::enter);
        RunCommand(Command::enter);
        // Sets both flags, so that the double-click has to rebuild; the two Enters before it have
        // moved the position to 1.
        Click(Control::fileOrder);
        desktop.ClearBoxes();
        view->List().Select(c.line);
        view->Controls().SetFocusId(Control::dictionaryList);
        // A double-click shows an item without counting as a step.
        const int pending = view->Counter().PendingSteps();
        Run([&] { view->OnListDoubleClick(); });
        EXPECT_FALSE(view->Practice().IsStale());
        EXPECT_TRUE(view->Practice().IsRestartPending());
        EXPECT_EQ(view->List().Selected(), c.line);
        EXPECT_EQ(view->Counter().PendingSteps(), pending);
        if (c.box.empty()) {
            EXPECT_EQ(desktop.Texts(), std::vector<std::string>{notMatching});
            // Back from 1 to 0: the tables were rebuilt although the line gave no item.
            EXPECT_EQ(view->Practice().Position(), 0);
            EXPECT_EQ(view->Controls().GetFocusId(), Control::dictionaryList);
            continue;
        }
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_EQ(Box(), c.box);
        EXPECT_EQ(view->Controls().GetFocusId(), Control::dictionaryField);
        RunCommand(Command::enter);
        EXPECT_EQ(Box(), c.nextBox);
    }
}

TEST_F(Options, DoubleClickFindsTheQuestionInARandomOrder) {
    StartWith({"one 一", "two 二", "three 三"}, {.random = 1});
    // Still stale after start-up, so the double-click builds again; the generator goes on and
    // gives the order two, three, one.
    view->List().Select(2);
    view->OnListDoubleClick();
    // An item takes two positions: two has 0 and 1, three has 2 and 3, one has 4 and 5.
    EXPECT_EQ(view->Practice().Position(), 2);
    EXPECT_EQ(Box(), "three ");
    RunCommand(Command::enter);
    EXPECT_EQ(Box(), "三");
    RunCommand(Command::enter);
    EXPECT_EQ(Box(), "one ");
}

TEST_F(Options, DoubleClickDoesNothingOutsideTheDictionary) {
    StartWith(dictionary);
    view->List().ClearSelection();
    view->OnListDoubleClick();
    EXPECT_TRUE(view->Practice().IsStale());
    EXPECT_EQ(Box(), "");
    // Six steps reach the last item.
    for (int i = 0; i < 6; ++i)
        RunCommand(Command::enter);
    ASSERT_EQ(view->Practice().Position(), 5);
    RunCommand(Command::showPracticeFile);
    // Row 3 is the first table line in this view but dog in the dictionary; taken for a dictionary
    // line, it would move the position from 5 to 0.
    view->List().Select(3);
    view->OnListDoubleClick();
    EXPECT_EQ(view->Practice().Position(), 5);
    EXPECT_EQ(Box(), "彼は家に帰る。");
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(Options, PracticeFileViewShowsTheCurrentTables) {
    StartWith({"dog 犬", "cat 猫"});
    RunCommand(Command::enter);
    OpenLineEdit();
    Click(Control::japaneseFirst); // not rebuilt before the view
    RunCommand(Command::showPracticeFile);
    // The Enter built the tables with the foreign part first, and they are shown as built: two
    // items of two lines each give the total of 4.
    EXPECT_EQ(view->List().Items(), (std::vector<std::string>{"", SJ("合計 4 行"), "", "1 dog ", SJ("2 犬"),
                                                              "1 cat ", SJ("2 猫")}));
    EXPECT_EQ(view->GetDictionary().Content(), ListContent::practiceFile);
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(LineLabel(), "");
    EXPECT_EQ(U8(view->Controls().TextOf(Control::statusLabel)), "練習ファイルを表示しています");

    StartWith({"/ only a comment"});
    RunCommand(Command::showPracticeFile);
    EXPECT_EQ(view->List().Items(), (std::vector<std::string>{"", SJ("合計 0 行"), ""}));
}

TEST_F(Options, SelectionChangeShowsTheLineAndEndsAnEdit) {
    StartWith(dictionary);
    OpenLineEdit(3);
    view->List().Select(4);
    view->OnListSelectionChanged();
    // The label counts from 1, so index 4 shows as 5; clearing the selection leaves it standing.
    EXPECT_EQ(LineLabel(), "  5行目");
    EXPECT_FALSE(view->IsEditing());
    view->List().ClearSelection();
    view->OnListSelectionChanged();
    EXPECT_EQ(LineLabel(), "  5行目");
}
