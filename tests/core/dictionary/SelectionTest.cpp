/*
 * Exercises choosing, clearing and reloading the dictionary, and showing the manual, through the
 * view's commands against a scripted desktop. A test writes files into its own folder, starts the
 * view, queues the answers for the file dialog and the save question, and only then runs the
 * command that consumes them. It then compares the list, the drill box, the labels and the
 * dictionary's path and content kind with what is expected. Several tests also read the settings
 * file from disk, or drop the view and start it again, to show what outlives a run.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "DictionaryFixture.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "settings/Settings.h"

namespace {
// Adds to the dictionary fixture two readers for what a command leaves behind and the message
// texts that several tests compare, held in Shift-JIS because the desktop records them that way.
class Selection : public DictionaryTest {
protected:
    // Reads the settings file afresh, so it shows what was written to disk and not what the view
    // holds in memory. It returns the whole 100-byte field from offset 104, so a comparison covers
    // the bytes after the path too. A file shorter than 104 bytes makes substr throw.
    std::string StoredDictionaryField() { return ReadBytes(dir.File("Pocopoco.dat")).substr(104, 100); }
    std::string Status() { return view->Controls().TextOf(Control::statusLabel); }

    const std::string firstRun =
        SJ("まだ一度も辞書が登録されていません\n\nまだ自作の辞書を作成していなかったら\n\n"
           "Sample.txt を選択してください\n\n");
    const std::string shown = SJ("辞書ファイルを下のリストに表示しています");
    const std::string question = SJ("辞書ファイルが変更されています\n\n保存しますか\n\n");
};
} // namespace

TEST_F(Selection, FirstChoiceShowsTheHintThenLoadsAndStoresTheFile) {
    WriteBytes(dir.File("words.txt"), "apple x\r\ndog y\r\n");
    Start();
    // Leftover text, so that the empty drill box checked below proves that the load cleared it.
    view->DrillBox().SetText("old item");
    desktop.fileDialogAnswers.push_back(dir.File("words.txt"));
    RunCommand(Command::chooseDictionary);

    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{firstRun});
    ASSERT_EQ(desktop.fileDialogRequests.size(), 1u);
    EXPECT_EQ(desktop.fileDialogRequests[0].defaultExtension, "txt");
    // Nothing was chosen before, so the dialog has no file name to offer.
    EXPECT_EQ(desktop.fileDialogRequests[0].initialName, "");
    EXPECT_EQ(desktop.fileDialogRequests[0].filter, SJ("テキストファイル(*.txt) | *.txt"));
    EXPECT_TRUE(desktop.fileDialogRequests[0].mustExist);
    EXPECT_EQ(Dict().Path(), dir.File("words.txt"));
    // The field on disk is already up to date while the view still runs; storing does not wait for
    // the close.
    EXPECT_EQ(StoredDictionaryField(), settings::PathFieldBytes(dir.File("words.txt")));
    EXPECT_EQ(Items(), (std::vector<std::string>{"apple x", "dog y"}));
    EXPECT_EQ(view->DrillBox().Text(), "");
    // The field shows the path behind one blank.
    EXPECT_EQ(view->Controls().TextOf(Control::dictionaryField), " " + dir.File("words.txt"));
    EXPECT_EQ(Dict().Content(), ListContent::dictionary);
    EXPECT_FALSE(view->IsEditing());
    EXPECT_TRUE(IsStale());
    EXPECT_EQ(Status(), shown);
}

TEST_F(Selection, ChoosingEndsAnEditAndMakesTheSequenceStale) {
    StartWith({"a b", "c d"});
    WriteBytes(dir.File("words.txt"), "apple x\r\ndog y\r\n");
    // The sequence is stale after a start until a step builds it. Without this step the last check
    // would pass even if choosing left the sequence alone.
    TakeStep();
    OpenEdit(1);
    desktop.fileDialogAnswers.push_back(dir.File("words.txt"));
    RunCommand(Command::chooseDictionary);
    EXPECT_TRUE(desktop.boxes.empty()); // a dictionary was chosen before: no hint
    EXPECT_EQ(Items(), (std::vector<std::string>{"apple x", "dog y"}));
    EXPECT_EQ(view->DrillBox().Text(), "");
    EXPECT_FALSE(view->IsEditing());
    EXPECT_TRUE(IsStale());
}

TEST_F(Selection, CancelledDialogChangesNothing) {
    StartWith({"a b"});
    OpenEdit(0);
    // Taken before the command, so the check compares the stored bytes with themselves and needs
    // no knowledge of how the start filled them.
    const std::string stored = StoredDictionaryField();
    RunCommand(Command::chooseDictionary); // no answer queued: Cancel
    EXPECT_TRUE(desktop.boxes.empty());    // a dictionary was chosen before: no hint
    EXPECT_EQ(Dict().Path(), path);
    EXPECT_EQ(StoredDictionaryField(), stored);
    EXPECT_EQ(Items(), std::vector<std::string>{"a b"});
    EXPECT_TRUE(view->IsEditing());
}

// Walks the path length over both limits: 100 bytes is the last that goes into the first field,
// 101 the first that needs the long one, 255 the last accepted and 256 the first refused. The
// cases build on each other, since each begins with the dictionary the one before left chosen.
TEST_F(Selection, PathsUpTo255StoredBytesAreKeptAndReadBack) {
    StartWith({"a b"});
    desktop.fileDialogChangesDirectory = false; // each restart is in the start folder
    // A folder of ten kanji counts 20 bytes in Shift-JIS, as stored (30 in the file system's UTF-8).
    const std::string folder = dir.File("辞書辞書辞書辞書辞書");
    std::filesystem::create_directory(folder);
    // The bytes of a path that do not vary. If the folder takes 60 bytes in Shift-JIS, fixed is
    // 65, and a path of 100 bytes gets a name of 35 letters.
    const std::size_t fixed = SJ(folder).size() + 1 + 4; // separator and ".txt"
    // The subtraction of fixed from the length below is unsigned: a start folder with too long a
    // name would wrap it round to a huge count, so the test stops here instead.
    ASSERT_LT(fixed, 100u);
    // Reads the settings file again on each call, so it sees what the latest command stored.
    const auto field = [&](settings::Field f) {
        return settings::ReadTextField(settings::ReadAll(dir.File("Pocopoco.dat")), f);
    };
    for (const std::size_t length : {100u, 101u, 255u, 256u}) {
        SCOPED_TRACE(length);
        const std::string chosen = folder + "/" + std::string(length - fixed, 'w') + ".txt";
        // Confirms that the stored form is the plain Shift-JIS path, so that the length counted
        // here is the length the limit applies to.
        ASSERT_EQ(settings::StoredPathForm(chosen), SJ(chosen));
        ASSERT_EQ(SJ(chosen).size(), length);
        WriteBytes(chosen, "line " + std::to_string(length) + "\r\n");
        // Both are taken before the command for the refused case: at 256 bytes the path and the
        // settings file must still be those of the 255-byte round.
        const std::string stored = ReadBytes(dir.File("Pocopoco.dat"));
        const std::string before = Dict().Path();
        desktop.ClearBoxes();
        desktop.fileDialogAnswers.push_back(chosen);
        RunCommand(Command::chooseDictionary);
        if (length <= 255) {
            EXPECT_TRUE(desktop.boxes.empty());
            EXPECT_EQ(Dict().Path(), chosen);
            // Up to 100 bytes in the field of the first layout, as files written before hold it.
            EXPECT_EQ(field(settings::dictionaryPath), length <= 100 ? SJ(chosen) : "");
            // Above 100 bytes the first field reads as empty and the long field carries the path.
            // Up to 100 bytes the long field is left unchecked.
            if (length > 100) {
                EXPECT_EQ(field(settings::longDictionaryPath), SJ(chosen));
            }
            EXPECT_EQ(Items(), std::vector<std::string>{"line " + std::to_string(length)});
            // The next start finds it again.
            view.reset();
            // The new view has only the settings file to go by, so a matching path proves that it
            // was stored whole, not merely held in memory.
            Start();
            EXPECT_EQ(Dict().Path(), chosen);
            EXPECT_EQ(Items(), std::vector<std::string>{"line " + std::to_string(length)});
        } else {
            EXPECT_EQ(desktop.Texts(),
                      std::vector<std::string>{SJ("ファイル名はパスも含め 255バイト以内にしてください")});
            EXPECT_EQ(Dict().Path(), before);
            EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")), stored);
        }
    }
}

// Path and content kind are separate: the path does move to Readme.txt, but the list counts as the
// manual and not as a dictionary.
TEST_F(Selection, ChoosingReadmeShowsItWithoutMakingItTheListsDictionary) {
    StartWith({"a b"});
    WriteBytes(dir.File("Readme.txt"), "manual\r\n");
    desktop.fileDialogAnswers.push_back(dir.File("Readme.txt"));
    RunCommand(Command::chooseDictionary);
    EXPECT_EQ(Dict().Path(), dir.File("Readme.txt"));
    EXPECT_EQ(Items(), std::vector<std::string>{"manual"});
    EXPECT_EQ(Dict().Content(), ListContent::manual);
    EXPECT_EQ(Status(), shown); // set by the loader
}

TEST_F(Selection, AChosenNameThatHoldsNoFileIsReportedAndNeverStored) {
    StartWith({"a b"});
    OpenEdit(0);
    std::filesystem::create_directory(dir.File("folder.txt"));
    // The pipe holds bytes from the start, so that the check after the loop can tell whether a
    // command read from it.
    Fifo fifo(dir.File("pipe.txt"), "x y\r\n");
    ASSERT_TRUE(fifo.Ok());
    const struct {
        std::string chosen;
        std::string text;
    } cases[] = {
        {dir.File("new.txt"), dir.File("new.txt") + SJ(" が見つかりませんでした。")},
        {dir.File("folder.txt"),
         dir.File("folder.txt") + SJ(" はフォルダなのでファイルとして使えませんでした。")},
        {dir.File("pipe.txt"), dir.File("pipe.txt") + SJ(" は通常のファイルではないので使えませんでした。")},
    };
    // Taken once for the three cases, because none of them may change it.
    const std::string stored = StoredDictionaryField();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        desktop.ClearBoxes();
        desktop.fileDialogAnswers.push_back(c.chosen);
        RunCommand(Command::chooseDictionary);
        EXPECT_EQ(desktop.Texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
        // The dictionary before stays chosen, shown and stored; the edit stays open.
        EXPECT_EQ(Dict().Path(), path);
        EXPECT_EQ(StoredDictionaryField(), stored);
        EXPECT_EQ(Items(), std::vector<std::string>{"a b"});
        EXPECT_EQ(Dict().Content(), ListContent::dictionary);
        EXPECT_TRUE(view->IsEditing());
    }
    // The bytes are still waiting, so the pipe was refused without being read.
    EXPECT_EQ(fifo.Unread(), "x y\r\n");

    // The next start finds the dictionary chosen before.
    view.reset();
    // Boxes of the loop are dropped, so an empty list of boxes speaks for the new start alone.
    desktop.ClearBoxes();
    Start();
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(Items(), std::vector<std::string>{"a b"});
}

TEST_F(Selection, ChoosingOffersToSaveFirst) {
    StartWith({"apple x"});
    Select(0);
    RunCommand(Command::toggleAsterisk);
    // Answering No goes on without saving. The file dialog then opens and, with no answer queued,
    // is cancelled, so the file keeps its line without the mark.
    desktop.answers.push_back(Answer::no);
    RunCommand(Command::chooseDictionary);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(desktop.fileDialogRequests.size(), 1u);
    EXPECT_EQ(ReadBytes(path), "apple x\r\n");
}

TEST_F(Selection, ClearThenShowCurrentBringsTheFileBack) {
    StartWith({"apple x", "dog y"});
    OpenEdit(1);
    // Set by hand, so that the empty label checked later shows that clearing the list wiped it.
    view->Controls().SetText(Control::lineLabel, "  2");
    Select(0);
    RunCommand(Command::toggleAsterisk);
    desktop.answers.push_back(Answer::no);
    RunCommand(Command::clearList);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(view->List().GetCount(), 0);
    EXPECT_EQ(Dict().Content(), ListContent::nothing);
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(view->Controls().TextOf(Control::lineLabel), "");

    // No F2 edit can be open over the empty list, so none is open here.
    view->Controls().SetText(Control::dictionaryField, "");
    desktop.ClearBoxes();
    RunCommand(Command::showCurrentDictionaryKey);
    EXPECT_TRUE(desktop.boxes.empty());
    // The mark on the first line is gone: the lines come from the file, and the save was declined.
    EXPECT_EQ(Items(), (std::vector<std::string>{"apple x", "dog y"}));
    EXPECT_EQ(Dict().Content(), ListContent::dictionary);
    EXPECT_EQ(Status(), shown);
    EXPECT_EQ(view->Controls().TextOf(Control::dictionaryField), " " + path);
}

// With a changed line and an open edit there is something to lose. The command has to notice the
// missing file before it asks about saving, ends the edit or empties the list, and so leaves all
// three as they were.
TEST_F(Selection, ShowCurrentDoesNothingWhenTheFileIsGone) {
    StartWith({"apple x"});
    Select(0);
    RunCommand(Command::toggleAsterisk);
    OpenEdit(0);
    std::filesystem::remove(path);
    RunCommand(Command::showCurrentDictionary);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(Items(), std::vector<std::string>{"* apple x"});
    EXPECT_TRUE(Dict().IsModified());
    EXPECT_TRUE(view->IsEditing());
}

TEST_F(Selection, ManualIsReadFromTheCurrentDirectory) {
    StartWith({"a b"});
    const std::filesystem::path other = dir.Path() / "other";
    std::filesystem::create_directory(other);
    WriteBytes(other / "d.txt", "x y\r\n");
    WriteBytes(other / "Readme.txt", "other manual\r\n");
    // The two manuals differ in text, so the list tells which folder was read.
    WriteBytes(dir.File("Readme.txt"), "start manual\r\n");
    desktop.fileDialogAnswers.push_back((other / "d.txt").string()); // the dialog moves into "other"
    RunCommand(Command::chooseDictionary);
    OpenEdit(0);
    RunCommand(Command::showManual);
    EXPECT_EQ(Items(), std::vector<std::string>{"other manual"});
    EXPECT_EQ(Dict().Content(), ListContent::manual);
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(view->Controls().TextOf(Control::lineLabel), "");
    EXPECT_EQ(Status(), SJ("マニュアルReadme.txt を表示しています"));
}

// The list is emptied although nothing could be loaded, and its content becomes nothing, so the
// old lines are not left standing under a failed manual.
TEST_F(Selection, MissingManualIsReportedAndLeavesNoDictionaryInTheList) {
    StartWith({"a b"});
    RunCommand(Command::showManual);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{SJ("Readme.txt が見つかりませんでした。")});
    EXPECT_EQ(view->List().GetCount(), 0);
    EXPECT_EQ(Dict().Content(), ListContent::nothing);
}
