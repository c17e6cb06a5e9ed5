#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dictionary/Dictionary.h"
#include "dictionary/NumberPrompt.h"
#include "support/ScriptedDesktop.h"
#include "support/TestSupport.h"
#include "support/ViewFixture.h"
#include "view/Commands.h"

// Shift-JIS lines of UTF-8 fixture texts.
inline std::vector<std::string> SJLines(std::initializer_list<std::string_view> utf8) {
    std::vector<std::string> out;
    for (std::string_view line : utf8)
        out.push_back(SJ(line));
    return out;
}

// A view started on a dictionary of the given Shift-JIS lines.
class DictionaryTest : public ViewFixture {
protected:
    DrillView &StartWith(const std::vector<std::string> &lines, const std::string &name = "dict.txt") {
        path = PrepareDictionary(CrLfLines(lines), name);
        Start();
        desktop.ClearBoxes();
        return *view;
    }
    std::vector<std::string> Items() const { return view->List().Items(); }
    void Select(int index) { view->List().Select(index); }
    const Dictionary &Dict() const { return view->GetDictionary(); }
    bool IsStale() const { return view->Practice().IsStale(); }

    // Takes one practice step: the sequence is built again and is fresh afterwards.
    void TakeStep() {
        RunCommand(Command::enter);
        ASSERT_FALSE(IsStale());
        desktop.ClearBoxes();
    }
    // Opens an F2 edit of a line.
    void OpenEdit(int line) {
        Select(line);
        RunCommand(Command::editLine);
        ASSERT_TRUE(view->IsEditing());
        desktop.ClearBoxes();
    }
    // Puts other content into the list through its command. The manual is read from
    // "Readme.txt" in the current directory, which the test writes.
    void Show(ListContent content) {
        switch (content) {
        case ListContent::nothing: RunCommand(Command::clearList); break;
        case ListContent::dictionary: RunCommand(Command::showCurrentDictionary); break;
        case ListContent::practiceFile: RunCommand(Command::showPracticeFile); break;
        case ListContent::countReport: RunCommand(Command::showEnterCount); break;
        case ListContent::manual: RunCommand(Command::showManual); break;
        }
        ASSERT_EQ(Dict().Content(), content);
        desktop.ClearBoxes();
    }
    // Ctrl+D answered with Yes: the changes are saved and loaded again, so the dictionary is no
    // longer modified and the rebuilt sequence is fresh.
    void SaveAndReload() {
        desktop.ClearBoxes();
        RunCommand(Command::showCurrentDictionary);
        ASSERT_FALSE(Dict().IsModified());
        ASSERT_FALSE(IsStale());
        desktop.ClearBoxes();
    }

    std::string path;
};

// A scripted desktop that also notes the second label of every input box it answers, which
// tells the question asked.
class QuestionRecordingDesktop : public ScriptedDesktop {
public:
    Answer RunDialog(Dialog &dialog) override {
        const Answer result = ScriptedDesktop::RunDialog(dialog);
        if (auto *box = dynamic_cast<NumberPrompt *>(&dialog))
            questions.push_back(box->Caption(1).Text());
        return result;
    }
    std::vector<std::string> questions;
};

// A dictionary on a list of its own, without a view, in a fresh temporary directory.
class DictionaryOnList : public ::testing::Test {
protected:
    // Writes the lines as the file `name`, loads it and makes it the dictionary the list shows.
    void Open(const std::vector<std::string> &lines, const std::string &name = "dict.txt") {
        path = dir.File(name);
        WriteBytes(path, CrLfLines(lines));
        dictionary.SetPath(path);
        dictionary.LoadListFile(path);
        dictionary.SetContent(ListContent::dictionary);
        desktop.ClearBoxes();
    }
    // Runs an operation as a command: a file error becomes the report box.
    template <class F> void Run(F &&f) { DispatchCommand(desktop, std::forward<F>(f)); }

    TempDir dir;
    QuestionRecordingDesktop desktop;
    Form form;
    LineList &list = form.Add<LineList>(Control::dictionaryList);
    Dictionary dictionary{desktop, list};
    std::string path;
};
