#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DictionaryFixture.h"
#include "dictionary/EditHistory.h"
#include "platform/Text.h"
#include "view/Frame.h"

namespace {
class Undo : public DictionaryTest {
protected:
    // 0 header, 1 "~~~", 2-4 body.
    const std::vector<std::string> lines = SJLines({"head", "~~~", "apple りんご", "dog 犬", "cat 猫"});
    const std::string fileBytes = CrLfLines(lines);
    const std::string saveQuestion = SJ("辞書ファイルが変更されています\n\n保存しますか\n\n");

    // The close of the window: true when it went on; the boxes it showed are in desktop.
    bool Close() { return frame::OnClose(*view, {10, 10, 700, 500}, {1000, 800}); }
    void Edit(int line, const std::string &text) {
        OpenEdit(line);
        view->DrillBox().SetText(text);
        RunCommand(Command::enter);
    }
};
} // namespace

// Each kind of change is taken back in turn, then made again, and the file is never written.
TEST_F(Undo, EveryKindOfChangeIsTakenBackToTheLoadedLinesAndMadeAgain) {
    StartWith(lines);
    std::vector<std::vector<std::string>> states{Items()};
    Select(2);
    RunCommand(Command::toggleAsterisk); // F5
    states.push_back(Items());
    Select(3);
    RunCommand(Command::toggleStartMark); // F6
    states.push_back(Items());
    Edit(4, SJ("cat ねこ"));
    states.push_back(Items());
    RunCommand(Command::unmarkAll);
    states.push_back(Items());
    desktop.numberPromptAnswers = {{"3"}, {"5"}, {"0"}};
    RunCommand(Command::markRange);
    states.push_back(Items());
    ASSERT_EQ(states.back(), SJLines({"head", "~~~", "* apple りんご", "+ dog 犬", "* cat ねこ"}));
    desktop.ClearBoxes();

    for (std::size_t k = states.size() - 1; k-- > 0;) {
        SCOPED_TRACE(k);
        TakeStep();
        EXPECT_TRUE(view->RunKeyCommand(Command::undo));
        EXPECT_EQ(Items(), states[k]);
        EXPECT_EQ(Dict().IsModified(), k != 0);
        EXPECT_TRUE(IsStale()) << "the sequence is built again at the next step";
        EXPECT_GE(view->List().Selected(), 2);
    }
    RunCommand(Command::undo); // nothing left to take back
    EXPECT_EQ(Items(), states.front());
    for (std::size_t k = 1; k < states.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(view->RunKeyCommand(Command::redo));
        EXPECT_EQ(Items(), states[k]);
        EXPECT_TRUE(Dict().IsModified());
    }
    RunCommand(Command::redo);
    EXPECT_EQ(Items(), states.back());
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(ReadBytes(path), fileBytes);
}

TEST_F(Undo, ANewChangeDropsWhatWasTakenBack) {
    StartWith(lines);
    Select(2);
    RunCommand(Command::toggleAsterisk);
    RunCommand(Command::undo);
    Select(4);
    RunCommand(Command::toggleAsterisk);
    const std::vector<std::string> now = Items();
    RunCommand(Command::redo);
    EXPECT_EQ(Items(), now);
    EXPECT_EQ(Items(), SJLines({"head", "~~~", "apple りんご", "dog 犬", "* cat 猫"}));
    RunCommand(Command::undo);
    EXPECT_EQ(Items(), lines);
}

// Whether the close asks follows the lines, not the commands: a mark taken off again, by undo or
// by its own key, leaves nothing to save.
TEST_F(Undo, TheCloseAsksOnlyWhenTheLinesDifferFromTheFile) {
    struct Case {
        const char *what;
        std::vector<Command> commands; // on line 2 each
        bool asks;
    } cases[] = {
        {"a mark", {Command::toggleAsterisk}, true},
        {"a mark undone", {Command::toggleAsterisk, Command::undo}, false},
        {"a mark and its unmark", {Command::toggleAsterisk, Command::toggleAsterisk}, false},
        {"a mark-all undone and made again", {Command::markAll, Command::undo, Command::redo}, true},
        {"a mark-all, unmark-all, undo twice",
         {Command::markAll, Command::unmarkAll, Command::undo, Command::undo},
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(lines);
        for (const Command command : c.commands) {
            Select(2);
            RunCommand(command);
        }
        desktop.ClearBoxes();
        desktop.answers.push_back(Answer::no);
        EXPECT_TRUE(Close());
        EXPECT_EQ(desktop.Texts(),
                  c.asks ? std::vector<std::string>{saveQuestion} : std::vector<std::string>{});
        EXPECT_EQ(ReadBytes(path), fileBytes);
        view.reset();
    }
}

// A save makes the lines as they are the file's: undo then gives a change to save, redo none.
TEST_F(Undo, AfterASaveUndoLeavesTheFileAsSavedAndAChangeToSave) {
    StartWith(lines);
    Select(2);
    RunCommand(Command::toggleAsterisk);
    Run([&] { view->OfferDictionarySave(); }); // Yes
    const std::string saved = ReadBytes(path);
    ASSERT_NE(saved, fileBytes);
    ASSERT_FALSE(Dict().IsModified());

    RunCommand(Command::undo);
    EXPECT_EQ(Items(), lines);
    EXPECT_TRUE(Dict().IsModified());
    EXPECT_EQ(ReadBytes(path), saved);
    RunCommand(Command::redo);
    EXPECT_FALSE(Dict().IsModified());
    desktop.ClearBoxes();
    EXPECT_TRUE(Close());
    EXPECT_TRUE(desktop.boxes.empty());
}

// Undo works on the dictionary the list shows, and the history ends where the lines come from the
// file again.
TEST_F(Undo, ALoadEndsTheHistoryAndAnotherListIsNeverUndone) {
    struct Case {
        const char *what;
        Command command;
        Answer answer; // to the save offer
    } cases[] = {
        {"Ctrl+D, saved", Command::showCurrentDictionary, Answer::yes},
        {"Ctrl+D, not saved", Command::showCurrentDictionary, Answer::no},
        {"the practice file", Command::showPracticeFile, Answer::no},
        {"the Enter count", Command::showEnterCount, Answer::no},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(lines);
        Select(2);
        RunCommand(Command::toggleAsterisk);
        desktop.answers.push_back(c.answer);
        RunCommand(c.command);
        const std::vector<std::string> shown = Items();
        RunCommand(Command::undo);
        EXPECT_EQ(Items(), shown);
        EXPECT_FALSE(Dict().IsModified());
        if (Dict().Content() != ListContent::dictionary)
            RunCommand(Command::showCurrentDictionary);
        const std::vector<std::string> loaded = Items();
        EXPECT_EQ(CrLfLines(loaded), ReadBytes(path));
        EXPECT_FALSE(Dict().History().CanUndo());
        RunCommand(Command::undo);
        EXPECT_EQ(Items(), loaded);
    }
}

// While an F2 edit is open, Ctrl+Z and Ctrl+Y are the drill box's own keys.
TEST_F(Undo, AnOpenEditLeavesTheKeysToTheDrillBox) {
    StartWith(lines);
    Select(2);
    RunCommand(Command::toggleAsterisk);
    OpenEdit(3);
    EXPECT_FALSE(view->RunKeyCommand(Command::undo));
    EXPECT_FALSE(view->RunKeyCommand(Command::redo));
    EXPECT_TRUE(view->IsEditing());
    EXPECT_EQ(Items()[2], SJ("* apple りんご"));
}

TEST(EditHistory, TheOldestChangesGoFirstWhenTheHistoryIsFull) {
    const std::string text(1000, 'a');
    EditHistory history(10 * 1000);
    for (int i = 0; i < 20; ++i)
        history.Record({{i, text, text + "b"}});
    EXPECT_LE(history.Bytes(), 10u * 1000);
    int undone = 0;
    int last = 20;
    while (const LinesChange *change = history.Undo()) {
        EXPECT_EQ(change->front().index, last - 1);
        last = change->front().index;
        ++undone;
    }
    EXPECT_GT(undone, 0);
    EXPECT_LT(undone, 20);
    // The lines whose change was forgotten still differ from the file.
    EXPECT_TRUE(history.DiffersFromSaved());
    // One change over the limit alone is still kept.
    EditHistory small(10);
    small.Record({{0, text, ""}});
    EXPECT_NE(small.Undo(), nullptr);
    EXPECT_FALSE(small.DiffersFromSaved());
}
