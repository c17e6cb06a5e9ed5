/*
 * Checks the text search over the dictionary list: where it starts, how it wraps round, what
 * counts as a match and which texts the dialog refuses. A test queues the dialog's answer on the
 * desktop object and runs a find command; the accepted text and letter-case choice stay in the
 * view's search object, where the next and previous commands pick them up. Results are read from
 * the selected line and the message boxes, so tests that need a clean record clear the boxes
 * first.
 */
#include <gtest/gtest.h>

#include "DictionaryFixture.h"
#include "dictionary/Search.h"
#include "platform/Text.h"

namespace {
class SearchCommands : public DictionaryTest {
protected:
    void Find(const std::string &text, bool matchCase = false) {
        // The answer must be queued before the command opens the dialog. Its second field is true
        // for OK and false for Esc.
        desktop.searchAnswers.push_back({text, true, matchCase});
        RunCommand(Command::find);
    }
    // No selection reads as -1, the same value the tests pass to Select to clear it.
    int Sel() const { return view->List().Selected().value_or(-1); }
    std::string NotFound(const std::string &text) { return text + SJ(" は見つかりませんでした"); }
};
} // namespace

TEST_F(SearchCommands, LetterCaseFoldingOfHalfAndFullWidthLetters) {
    StartWith(SJLines({"Apple", "ａｐｐｌｅ", "ＡＰＰＬＥ", "apple pie", "APPLE"}));
    struct Case {
        const char *text;
        bool matchCase;
        int startSel;
        std::vector<int> found; // Ctrl+F, then each F3
    } cases[] = {
        {"apple", false, -1, {0, 3, 4, 0}},   // half-width letters never find full-width ones
        {"ａｐｐｌｅ", false, -1, {1, 2, 1}}, // full-width lower case finds full-width upper case
        {"ＡＰＰＬＥ", false, 3, {1, 2, 1}},
        {"apple", true, 1, {3, 3}}, // case-sensitive: the only line, found again by F3
        {"ＡＰＰＬＥ", true, -1, {2, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Select(c.startSel);
        desktop.ClearBoxes();
        Find(SJ(c.text), c.matchCase);
        EXPECT_EQ(Sel(), c.found[0]);
        for (std::size_t i = 1; i < c.found.size(); ++i) {
            RunCommand(Command::findNext);
            EXPECT_EQ(Sel(), c.found[i]) << i;
        }
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_EQ(view->GetSearch().MatchCase(), c.matchCase);
        EXPECT_EQ(view->GetSearch().Text(), SJ(c.text));
        // Without letter case the text is compared in its upper-case form.
        const std::string upper = ToUpperSjis(SJ(c.text));
        // With letter case on, the upper-case form matches only if the text was upper case
        // already: true for the full-width capitals, false for "apple".
        EXPECT_EQ(view->GetSearch().LineMatches(upper), !c.matchCase || upper == SJ(c.text));
    }
}

TEST_F(SearchCommands, MatchStartsOnlyOnACharacterBoundary) {
    // "ソ" is 0x83 0x5C: its trail byte is a backslash.
    StartWith({SJ("ソ") + "[", "a\\b", SJ("表")});
    Find("\\");
    EXPECT_EQ(Sel(), 1);
    RunCommand(Command::findNext);
    EXPECT_EQ(Sel(), 1);
    Find("\\["); // in the first line only as the trail byte of "ソ" and the bracket after it
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{NotFound("\\[")});
}

TEST_F(SearchCommands, NotFoundKeepsTheSelectionAndFocusesTheList) {
    StartWith({"apple", "dog"});
    Select(1);
    // The focus is put elsewhere first, so finding it on the list proves that the search moved it.
    view->Controls().SetFocusId(Control::drillBox);
    Find("zebra");
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{NotFound("zebra")});
    EXPECT_EQ(Sel(), 1);
    EXPECT_EQ(view->Controls().GetFocusId(), Control::dictionaryList);
    // The failed text is still remembered, so both directions look for it again and report it.
    for (Command command : {Command::findNext, Command::findPrevious}) {
        desktop.ClearBoxes();
        RunCommand(command);
        EXPECT_EQ(desktop.Texts(), std::vector<std::string>{NotFound("zebra")});
        EXPECT_EQ(Sel(), 1);
    }
}

TEST_F(SearchCommands, WhereEachCommandStartsWithoutASelection) {
    StartWith({"x1", "x2", "x3", "x4"});
    Find("x");
    EXPECT_EQ(Sel(), 0);
    struct Case {
        Command command;
        int from;
        int expected;
    } cases[] = {
        {Command::findNext, -1, 1},    {Command::findPrevious, -1, 3}, {Command::findNext, 3, 0},
        {Command::findPrevious, 0, 3}, {Command::findNext, 1, 2},      {Command::findPrevious, 2, 1},
    };
    for (const auto &c : cases) {
        Select(c.from);
        RunCommand(c.command);
        EXPECT_EQ(Sel(), c.expected) << c.command << " from " << c.from;
    }
    Select(2);
    Find("x");
    EXPECT_EQ(Sel(), 2); // Ctrl+F examines the selected line first
}

TEST_F(SearchCommands, BeforeAnySearchF3FindsTheNextLineThatIsNotEmpty) {
    StartWith({"a", "", "", "b"});
    Select(0);
    RunCommand(Command::findNext);
    EXPECT_EQ(Sel(), 3);
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(SearchCommands, EmptyListFindsNothing) {
    StartWith({});
    Find("a");
    RunCommand(Command::findNext);
    // The boxes are not cleared in between, so there is one entry for Ctrl+F and one for F3.
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{NotFound("a"), NotFound("a")}));
}

TEST_F(SearchCommands, DialogOffersTheLastTextWithTheCheckBoxClear) {
    StartWith({"Apple", "apple"});
    Find("apple", true);
    EXPECT_EQ(Sel(), 1);
    desktop.searchAnswers.push_back({"apple", true, false}); // OK without ticking the box
    RunCommand(Command::findMenu);
    EXPECT_EQ(desktop.dialogOpenTexts, (std::vector<std::string>{"", "apple"}));
    EXPECT_FALSE(view->GetSearch().MatchCase());
    Select(0);
    RunCommand(Command::findNext);
    EXPECT_EQ(Sel(), 1);
    RunCommand(Command::findNext);
    EXPECT_EQ(Sel(), 0); // case-insensitive now

    SearchPrompt dialog(desktop, view->GetSearch().Text());
    // Ticked by hand before opening, so that the clear box afterwards is the work of OnOpen.
    dialog.MatchCaseBox().SetChecked(true);
    dialog.OnOpen();
    EXPECT_EQ(dialog.MatchCaseBox().IsChecked(), false);
    EXPECT_EQ(dialog.TextInput().Text(), "apple");
    EXPECT_EQ(dialog.TextInput().GetLimitText(), 100);
    EXPECT_EQ(dialog.Controls().GetFocusId(), SearchPrompt::Part::text);
    // No value exists until the dialog is entered, which differs from a stored false.
    EXPECT_FALSE(dialog.MatchCaseAtEnter().has_value());
}

// The limit counts bytes although the message speaks of characters: 51 two-byte characters make
// 102 and are refused.
TEST_F(SearchCommands, TextOver100BytesIsRefusedAfterTheCheckBoxCounted) {
    StartWith({"apple"});
    std::string hundredChars;
    for (int i = 0; i < 51; ++i)
        hundredChars += SJ("あ"); // 51 characters, 102 bytes
    desktop.searchAnswers.push_back({hundredChars, true, true});
    // After a refusal the dialog asks again and takes the next answer, so one that closes it must
    // be queued too.
    desktop.searchAnswers.push_back({"", false}); // then Esc
    RunCommand(Command::find);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{SJ("100 文字以内で入力してください。")});
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::exclamation);
    EXPECT_TRUE(view->GetSearch().MatchCase());
    EXPECT_EQ(view->GetSearch().Text(), "");

    desktop.ClearBoxes();
    // Exactly 100 bytes pass, and the text is stored even though no line contains it.
    desktop.searchAnswers.push_back({std::string(100, 'a'), true, false});
    RunCommand(Command::find);
    EXPECT_EQ(view->GetSearch().Text(), std::string(100, 'a'));
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{NotFound(std::string(100, 'a'))});
}

TEST_F(SearchCommands, ALineBreakOrControlCharacterInTheTextIsRefusedByName) {
    // The line with "é" in UTF-8 lets the text be read as UTF-8, so E2 80 A8 is named as U+2028.
    // Where a text holds several such characters the first is named: CR, not the LF after it. The
    // byte order mark literal is split because "caf" are hex digits and would be read as part of
    // the \xBF escape.
    const struct {
        std::string line; // Shift-JIS, or UTF-8 with a character above 0x7F
        std::string text;
        std::string refused;
    } cases[] = {
        {"book x", "book\r\n" + SJ("本"), SJ("改行 (CR)")},
        {"book x", "bo\nok", SJ("改行 (LF)")},
        {"book x", "\x1B", SJ("制御文字 (U+001B)")},
        {"book x", "book\x7F", SJ("制御文字 (U+007F)")},
        {"caf\xC3\xA9 x", "caf\xE2\x80\xA8", SJ("行区切り (U+2028)")},
        {"caf\xC3\xA9 x", "\xE2\x80\xA9", SJ("段落区切り (U+2029)")},
        {"caf\xC3\xA9 x",
         "\xEF\xBB\xBF"
         "caf",
         SJ("バイト順マーク (U+FEFF)")},
        {"caf\xC3\xA9 x", "\xC2\x9B", SJ("制御文字 (U+009B)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        StartWith({"first", c.line});
        Select(0);
        desktop.searchAnswers.push_back({c.text, true, false});
        desktop.searchAnswers.push_back({"", false}); // then Esc
        RunCommand(Command::find);
        EXPECT_EQ(desktop.Texts(),
                  std::vector<std::string>{c.refused + SJ(" が含まれています\n\nその文字を除いてください")});
        EXPECT_EQ(view->GetSearch().Text(), "");
        EXPECT_EQ(Sel(), 0);
    }
    // A TAB is a character a line may hold.
    StartWith({"first", "a\tb"});
    Find("\tb");
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(Sel(), 1);
}

TEST_F(SearchCommands, MenuSearchKeepsAnOpenEditSoEnterWritesTheFoundLine) {
    StartWith({"apple", "dog", "cat"});
    Select(0);
    RunCommand(Command::editLine);
    view->DrillBox().SetText("edited");
    desktop.searchAnswers.push_back({"cat"});
    RunCommand(Command::findMenu);
    EXPECT_TRUE(view->IsEditing());
    RunCommand(Command::enter);
    EXPECT_EQ(Items(), (std::vector<std::string>{"apple", "dog", "edited"}));
}
