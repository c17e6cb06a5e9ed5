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
        RunCommand(Command::enter); // Enter writes an open edit back
    }

    const std::string editHint =
        SJ("修正してください\n\n修正が終わったら Enter を押してください\nEsc: 修正の取り消し\n");
    const std::string selectFirst = SJ("行を選択してから F2 を押してください");
    const std::string done = SJ("修正しました");
};
} // namespace

TEST_F(LineEdit, F2CopiesTheLineAndEnterWritesItBack) {
    StartWith(SJLines({"apple x", "dog 犬", "cat z"}));
    TakeStep();
    Select(1);
    const std::string keys = view->HelpLabel().Text();
    RunCommand(Command::editLine);
    // The prompt is beside the box, not in a message box that would take the keys typed.
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(view->HelpLabel().Text(), editHint);
    EXPECT_EQ(view->DrillBox().Text(), SJ("dog 犬"));
    EXPECT_TRUE(view->IsEditing());
    EXPECT_EQ(view->Controls().GetFocusId(), Control::drillBox);

    view->DrillBox().SetText(SJ("* dog 犬です"));
    Commit();
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{done});
    EXPECT_EQ(Items(), SJLines({"apple x", "* dog 犬です", "cat z"}));
    EXPECT_EQ(view->List().Selected(), 1);
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(view->HelpLabel().Text(), keys);
    EXPECT_TRUE(Dict().IsModified());
    EXPECT_TRUE(IsStale());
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
        RunCommand(Command::editLine);
        ASSERT_TRUE(view->IsEditing());
        view->DrillBox().SetText(c.typed);
        Commit();
        EXPECT_EQ(Items()[0], c.stored);
        EXPECT_EQ(Items().size(), 2u);
    }
}

// The modified flag follows the lines: a commit that leaves them as they were leaves nothing to
// save and nothing to undo.
TEST_F(LineEdit, UnchangedCommitLeavesNothingToSave) {
    const std::string line =
        std::string("\x81\x60 ", 3) + SJ("波ダッシュ"); // a code with duplicates elsewhere
    StartWith({line});
    Select(0);
    RunCommand(Command::editLine);
    Commit();
    EXPECT_EQ(Items()[0], line);
    EXPECT_FALSE(Dict().IsModified());
    EXPECT_FALSE(Dict().History().CanUndo());
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{done});
}

TEST_F(LineEdit, EscEndsTheEditAndTheBoxShowsWhatItShowedBefore) {
    StartWith(SJLines({"apple りんご", "dog 犬"}));
    const std::string keys = view->HelpLabel().Text();
    TakeStep(); // the question
    TakeStep(); // its answer, waiting for its grade
    const std::string shown = view->DrillBox().Text();
    ASSERT_EQ(shown, SJ("りんご"));
    OpenEdit(1);
    view->DrillBox().SetText(SJ("dog 犬です"));
    EXPECT_TRUE(view->RunKeyCommand(Command::cancelLineEdit));
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(view->DrillBox().Text(), shown);
    EXPECT_EQ(view->HelpLabel().Text(), keys);
    EXPECT_EQ(Items(), SJLines({"apple りんご", "dog 犬"}));
    EXPECT_FALSE(Dict().IsModified());
    EXPECT_FALSE(IsStale());
    // The answer still waits for its grade: Backspace gives it ×, and Enter drills on.
    EXPECT_TRUE(view->RunKeyCommand(Command::gradeWrong));
    EXPECT_EQ(view->Round().wrong, 1);
    Commit();
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(Items(), SJLines({"apple りんご", "dog 犬"}));

    // Without an open edit Esc is no command: the key goes to the control.
    view->DrillBox().SetText("box");
    EXPECT_FALSE(view->RunKeyCommand(Command::cancelLineEdit));
    EXPECT_EQ(view->DrillBox().Text(), "box");
}

TEST_F(LineEdit, CharactersTheLearnerDidNotChangeKeepTheirBytes) {
    // Three characters with two Shift-JIS codes each; the drill box gives back the other code.
    const std::string kanji("\xED\x40", 2), nearlyEqual("\x87\x90", 2), one("\xFA\x4A", 2);
    const std::string notSign("\xEE\xF9", 2), hon("\x96\x7B", 2); // EEF9 comes back as 81CA
    // What the drill box hands back: the text as Unicode, turned into Shift-JIS again.
    auto throughTheBox = [](const std::string &sjis) { return *Utf8ToCp932(Cp932ToUtf8(sjis)); };
    ASSERT_EQ(throughTheBox(kanji + nearlyEqual + one), "\xFA\x5C\x81\xE0\x87\x54");
    struct Case {
        const char *what;
        std::string line;
        std::string edited; // the learner's text, before the box encodes it
        std::string stored;
    } cases[] = {
        {"unchanged", kanji + " ab " + nearlyEqual + " cd " + one,
         kanji + " ab " + nearlyEqual + " cd " + one, kanji + " ab " + nearlyEqual + " cd " + one},
        {"middle edited", kanji + " ab " + nearlyEqual + " cd " + one,
         kanji + " xyz " + nearlyEqual + " cd " + one, kanji + " xyz " + nearlyEqual + " cd " + one},
        {"start edited", "ab " + kanji + one, "x " + kanji + one, "x " + kanji + one},
        {"end edited", kanji + one + " ab", kanji + one + " a", kanji + one + " a"},
        {"one of two removed", kanji + kanji, kanji, kanji},
        // A character the learner types is new: it gets the box's code, the old ones keep theirs.
        {"inserted", "a" + nearlyEqual + "b", "a" + nearlyEqual + nearlyEqual + "b",
         "a" + nearlyEqual + "\x81\xE0" + "b"},
        {"replaced", nearlyEqual + "a" + nearlyEqual, nearlyEqual + one + nearlyEqual,
         nearlyEqual + "\x87\x54" + nearlyEqual},
        // Edits on both sides of an untouched character.
        {"both ends edited", "Xnec " + kanji + " both " + hon + " Y", "Znec " + kanji + " both " + hon + " W",
         "Znec " + kanji + " both " + hon + " W"},
        {"edits between every two", kanji + "a" + nearlyEqual + "b" + notSign + "c" + one,
         kanji + "1" + nearlyEqual + "22" + notSign + one + "3",
         kanji + "1" + nearlyEqual + "22" + notSign + one + "3"},
        {"a word moved", "dog " + notSign + " cat", "cat " + notSign + " dog", "cat " + notSign + " dog"},
        {"all around", nearlyEqual, "<" + nearlyEqual + ">", "<" + nearlyEqual + ">"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StartWith({"first", c.line});
        OpenEdit(1);
        ASSERT_EQ(view->DrillBox().Text(), c.line);
        view->DrillBox().SetText(throughTheBox(c.edited));
        Commit();
        EXPECT_EQ(desktop.Texts(), std::vector<std::string>{done});
        EXPECT_EQ(Items(), (std::vector<std::string>{"first", c.stored}));
    }
}

TEST_F(LineEdit, LineBreaksAndControlCharactersAreRefusedByName) {
    const std::string shiftJisLine = SJ("book 本");
    const std::string utf8Line = "caf\xC3\xA9 \xE5\x96\xAB";
    struct Case {
        std::string line;
        std::string inserted;
        std::string refused; // the character named, or none: the commit goes through
    } cases[] = {
        {shiftJisLine, "\r\n", SJ("改行 (CR)")},
        {shiftJisLine, "\n", SJ("改行 (LF)")},
        {shiftJisLine, "\r", SJ("改行 (CR)")},
        {shiftJisLine, "\x01", SJ("制御文字 (U+0001)")},
        {shiftJisLine, "\x1B", SJ("制御文字 (U+001B)")},
        {shiftJisLine, "\x7F", SJ("制御文字 (U+007F)")},
        {shiftJisLine, std::string(1, '\0'), SJ("制御文字 (U+0000)")},
        {shiftJisLine, "\t", ""},
        {shiftJisLine, SJ("ソ表"), ""}, // a trail byte is no character of its own
        {utf8Line, "\r\n", SJ("改行 (CR)")},
        {utf8Line, "\x01", SJ("制御文字 (U+0001)")},
        {utf8Line, "\x7F", SJ("制御文字 (U+007F)")},
        {utf8Line, "\xC2\x85", SJ("制御文字 (U+0085)")},
        {utf8Line, "\xE2\x80\xA8", SJ("行区切り (U+2028)")},
        {utf8Line, "\xE2\x80\xA9", SJ("段落区切り (U+2029)")},
        {utf8Line, "\xEF\xBB\xBF", SJ("バイト順マーク (U+FEFF)")},
        {utf8Line, "\t", ""},
        {utf8Line, "\xE2\x80\x8B", ""}, // a zero-width space is a character like any other
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.inserted));
        StartWith({"first", c.line});
        OpenEdit(1);
        const std::string edited = c.line.substr(0, 3) + c.inserted + c.line.substr(3);
        view->DrillBox().SetText(edited);
        Commit();
        if (c.refused.empty()) {
            EXPECT_EQ(desktop.Texts(), std::vector<std::string>{done});
            EXPECT_EQ(Items(), (std::vector<std::string>{"first", edited}));
            continue;
        }
        EXPECT_EQ(desktop.Texts(), std::vector<std::string>{c.refused + SJ(" は入力できません")});
        EXPECT_EQ(Items(), (std::vector<std::string>{"first", c.line}));
        EXPECT_FALSE(Dict().IsModified());
        EXPECT_TRUE(view->IsEditing()) << "the learner can take the character out";
        EXPECT_EQ(view->DrillBox().Text(), edited);
    }
}

TEST_F(LineEdit, AControlByteTheLineAlreadyHeldStaysWhenAnotherPartIsEdited) {
    // A stray LF inside a CR LF line and a control byte, as the file held them.
    path = PrepareDictionary("first\r\nab\ncd\x01 x\r\n");
    Start();
    ASSERT_EQ(Items(), (std::vector<std::string>{"first", "ab\ncd\x01 x"}));
    OpenEdit(1);
    view->DrillBox().SetText("ab\ncd\x01 xyz");
    Commit();
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{done});
    EXPECT_EQ(Items(), (std::vector<std::string>{"first", "ab\ncd\x01 xyz"}));
}

TEST_F(LineEdit, Refusals) {
    struct Case {
        const char *what;
        ListContent listContent;
        int selection;
        bool editing;
        std::vector<std::string> messages;
    } cases[] = {
        {"list shows no dictionary",
         ListContent::countReport,
         0,
         false,
         {SJ("F2 は辞書ファイルを表示しているときだけ有効です")}},
        {"no line selected",
         ListContent::dictionary,
         -1,
         false,
         {SJ("行を選択してから F2 を押してください")}},
        {"edit already open", ListContent::dictionary, 0, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StartWith({"apple x"});
        if (c.editing)
            OpenEdit(0);
        if (c.listContent != ListContent::dictionary)
            Show(c.listContent);
        view->DrillBox().SetText("box");
        Select(c.selection);
        RunCommand(Command::editLine);
        EXPECT_EQ(desktop.Texts(), c.messages);
        EXPECT_EQ(view->DrillBox().Text(), "box");
        EXPECT_EQ(view->IsEditing(), c.editing);
    }
}

TEST_F(LineEdit, EnterWithoutSelectionKeepsTheEditOpen) {
    StartWith({"apple x"});
    Select(0);
    RunCommand(Command::editLine);
    Select(-1);
    Commit();
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{selectFirst});
    EXPECT_TRUE(view->IsEditing());
    EXPECT_FALSE(Dict().IsModified());
}

TEST_F(LineEdit, F5DuringAnEditMovesTheLineTheCommitWrites) {
    StartWith({"apple x", "dog y", "cat z"});
    Select(0);
    RunCommand(Command::editLine);
    view->DrillBox().SetText("edited");
    RunCommand(Command::toggleAsterisk);
    EXPECT_TRUE(view->IsEditing());
    Commit();
    EXPECT_EQ(Items(), (std::vector<std::string>{"* apple x", "edited", "cat z"}));
    EXPECT_EQ(view->List().Selected(), 1);
}

TEST_F(LineEdit, WhichCommandsEndAnOpenEdit) {
    struct Case {
        Command command;
        bool editingAfter;
    } cases[] = {
        {Command::showCurrentDictionary, false},
        {Command::showCurrentDictionaryKey, false},
        {Command::clearList, false},
        {Command::showManual, false},
        {Command::markWords, false},
        {Command::unmarkWords, false},
        {Command::markExamples, false},
        {Command::unmarkExamples, false},
        {Command::markAll, false},
        {Command::unmarkAll, false},
        {Command::find, false}, // cancelled dialog
        {Command::findNext, false},
        {Command::findPrevious, false},
        {Command::toggleAsterisk, true},
        {Command::toggleStartMark, true},
        {Command::findMenu, true},         // cancelled dialog
        {Command::markRange, true},        // cancelled at the first question
        {Command::chooseDictionary, true}, // cancelled file dialog
    };
    WriteBytes(dir.File("Readme.txt"), "manual\r\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        StartWith({"apple x", "dog y"});
        Select(0);
        RunCommand(Command::editLine);
        ASSERT_TRUE(view->IsEditing());
        RunCommand(c.command);
        EXPECT_EQ(view->IsEditing(), c.editingAfter);
    }
}
