/*
 * Checks the commands that put "* " and "+ " at the front of dictionary lines or take them off:
 * the menu commands over the whole list or a range, F5 and F6 on the selected line, and the
 * questions that ask for a range. A test loads a list, sets up the selection, focus or open edit,
 * runs a command and compares the whole list with the one expected. Message boxes, selection,
 * focus and the modified state are compared where they matter. Typed numbers are queued on the
 * scripted desktop before the command runs, because the dialogue takes them while the command is
 * still running.
 */
#include <optional>

#include <gtest/gtest.h>

#include "DictionaryFixture.h"
#include "platform/Text.h"

namespace {
// Holds the list that most of these tests load. Its lines cover the forms a command has to tell
// apart, so an expected list names only the lines that change and thereby also checks that the
// others stay.
class Marks : public DictionaryTest {
protected:
    // Index: 0-1 header, 2-13 body, 14 the end line, 15 after it.
    const std::vector<std::string> lines = SJLines({
        "head line",               // 0
        "~~~ start",               // 1
        "apple りんご",            // 2
        "  I eat. 私は食べる。",   // 3
        "* dog 犬",                // 4
        "  * He runs. 彼は走る。", // 5
        "+ go 行く",               // 6
        "*+ run 走る",             // 7
        "*　sky 空",               // 8: asterisk and full-width space
        "/ comment",               // 9
        "",                        // 10
        "123 数",                  // 11
        "  ^^^ indented",          // 12
        "cat 猫",                  // 13
        "^^^",                     // 14
        "bird 鳥",                 // 15
    });

    // The fixture's lines with some replaced.
    std::vector<std::string> With(std::initializer_list<std::pair<int, std::string_view>> changes) {
        // Works on a copy, so `lines` stays the common input. The indexes count from 0 and must
        // lie within the list, as the subscript below does not check them.
        std::vector<std::string> out = lines;
        for (const auto &[index, utf8] : changes)
            out[static_cast<std::size_t>(index)] = SJ(utf8);
        return out;
    }
    // Queues one confirmed entry for each text. The dialogue takes them in order and a refused
    // entry uses one up, so a case with a refusal needs one text more than there are questions.
    void Answer(std::initializer_list<const char *> inputs) {
        for (const char *text : inputs)
            desktop.numberPromptAnswers.push_back({text});
    }
};
} // namespace

TEST_F(Marks, MenuCommandsMarkTheirLinesBetweenHeaderAndEndLine) {
    struct Case {
        Command command;
        std::vector<std::string> expected;
    } cases[] = {
        {Command::markWords, With({{2, "* apple りんご"}, {13, "* cat 猫"}})},
        {Command::unmarkWords, With({{4, "dog 犬"}, {7, "+ run 走る"}, {8, "sky 空"}})},
        {Command::markExamples, With({{3, "  * I eat. 私は食べる。"}})},
        {Command::unmarkExamples, With({{5, "  He runs. 彼は走る。"}})},
        {Command::markAll, With({{2, "* apple りんご"}, {3, "  * I eat. 私は食べる。"}, {13, "* cat 猫"}})},
        {Command::unmarkAll,
         With({{4, "dog 犬"}, {5, "  He runs. 彼は走る。"}, {7, "+ run 走る"}, {8, "sky 空"}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        StartWith(lines);
        // The step and the open edit come before the command because the checks below look at what
        // it does to both: the state becomes stale and the edit closes.
        TakeStep();
        OpenEdit(3);
        // Comes after OpenEdit, so that the command starts with an open edit but no selected line
        // and has to choose a line itself.
        Select(-1);
        RunCommand(c.command);
        EXPECT_EQ(Items(), c.expected);
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_TRUE(Dict().IsModified());
        EXPECT_TRUE(IsStale());
        EXPECT_FALSE(view->IsEditing());
        EXPECT_EQ(view->List().Selected(), 2); // no selection: the first line after the header
        EXPECT_EQ(view->Controls().GetFocusId(), Control::dictionaryList);
    }
}

// The second markAll runs on the result of the first, where every word and example that can take
// an asterisk has one. Index 5 stays selected, whereas a list without a selection moves to the
// first line after the header.
TEST_F(Marks, MarkingTwiceAddsNoSecondMarkAndKeepsTheSelection) {
    StartWith(lines);
    Select(5);
    RunCommand(Command::markAll);
    const std::vector<std::string> once = Items();
    RunCommand(Command::markAll);
    EXPECT_EQ(Items(), once);
    EXPECT_EQ(view->List().Selected(), 5);
}

TEST_F(Marks, WithoutHeaderTheCommandsStartAtTheFirstLine) {
    // There is no "~~~" line here, so the body begins at index 0 rather than after a header.
    StartWith(SJLines({"apple x", "dog y"}));
    RunCommand(Command::markWords);
    EXPECT_EQ(Items(), SJLines({"* apple x", "* dog y"}));
    EXPECT_EQ(view->List().Selected(), 0);
}

// Typed line numbers count from 1 and both ends belong to the range. The third answer picks the
// kind: 0 for words and examples, 1 for words, 2 for examples.
TEST_F(Marks, RangeDialogueAsksThreeTimesAndClampsTheRange) {
    // In the first case 1 to 3 means indexes 0 to 2, of which the header takes 0 and 1, so only
    // "apple" is marked. In the second, 17 is above the 16 lines and is asked again; 4 to 16 then
    // means indexes 3 to 15, where "cat" at 13 is the only word without a mark before the end
    // line, and "bird" at 15 stays bare. In the third, "He runs" at 5 is the only marked example.
    // In the last, 10 to 3 is an empty range and brings no message.
    struct Case {
        const char *what;
        std::initializer_list<const char *> inputs;
        Command command;
        std::vector<std::string> expected;
        std::vector<std::string> messages;
    } cases[] = {
        {"first line inside the header is raised",
         {"1", "3", "0"},
         Command::markRange,
         With({{2, "* apple りんご"}}),
         {}},
        {"end line stops the range; refused numbers are asked again",
         {"4", "17", "16", "1"},
         Command::markRange,
         With({{13, "* cat 猫"}}),
         {SJ("1 から 16 までの数字を入れてください")}},
        {"examples only", {"3", "16", "2"}, Command::unmarkRange, With({{5, "  He runs. 彼は走る。"}}), {}},
        {"first above last changes nothing", {"10", "3", "0"}, Command::markRange, lines, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(lines);
        OpenEdit(9);
        Answer(c.inputs);
        RunCommand(c.command);
        EXPECT_EQ(Items(), c.expected);
        EXPECT_EQ(desktop.Texts(), c.messages);
        // Counts openings, not entries: the second case types four numbers, but the refused 17 is
        // typed over in the same opening.
        EXPECT_EQ(desktop.dialogOpenTexts.size(), 3u);
        // Modified follows the lines: a range that changed none leaves nothing to save.
        EXPECT_EQ(Dict().IsModified(), c.expected != lines);
        // The edit closes even where the range changes no line, unlike after a cancel.
        EXPECT_FALSE(view->IsEditing());
        EXPECT_EQ(view->List().Selected(), 9);
        // Emptied so that the next case counts only its own openings.
        desktop.dialogOpenTexts.clear();
    }
}

// Cancels the first, second and third question in turn, after zero, one and two confirmed answers.
// The open edit and the steps taken must survive, so nothing may be closed or made stale before
// the last answer is in.
TEST_F(Marks, CancelAtAnyRangeQuestionChangesNothing) {
    const std::vector<std::vector<const char *>> confirmed = {{}, {"3"}, {"3", "5"}};
    for (const auto &inputs : confirmed) {
        SCOPED_TRACE(inputs.size());
        StartWith(lines);
        TakeStep();
        OpenEdit(9);
        for (const char *text : inputs)
            desktop.numberPromptAnswers.push_back({text});
        // The false makes this entry a cancel instead of a confirmation.
        desktop.numberPromptAnswers.push_back({"", false});
        RunCommand(Command::markRange);
        EXPECT_EQ(Items(), lines);
        EXPECT_FALSE(Dict().IsModified());
        EXPECT_FALSE(IsStale());
        EXPECT_TRUE(view->IsEditing());
        // One opening for each confirmed answer and one for the cancelled question; no further
        // question may follow a cancel.
        EXPECT_EQ(desktop.dialogOpenTexts.size(), inputs.size() + 1);
        desktop.dialogOpenTexts.clear();
    }
}

// Each refusal shows exactly one box and leaves lines, modified state and steps as they were.
// Sample.txt is refused by its name whatever the list shows, while another dictionary is refused
// only when the list does not show it.
TEST_F(Marks, RefusalsOfTheMenuCommands) {
    const std::string sampleRefusal =
        SJ("Sample.txt では * マークをつけたり\n\nはずしたりすることは出来ません");
    const std::string notShown = SJ("* のオンオフは辞書ファイルを表示しているときだけ有効です");
    struct Case {
        const char *name;
        ListContent listContent;
        std::string message;
    } cases[] = {
        {"Sample.txt", ListContent::dictionary, sampleRefusal},
        {"Sample.txt", ListContent::manual, sampleRefusal}, // the name is tested first
        {"dict.txt", ListContent::manual, notShown},
        {"dict.txt", ListContent::nothing, notShown},
    };
    // A manual with a line the command would mark, were it not refused.
    WriteBytes(dir.File("Readme.txt"), "apple x\r\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(SJLines({"apple x"}), c.name);
        TakeStep();
        if (c.listContent == ListContent::dictionary)
            OpenEdit(0); // an edit can only be open over the dictionary
        else
            Show(c.listContent);
        // Read after Show, so that the comparison is with the lines now in the list, be they the
        // manual's or the dictionary's.
        const std::vector<std::string> before = Items();
        RunCommand(Command::markAll);
        EXPECT_EQ(desktop.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(Items(), before);
        EXPECT_FALSE(Dict().IsModified());
        EXPECT_FALSE(IsStale());
        // In the first case an edit was open, so this shows that even a refused command closes it.
        EXPECT_FALSE(view->IsEditing());
    }
}

// A line may hold 199 bytes, and the mark adds two. The line of 197 bytes just fits; those of 198
// would reach 200 and stay as they are. The three lines left off are counted in one message, and
// the one mark that was set still makes the dictionary modified.
TEST_F(Marks, MarkThatWouldPassTheLineLimitIsLeftOffAndCounted) {
    const std::string fits = "a" + std::string(196, 'x');       // 197 bytes: 199 with the mark
    const std::string tooLong = "b" + std::string(197, 'x');    // 198 bytes
    const std::string indented = "  b" + std::string(195, 'x'); // 198 bytes
    StartWith({fits, tooLong, tooLong, indented});
    RunCommand(Command::markAll);
    EXPECT_EQ(Items(), (std::vector<std::string>{"* " + fits, tooLong, tooLong, indented}));
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{SJ("3 行は長すぎるので * をつけられませんでした")});
    EXPECT_TRUE(Dict().IsModified());
}

// `once` is the line after the first F5 and `twice` after a second F5 on that result. The second
// press need not restore the original: "*dog y" becomes "dog y" and then "* dog y", since a new
// mark is written with a space. Unlike the menu commands, F5 also marks a "+ go" line. Lines of
// digits, Japanese or blanks only stay as they are.
TEST_F(Marks, F5TogglesTheAsteriskOfEachForm) {
    struct Case {
        const char *line;
        const char *once;
        const char *twice;
    } cases[] = {
        {"apple x", "* apple x", "apple x"},
        {"  I run. 私", "  * I run. 私", "  I run. 私"},
        {"　I run.", "　* I run.", "　I run."},
        {"* dog y", "dog y", "* dog y"},
        {"*dog y", "dog y", "* dog y"},
        {"*　sky", "　sky", "　* sky"}, // only the asterisk goes
        {"+ go x", "*+ go x", "+ go x"},
        {"*+ go x", "+ go x", "*+ go x"},
        {"123 数", "123 数", "123 数"},
        {"日本 x", "日本 x", "日本 x"},
        {"", "", ""},
        {"  ", "  ", "  "},
    };
    std::vector<std::string> all;
    for (const auto &c : cases)
        all.push_back(SJ(c.line));
    // Gives the last case a line below it, so that the selection can move to i + 1 in every case.
    all.push_back("last");
    StartWith(all);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].line);
        for (const char *expected : {cases[i].once, cases[i].twice}) {
            // Saving and loading again clears the modified state, so the check below sees only
            // this press and not the one before it.
            SaveAndReload();
            const std::string before = Items()[static_cast<std::size_t>(i)];
            Select(i);
            // Starts the focus somewhere else than the field, so that the check below shows F5
            // moving it there.
            view->Controls().SetFocusId(Control::dictionaryList);
            RunCommand(Command::toggleAsterisk);
            EXPECT_EQ(Items()[static_cast<std::size_t>(i)], SJ(expected));
            EXPECT_EQ(view->List().Selected(), i + 1);
            // A line F5 leaves as it is leaves nothing to save.
            EXPECT_EQ(Dict().IsModified(), SJ(expected) != before);
            // Expected for the unchanged lines too: F5 makes the state stale whether or not it
            // changed the text.
            EXPECT_TRUE(IsStale());
            EXPECT_EQ(view->Controls().GetFocusId(), Control::dictionaryField);
            EXPECT_TRUE(desktop.boxes.empty());
        }
    }
}

// F5 works on the selected line without regard to header or end line: index 0 lies above "~~~" and
// index 3 below "^^^", and both get the asterisk. It also works on Sample.txt, which the menu
// commands refuse, and leaves an open edit open. On the last line there is nothing to move down
// to, so 3 stays selected.
TEST_F(Marks, F5IgnoresHeaderEndLineAndSampleAndStaysOnTheLastLine) {
    StartWith(SJLines({"head x", "~~~", "^^^", "dog y"}), "Sample.txt");
    OpenEdit(1);
    for (int i : {0, 3}) {
        Select(i);
        RunCommand(Command::toggleAsterisk);
    }
    EXPECT_EQ(Items(), SJLines({"* head x", "~~~", "^^^", "* dog y"}));
    EXPECT_EQ(view->List().Selected(), 3);
    EXPECT_TRUE(view->IsEditing());
    EXPECT_TRUE(desktop.boxes.empty());
}

// The "+" goes after the indent or after a leading asterisk, and a second F6 takes it off with its
// space. As with F5, the form may settle: "*+run x" becomes "*run x" and then "*+ run x". A line
// beginning with a digit stays as it is and brings the explanation at each press, while an empty
// line stays as it is without a word.
TEST_F(Marks, F6TogglesTheStartMarkOfEachForm) {
    const std::string explanation =
        SJ("行頭に + マークをつけると記載順に表示させる\nときに、その行が最初に表示されます\n\n"
           "+ マークはアルファベットではじまる行に\nつけてください\n");
    struct Case {
        const char *line;
        const char *once;
        const char *twice;
        bool explained;
    } cases[] = {
        {"apple x", "+ apple x", "apple x", false},
        {"  I run.", "  + I run.", "  I run.", false},
        {"+apple x", "apple x", "+ apple x", false},
        {"* dog y", "*+ dog y", "* dog y", false},
        {"*　dog y", "*+ dog y", "* dog y", false}, // the full-width space becomes "+ ": same length
        {"*dog y", "*+ dog y", "* dog y", false},
        {"*", "*+ ", "* ", false},
        {"*+run x", "*run x", "*+ run x", false},
        {"123 数", "123 数", "123 数", true},
        {"", "", "", false},
    };
    std::vector<std::string> all;
    for (const auto &c : cases)
        all.push_back(SJ(c.line));
    StartWith(all);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].line);
        for (const char *expected : {cases[i].once, cases[i].twice}) {
            SaveAndReload();
            const std::string before = Items()[static_cast<std::size_t>(i)];
            Select(i);
            // Puts the focus on a control outside the list, to show that F6 leaves it there, while
            // F5 moves it to the field.
            view->Controls().SetFocusId(Control::drillBox);
            RunCommand(Command::toggleStartMark);
            EXPECT_EQ(Items()[static_cast<std::size_t>(i)], SJ(expected));
            EXPECT_EQ(view->List().Selected(), i);
            EXPECT_EQ(view->Controls().GetFocusId(), Control::drillBox);
            EXPECT_EQ(Dict().IsModified(), SJ(expected) != before);
            EXPECT_TRUE(IsStale());
            EXPECT_EQ(desktop.Texts(), cases[i].explained ? std::vector<std::string>{explanation}
                                                          : std::vector<std::string>{});
        }
    }
}

// The line label names the selected line after F5, which moves the selection down, and after F6,
// which keeps it, also where an earlier command moved the selection without the label (Ctrl+D).
TEST_F(Marks, LineLabelNamesTheSelectedLineAfterF5AndF6) {
    struct Case {
        const char *trace;
        int clicked; // the line the learner clicks first
        std::vector<Command> commands;
        int selected; // the selection afterwards
    } cases[] = {
        {"F5 moves down", 2, {Command::toggleAsterisk}, 3},
        {"F5 on a line it leaves alone", 11, {Command::toggleAsterisk}, 12},
        {"F5 on the last line", 15, {Command::toggleAsterisk}, 15},
        {"F5 twice", 4, {Command::toggleAsterisk, Command::toggleAsterisk}, 6},
        {"F5 then F6 on an empty line", 9, {Command::toggleAsterisk, Command::toggleStartMark}, 10},
        {"Ctrl+D then F6", 13, {Command::showCurrentDictionary, Command::toggleStartMark}, 2},
        {"F5 then F6 explained", 10, {Command::toggleAsterisk, Command::toggleStartMark}, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.trace);
        StartWith(lines);
        Select(c.clicked);
        // A click is a selection followed by this notice. The assertion after it makes sure the
        // label starts at the clicked line, so that a later match is the commands' doing.
        Run([&] { view->OnListSelectionChanged(); });
        ASSERT_EQ(view->Controls().TextOf(Control::lineLabel),
                  "  " + std::to_string(c.clicked + 1) + SJ("行目"));
        for (Command command : c.commands)
            RunCommand(command);
        EXPECT_EQ(view->List().Selected(), c.selected);
        EXPECT_EQ(view->Controls().TextOf(Control::lineLabel),
                  "  " + std::to_string(c.selected + 1) + SJ("行目"));
    }
}

// Covers three reasons for leaving a line alone: the list shows something else, no line is
// selected, or the mark would take the line past the limit. F5 and F6 each have their own texts.
TEST_F(Marks, F5AndF6RefusalsAndTooLongLines) {
    struct Case {
        Command command;
        ListContent listContent;
        int selection;
        std::string message;
    } cases[] = {
        {Command::toggleAsterisk, ListContent::manual, 0,
         SJ("F5 は辞書ファイルを表示しているときだけ有効です")},
        {Command::toggleAsterisk, ListContent::dictionary, -1,
         SJ("リストの特定の行を選択してから * を押してください")},
        {Command::toggleStartMark, ListContent::practiceFile, 0,
         SJ("F6 は辞書ファイルを表示しているときだけ有効です")},
        {Command::toggleStartMark, ListContent::dictionary, -1,
         SJ("リストの特定の行を選択してから + を押してください")},
        {Command::toggleAsterisk, ListContent::dictionary, 1,
         SJ("1 行は長すぎるので * をつけられませんでした")},
        {Command::toggleStartMark, ListContent::dictionary, 1,
         SJ("1 行は長すぎるので + をつけられませんでした")},
    };
    const std::string tooLong = "b" + std::string(197, 'x'); // 198 bytes
    // A manual with lines the commands would mark, were they not refused.
    WriteBytes(dir.File("Readme.txt"), CrLfLines({"apple x", tooLong}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        StartWith({"apple x", tooLong});
        if (c.listContent != ListContent::dictionary)
            Show(c.listContent);
        const std::vector<std::string> before = Items();
        // Set after Show, so that the index refers to the lines the list now holds.
        Select(c.selection);
        RunCommand(c.command);
        EXPECT_EQ(desktop.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(Items(), before);
        // A mark left off leaves the line, and so the dictionary, as it was.
        EXPECT_FALSE(Dict().IsModified());
    }
}

namespace {
// Asks the questions through the dictionary itself, without a menu command, so that the returned
// range can be checked and not just its effect on the lines.
class LineRangeQuestions : public DictionaryOnList {};
} // namespace

// The three questions of the range dialogue, in order, and the bound of the two line questions:
// the list's line count.
TEST_F(LineRangeQuestions, FirstLineThenLastLineThenTheKind) {
    const std::string outOfRange = SJ("1 から 6 までの数字を入れてください");
    Open(SJLines({"head x", "~~~", "apple x", "  I run.", "cat z", "^^^"}));
    // With 6 lines, 7 is refused and 1 gives first 0; 7 is refused again and 6 gives last 5; 3 is
    // no kind, and 1 gives words. The typed numbers count from 1, the returned ones from 0.
    for (const char *typed : {"7", "1", "7", "6", "3", "1"})
        desktop.numberPromptAnswers.push_back({typed});
    const std::optional<LineRange> range = dictionary.AskLineRange();
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->first, 0);
    EXPECT_EQ(range->last, 5);
    EXPECT_EQ(range->kind, LineKind::words);
    EXPECT_EQ(desktop.questions, SJLines({"最初 の行の入力", "最後 の行の入力", "1: 単語のみ"}));
    EXPECT_EQ(desktop.Texts(),
              (std::vector<std::string>{outOfRange, outOfRange, SJ("0,1,2 のいずれか入力してください")}));
    // Six entries but three openings, since a refused entry is corrected in the box already open.
    EXPECT_EQ(desktop.dialogOpenTexts.size(), 3u);
}

TEST_F(LineRangeQuestions, CancelAtAnyQuestionGivesNoRange) {
    Open(SJLines({"apple x", "dog y", "cat z"}));
    const std::vector<std::vector<const char *>> confirmed = {{}, {"2"}, {"2", "3"}};
    for (const auto &inputs : confirmed) {
        SCOPED_TRACE(inputs.size());
        desktop.questions.clear();
        for (const char *text : inputs)
            desktop.numberPromptAnswers.push_back({text});
        desktop.numberPromptAnswers.push_back({"", false});
        EXPECT_FALSE(dictionary.AskLineRange().has_value());
        EXPECT_EQ(desktop.questions.size(), inputs.size() + 1);
        // The cancel was the last entry queued, so an empty queue shows that each question took
        // exactly one entry.
        EXPECT_TRUE(desktop.numberPromptAnswers.empty());
    }
    EXPECT_EQ(list.Items(), SJLines({"apple x", "dog y", "cat z"}));
    EXPECT_FALSE(dictionary.IsModified());
}
