#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../counter/CountTestSupport.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "support/ViewFixture.h"
#include "view/Frame.h"

// The end without questions (a signal, the session's end, the display gone) and the recovery
// copy it leaves for changes nobody could be asked to save: written, offered at the next start,
// restored on Yes, kept aside on No, and never written over the dictionary without a Yes.

namespace {
class Recovery : public ViewFixture {
protected:
    std::string CopyPath() const { return dir.File("Pocopoco.rcv"); }
    std::string CopyBytes(const std::string &dictPath, const std::string &content) const {
        return "Pocopoco recovery 1\n" + std::to_string(dictPath.size()) + "\n" + dictPath + content;
    }
    // Starts on the dictionary, steps twice and marks the selected line with F5.
    void StartAndMark(const std::string &bytes) {
        dictPath = PrepareDictionary(bytes);
        Start();
        RunCommand(Command::enter);
        RunCommand(Command::enter);
        view->List().Select(0);
        RunCommand(Command::toggleAsterisk);
        ASSERT_TRUE(view->GetDictionary().IsModified());
        view->Controls().SetChecked(Control::randomOrder, true);
    }
    std::string Question() const {
        return SJ("前回保存されなかった変更があります。\n\n辞書ファイル ") + dictPath +
               SJ(" に加えた変更を復元しますか");
    }
    void Restart() {
        view.reset();
        desktop.ClearBoxes();
        Start();
    }

    std::string dictPath;
};
} // namespace

TEST_F(Recovery, EndWithoutQuestionsWritesTheDayAndKeepsTheChangesInTheCopy) {
    const struct {
        const char *name;
        std::string file;
        std::vector<std::string> lines; // after F5 on the first line
        std::string changed;            // the bytes a save would write then
    } cases[] = {
        {"Shift-JIS",
         CrLfLines({"apple " + SJ("りんご"), "dog " + SJ("犬")}),
         {"* apple " + SJ("りんご"), "dog " + SJ("犬")},
         CrLfLines({"* apple " + SJ("りんご"), "dog " + SJ("犬")})},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF" + CrLfLines({"apple りんご", "dog 犬"}),
         {"* apple りんご", "dog 犬"},
         "\xEF\xBB\xBF" + CrLfLines({"* apple りんご", "dog 犬"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.File("Pocopoco.cnt"));
        StartAndMark(c.file);
        const std::string workingFolder = view->Practice().WorkingFolder();
        desktop.ClearBoxes();

        view->EndWithoutQuestions();
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_TRUE(view->HasEnded());
        EXPECT_EQ(ReadBytes(CopyPath()), CopyBytes(dictPath, c.changed));
        EXPECT_EQ(ReadBytes(dictPath), c.file) << "never written without the learner's Yes";
        EXPECT_EQ(ReadBytes(dir.File("Pocopoco.cnt")), CountBytes(20240105, {2}));
        EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")).substr(settings::practiceOptions.offset, 4),
                  std::string("\0\0\0\1", 4));
        EXPECT_FALSE(std::filesystem::exists(workingFolder));
        // The window's close and end that may follow write and ask nothing more.
        const std::string settingsBytes = ReadBytes(dir.File("Pocopoco.dat"));
        EXPECT_TRUE(frame::OnClose(*view, {10, 20, 710, 520}, {1000, 800}));
        Run([&] { view->OnClosed(); });
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")), settingsBytes);
        EXPECT_EQ(ReadBytes(CopyPath()), CopyBytes(dictPath, c.changed));

        // Yes at the next start: the list holds the changes, unsaved; the close's question saves
        // them as any change.
        Restart();
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].text, Question());
        EXPECT_EQ(desktop.boxes[0].buttons, MessageButtons::yesNo);
        EXPECT_FALSE(std::filesystem::exists(CopyPath()));
        EXPECT_TRUE(view->GetDictionary().IsModified());
        EXPECT_EQ(view->GetDictionary().Content(), ListContent::dictionary);
        EXPECT_EQ(view->GetDictionary().Path(), dictPath);
        EXPECT_EQ(view->List().Items(), c.lines);
        EXPECT_EQ(view->Practice().Count(), 4);
        EXPECT_EQ(ReadBytes(dictPath), c.file);
        desktop.ClearBoxes();
        EXPECT_TRUE(frame::OnClose(*view, {10, 20, 710, 520}, {1000, 800}));
        EXPECT_EQ(ReadBytes(dictPath), c.changed);
        Run([&] { view->OnClosed(); });
        view.reset();
        std::filesystem::remove(dir.File("dict.tx0"));
    }
}

TEST_F(Recovery, NoKeepsTheCopyAsideAndTheDictionaryAsItIs) {
    const std::string file = CrLfLines({"apple " + SJ("りんご"), "dog " + SJ("犬")});
    StartAndMark(file);
    view->EndWithoutQuestions();
    const std::string copy = ReadBytes(CopyPath());
    desktop.answers.push_back(Answer::no);
    Restart();
    EXPECT_EQ(desktop.Texts(),
              (std::vector<std::string>{Question(),
                                        SJ("復元しなかった変更は ") + CopyPath() + SJ(".old に残しました")}));
    EXPECT_FALSE(view->GetDictionary().IsModified());
    EXPECT_EQ(view->List().Items(), (std::vector<std::string>{"apple " + SJ("りんご"), "dog " + SJ("犬")}));
    EXPECT_FALSE(std::filesystem::exists(CopyPath()));
    EXPECT_EQ(ReadBytes(CopyPath() + ".old"), copy);
    EXPECT_EQ(ReadBytes(dictPath), file);
    // Not offered again, and a normal close writes no copy.
    Run([&] { view->OnClosed(); });
    Restart();
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(CopyPath()));
}

TEST_F(Recovery, NothingToKeepNoCopyAndACopyMadeBeforeASaveGoes) {
    // No change: nothing is kept. A copy made when the session asked (the program went on), then
    // the learner saved: the next save without questions removes the copy, as it holds nothing
    // the dictionary lacks; a close that asked removes it too.
    PrepareDictionary(CrLfLines({"apple " + SJ("りんご")}));
    Start();
    view->SaveWithoutQuestions();
    EXPECT_FALSE(std::filesystem::exists(CopyPath()));

    StartAndMark(CrLfLines({"apple " + SJ("りんご")}));
    view->SaveWithoutQuestions();
    EXPECT_FALSE(view->HasEnded());
    ASSERT_TRUE(std::filesystem::exists(CopyPath()));
    RunCommand(Command::clearList); // the save offer: Yes
    EXPECT_FALSE(view->GetDictionary().IsModified());
    view->SaveWithoutQuestions();
    EXPECT_FALSE(std::filesystem::exists(CopyPath()));

    RunCommand(Command::showCurrentDictionary);
    view->List().Select(0);
    RunCommand(Command::toggleAsterisk);
    view->SaveWithoutQuestions();
    ASSERT_TRUE(std::filesystem::exists(CopyPath()));
    desktop.answers.push_back(Answer::no);
    EXPECT_TRUE(frame::OnClose(*view, {10, 20, 710, 520}, {1000, 800}));
    Run([&] { view->OnClosed(); });
    EXPECT_FALSE(std::filesystem::exists(CopyPath()));
}

TEST_F(Recovery, DamagedCopyIsSetAsideAndTold) {
    PrepareDictionary(CrLfLines({"apple " + SJ("りんご")}));
    for (const std::string &bytes : {std::string("Pocopoco recovery 1\n99999\n/x"), std::string("junk"),
                                     std::string("Pocopoco recovery 1\n5\n/x")}) {
        SCOPED_TRACE(bytes);
        WriteBytes(CopyPath(), bytes);
        Restart();
        EXPECT_EQ(desktop.Texts(),
                  std::vector<std::string>{CopyPath() + SJ(" は復元用のファイルとして読めないので\n\n") +
                                           CopyPath() + SJ(".bad-1 という名前に変えて残しました")});
        EXPECT_EQ(ReadBytes(CopyPath() + ".bad-1"), bytes);
        EXPECT_FALSE(view->GetDictionary().IsModified());
        std::filesystem::remove(CopyPath() + ".bad-1");
    }
}

namespace {
// A desktop on which the program is told to end while its next question is open.
struct EndingDesktop : ScriptedDesktop {
    Answer MessageBox(const std::string &text, const std::string &caption, MessageButtons buttons,
                      MessageIcon icon) override {
        if (buttons == MessageButtons::yesNo && onQuestion)
            std::exchange(onQuestion, nullptr)();
        return ScriptedDesktop::MessageBox(text, caption, buttons, icon);
    }
    std::function<void()> onQuestion;
};
} // namespace

TEST_F(Recovery, EndWhileTheSaveQuestionIsOpenStillKeepsTheChanges) {
    const std::string file = CrLfLines({"apple " + SJ("りんご"), "dog " + SJ("犬")});
    dictPath = PrepareDictionary(file);
    EndingDesktop ending;
    DrillView v(ending);
    v.OnStart();
    v.List().Select(0);
    DispatchCommand(ending, [&] { v.OnToggleAsterisk(); });
    ending.onQuestion = [&] { v.EndWithoutQuestions(); };
    // The question's box, ended with the program, answers as a closed box does.
    ending.answers.push_back(Answer::no);
    EXPECT_TRUE(frame::OnClose(v, {10, 20, 710, 520}, {1000, 800}));
    EXPECT_TRUE(v.HasEnded());
    EXPECT_EQ(ReadBytes(CopyPath()),
              CopyBytes(dictPath, CrLfLines({"* apple " + SJ("りんご"), "dog " + SJ("犬")})));
    EXPECT_EQ(ReadBytes(dictPath), file);
}
