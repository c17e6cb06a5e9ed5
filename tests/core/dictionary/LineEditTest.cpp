#include <gtest/gtest.h>

#include "DictionaryFixture.h"
#include "platform/Text.h"

namespace {
std::string Repeat(const std::string &s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += s;
    return out;
}

class LineEdit : public DictionaryTest {
protected:
    void Commit() {
        desktop.ClearBoxes();
        Run([&] { view->CommitLineEdit(); });
    }

    const std::string editHint = SJ("修正してください\n\n修正が終わったら Enter を押してください");
    const std::string selectFirst = SJ("行を選択してから F2 を押してください");
    const std::string done = SJ("修正しました");
};
} // namespace

TEST_F(LineEdit, F2CopiesTheLineAndEnterWritesItBack) {
    StartWith(SJLines({"apple x", "dog 犬", "cat z"}));
    view->m_practiceStale = 0;
    Select(1);
    Command(ID_EDIT_LINE);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{editHint});
    EXPECT_EQ(view->m_drillBox.GetWindowText(), SJ("dog 犬"));
    EXPECT_EQ(view->m_editing, 1);
    EXPECT_EQ(view->Form().GetFocusId(), IDC_DRILL_BOX);

    view->m_drillBox.SetWindowText(SJ("* dog 犬です"));
    Commit();
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{done});
    EXPECT_EQ(Items(), SJLines({"apple x", "* dog 犬です", "cat z"}));
    EXPECT_EQ(view->m_dictList.GetCurSel(), 1);
    EXPECT_EQ(view->m_editing, 0);
    EXPECT_EQ(view->m_dictModified, 1);
    EXPECT_EQ(view->m_practiceStale, 1);
}

TEST_F(LineEdit, CommittedTextIsCutWithinTheLineLimitOnACharacterBoundary) {
    struct Case {
        std::string typed;
        std::string stored;
    } cases[] = {
        {"", ""},
        {std::string(199, 'a'), std::string(199, 'a')},
        {std::string(250, 'a'), std::string(199, 'a')},
        {"a" + Repeat(SJ("あ"), 100), "a" + Repeat(SJ("あ"), 99)}, // 201 bytes: 199
        {Repeat(SJ("あ"), 100), Repeat(SJ("あ"), 99)},             // 200 bytes: 198, never half a character
        // A damaged byte the drill box brought back as it was, unchanged by the commit.
        {std::string("\x80\xFD x", 4), std::string("\x80\xFD x", 4)},
    };
    StartWith({"first", "second"});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.size());
        Select(0);
        view->m_editing = 0;
        Command(ID_EDIT_LINE);
        view->m_drillBox.SetWindowText(c.typed);
        Commit();
        EXPECT_EQ(Items()[0], c.stored);
        EXPECT_EQ(Items().size(), 2u);
    }
}

TEST_F(LineEdit, UnchangedCommitStillCountsAsAChange) {
    const std::string line =
        std::string("\x81\x60 ", 3) + SJ("波ダッシュ"); // a code with duplicates elsewhere
    StartWith({line});
    Select(0);
    Command(ID_EDIT_LINE);
    Commit();
    EXPECT_EQ(Items()[0], line);
    EXPECT_EQ(view->m_dictModified, 1);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{done});
}

TEST_F(LineEdit, Refusals) {
    struct Case {
        const char *what;
        int listContent;
        int selection;
        int editing;
        std::vector<std::string> messages;
    } cases[] = {
        {"list shows no dictionary", 3, 0, 0, {SJ("F2 は辞書ファイルを表示しているときだけ有効です")}},
        {"no line selected", 1, -1, 0, {SJ("行を選択してから F2 を押してください")}},
        {"edit already open", 1, 0, 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StartWith({"apple x"});
        view->m_drillBox.SetWindowText("box");
        view->m_listContent = c.listContent;
        view->m_editing = c.editing;
        Select(c.selection);
        Command(ID_EDIT_LINE);
        EXPECT_EQ(desktop.Texts(), c.messages);
        EXPECT_EQ(view->m_drillBox.GetWindowText(), "box");
        EXPECT_EQ(view->m_editing, c.editing);
    }
}

TEST_F(LineEdit, EnterWithoutSelectionKeepsTheEditOpen) {
    StartWith({"apple x"});
    Select(0);
    Command(ID_EDIT_LINE);
    Select(-1);
    Commit();
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{selectFirst});
    EXPECT_EQ(view->m_editing, 1);
    EXPECT_EQ(view->m_dictModified, 0);
}

TEST_F(LineEdit, F5DuringAnEditMovesTheLineTheCommitWrites) {
    StartWith({"apple x", "dog y", "cat z"});
    Select(0);
    Command(ID_EDIT_LINE);
    view->m_drillBox.SetWindowText("edited");
    Command(ID_TOGGLE_ASTERISK);
    EXPECT_EQ(view->m_editing, 1);
    Commit();
    EXPECT_EQ(Items(), (std::vector<std::string>{"* apple x", "edited", "cat z"}));
    EXPECT_EQ(view->m_dictList.GetCurSel(), 1);
}

TEST_F(LineEdit, WhichCommandsEndAnOpenEdit) {
    struct Case {
        int command;
        int editingAfter;
    } cases[] = {
        {ID_SHOW_CURRENT_DICTIONARY, 0},
        {ID_SHOW_CURRENT_DICTIONARY_KEY, 0},
        {ID_CLEAR_LIST, 0},
        {ID_SHOW_MANUAL, 0},
        {ID_MARK_WORDS, 0},
        {ID_UNMARK_WORDS, 0},
        {ID_MARK_EXAMPLES, 0},
        {ID_UNMARK_EXAMPLES, 0},
        {ID_MARK_ALL, 0},
        {ID_UNMARK_ALL, 0},
        {ID_FIND, 0}, // cancelled dialog
        {ID_FIND_NEXT, 0},
        {ID_FIND_PREVIOUS, 0},
        {ID_TOGGLE_ASTERISK, 1},
        {ID_TOGGLE_START_MARK, 1},
        {ID_FIND_MENU, 1},  // cancelled dialog
        {ID_MARK_RANGE, 1}, // cancelled at the first question
        {ID_FILE_OPEN, 1},  // cancelled file dialog
    };
    WriteBytes(dir.File("Readme.txt"), "manual\r\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        StartWith({"apple x", "dog y"});
        Select(0);
        Command(ID_EDIT_LINE);
        ASSERT_EQ(view->m_editing, 1);
        Command(c.command);
        EXPECT_EQ(view->m_editing, c.editingAfter);
    }
}
