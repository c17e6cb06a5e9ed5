/*
 * Checks what an offer to save a changed dictionary leaves behind: the bytes of the dictionary,
 * the name and bytes of its backup, and the message boxes shown on the way. The Save tests work
 * through commands: a line is marked in the list, then the show-current command makes the offer
 * and reloads the file, so a change that was not saved disappears from the list. The SaveOffer
 * test calls the dictionary object itself, which lets it change the recorded kind of list content
 * and see the list without a reload. Answers are queued on the shared desktop object before the
 * offer; with none queued, the yes/no question counts as Yes.
 */
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "DictionaryFixture.h"
#include "platform/File.h"
#include "platform/Text.h"

namespace {
class Save : public DictionaryTest {
protected:
    // Toggles the asterisk of one line: a change in the list only.
    void Mark(int index) {
        // The command acts on the selected line, so the selection comes first. A second call on
        // the same line takes the mark off again.
        Select(index);
        RunCommand(Command::toggleAsterisk);
    }
    // Ctrl+D: offers the save, then reloads the file.
    void SaveThroughShowCurrent() {
        // Boxes of earlier steps are dropped first, so the texts compared afterwards belong to
        // this save alone.
        desktop.ClearBoxes();
        RunCommand(Command::showCurrentDictionary);
    }
    // The names in the start folder, apart from the program's own files.
    std::vector<std::string> FolderNames(const std::filesystem::path &folder) {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // A name with ".kat" anywhere in it is left out, not just one that ends so.
            if (name != "Pocopoco.dat" && name != "Pocopoco.cnt" && name.find(".kat") == std::string::npos)
                names.push_back(name);
        }
        // directory_iterator gives entries in no fixed order; sorting makes the comparison with a
        // literal list stable.
        std::sort(names.begin(), names.end());
        return names;
    }

    const std::string question = SJ("辞書ファイルが変更されています\n\n保存しますか\n\n");
};
} // namespace

// The .txt test ignores letter case, and the backup keeps the stem as it is: WORDS.TXT gives
// WORDS.tx0.
TEST_F(Save, CapitalExtensionGetsLowerCaseBackupAndTheSecondSaveReplacesIt) {
    StartWith({"apple x", "dog y", "cat z"}, "WORDS.TXT");
    const std::string backup = dir.File("WORDS.tx0");
    Mark(0);
    SaveThroughShowCurrent();
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{question, SJ("従来の辞書は ") + backup +
                                                                       SJ(" の名前で保存されます")}));
    EXPECT_EQ(desktop.boxes[0].buttons, MessageButtons::yesNo);
    EXPECT_EQ(ReadBytes(path), "* apple x\r\ndog y\r\ncat z\r\n");
    EXPECT_EQ(ReadBytes(backup), "apple x\r\ndog y\r\ncat z\r\n");
    EXPECT_FALSE(Dict().IsModified());
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"WORDS.TXT", "WORDS.tx0"}));

    // The backup moves one save forward: it now holds the text with the first mark alone, and the
    // unmarked original is on disk no more.
    Mark(1);
    SaveThroughShowCurrent();
    EXPECT_EQ(ReadBytes(path), "* apple x\r\n* dog y\r\ncat z\r\n");
    EXPECT_EQ(ReadBytes(backup), "* apple x\r\ndog y\r\ncat z\r\n");
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"WORDS.TXT", "WORDS.tx0"}));
}

// Covers three lines that text handling could damage: an empty one, one that starts with a
// full-width space, after which the mark is put, and the two bytes 83 5C, one character whose
// second byte equals a backslash.
TEST_F(Save, ListBytesAreWrittenExactly) {
    const std::string kana = SJ("　I run. 私は走る。");
    StartWith({"", kana, std::string("\x83\x5C", 2)});
    Mark(1);
    SaveThroughShowCurrent();
    EXPECT_EQ(ReadBytes(path), "\r\n" + SJ("　* I run. 私は走る。") + "\r\n\x83\x5C\r\n");
}

TEST_F(Save, AnswerNoWritesNothingAndDoesNotAskAgain) {
    StartWith({"apple x"});
    Mark(0);
    desktop.answers.push_back(Answer::no);
    SaveThroughShowCurrent();
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(ReadBytes(path), "apple x\r\n");
    EXPECT_FALSE(Dict().IsModified());
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"dict.txt"});
    // The refused change is gone and the flag is down, so the same command now has nothing to ask
    // about.
    SaveThroughShowCurrent();
    EXPECT_TRUE(desktop.boxes.empty());
}

// The modified flag follows the lines: a mark taken off again leaves nothing to save.
TEST_F(Save, MarkedThenUnmarkedIsNotOffered) {
    StartWith({"apple x", "dog y"});
    Mark(0);
    // Without this check the test would also pass if marking never raised the flag.
    ASSERT_TRUE(Dict().IsModified());
    Mark(0);
    ASSERT_EQ(Items(), (std::vector<std::string>{"apple x", "dog y"}));
    EXPECT_FALSE(Dict().IsModified());
    SaveThroughShowCurrent();
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(ReadBytes(path), "apple x\r\ndog y\r\n");
}

// The names count as a folder as well as a file: the first two cases have them as the parent
// folder, the third as the file itself. Not even the question is shown.
TEST_F(Save, SampleAndReadmeAnywhereInThePathAreNeverWritten) {
    for (const std::string name : {"Sample.txt/d.txt", "Readme.txt/d.txt", "x/Sample.txt"}) {
        SCOPED_TRACE(name);
        std::filesystem::create_directories((dir.Path() / name).parent_path());
        StartWith({"apple x"}, name);
        Mark(0);
        SaveThroughShowCurrent();
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_EQ(ReadBytes(path), "apple x\r\n");
        EXPECT_FALSE(Dict().IsModified());
        EXPECT_EQ(Items(), std::vector<std::string>{"apple x"}); // reloaded: the change is gone
    }
}

TEST_F(Save, ExtensionOtherThanTxtIsRewrittenWithoutBackup) {
    // Each name misses ".txt" in its own way: another extension, a longer one, and the letters
    // without a dot.
    for (const std::string name : {"d.dic", "d.text", "dtxt"}) {
        SCOPED_TRACE(name);
        // The folder is made anew each round, so the final listing can hold just this round's file
        // and would show a stray backup.
        std::filesystem::remove_all(dir.Path() / "sub");
        std::filesystem::create_directory(dir.Path() / "sub");
        StartWith({"apple x"}, "sub/" + name);
        Mark(0);
        SaveThroughShowCurrent();
        EXPECT_EQ(desktop.Texts(),
                  (std::vector<std::string>{question, SJ("辞書の拡張子は .txt にしておいてください")}));
        EXPECT_EQ(ReadBytes(path), "* apple x\r\n");
        EXPECT_EQ(FolderNames(dir.Path() / "sub"), std::vector<std::string>{name});
    }
}

TEST_F(Save, PartlyLoadedDictionaryIsNeverWrittenOver) {
    // The long middle line stops the load, so "cat z" is in the file but not in the list, and
    // writing the list back would lose it.
    const std::string bytes = "apple x\r\n" + std::string(200, 'b') + "\r\ncat z\r\n";
    path = PrepareDictionary(bytes);
    Start();
    ASSERT_TRUE(Dict().IsLoadIncomplete());
    Mark(0);
    SaveThroughShowCurrent();
    // Only the first box is compared; the test does not depend on what may follow it.
    EXPECT_EQ(desktop.Texts()[0], SJ("辞書ファイルは途中までしか読みこまれていないので\n\n"
                                     "保存すると残りの行が失われます\n\nこのため変更は保存しません"));
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"dict.txt"});
}

namespace {
// The offer asked of the dictionary itself, with the list showing something else.
class SaveOffer : public DictionaryOnList {};
} // namespace

// A kind of content other than the dictionary suppresses the offer and keeps the change pending,
// while a missing file changes the wording of the question.
TEST_F(SaveOffer, IsMadeOnlyForTheShownDictionaryAndSaysWhenItsFileIsGone) {
    struct Case {
        const char *what;
        ListContent listContent;
        bool removeFile;
    } cases[] = {
        {"practice file shown", ListContent::practiceFile, false},
        {"report shown", ListContent::countReport, false},
        {"manual shown", ListContent::manual, false},
        {"nothing shown", ListContent::nothing, false},
        {"file gone", ListContent::dictionary, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Opening writes the file afresh, which also restores it after the round that removes it.
        Open({"apple x"});
        list.Select(0);
        ASSERT_TRUE(dictionary.ToggleAsterisk());
        // Only the recorded kind changes; the list still holds the marked line, so the kind alone
        // must hold back the offer.
        dictionary.SetContent(c.listContent);
        if (c.removeFile)
            std::filesystem::remove(path);
        desktop.ClearBoxes();
        // Assigned, not appended: rounds without a question leave their answer unused, and those
        // leftovers would pile up.
        desktop.answers = {Answer::no};
        Run([&] { dictionary.OfferDictionarySave(); });
        if (c.removeFile) {
            // A dictionary gone since it was loaded is said, not dropped silently; No leaves it gone.
            EXPECT_EQ(desktop.Texts(),
                      std::vector<std::string>{SJ("辞書ファイル ") + path +
                                               SJ(" は読みこんだ後に移動または削除されています\n\n"
                                                  "変更した内容をこの名前で保存しますか")});
            EXPECT_FALSE(std::filesystem::exists(path));
        } else {
            EXPECT_TRUE(desktop.boxes.empty());
            EXPECT_TRUE(dictionary.IsModified());
        }
        // The offer by itself does not reload, so the marked line stays in the list in every case,
        // even after No.
        EXPECT_EQ(list.Items(), std::vector<std::string>{"* apple x"});
    }
    // The shown existing dictionary is offered: the question comes.
    Open({"apple x"});
    list.Select(0);
    ASSERT_TRUE(dictionary.ToggleAsterisk());
    desktop.answers.push_back(Answer::no);
    Run([&] { dictionary.OfferDictionarySave(); });
    EXPECT_EQ(desktop.Texts(),
              std::vector<std::string>{SJ("辞書ファイルが変更されています\n\n保存しますか\n\n")});
    EXPECT_EQ(ReadBytes(path), "apple x\r\n");
}
