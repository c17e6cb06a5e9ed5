/*
 * Offers a save after the dictionary file was changed, moved or deleted behind the program's back,
 * using real files in the test folder. A test loads and edits the dictionary, alters the file,
 * queues the answers and then makes the offer; boxes, file contents and the backup dict.tx0 show
 * what happened. The order matters, as the save compares the file with what the load saw. Two
 * further tests cover leftover staged copies and a FIFO standing where a dictionary should be.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DictionaryFixture.h"
#include "platform/File.h"
#include "platform/Text.h"

// A save writes over the dictionary only while it is the file that was loaded: another
// program's change, a move or a deletion is said before anything is written, and the save's
// own staged copies left by a killed save are cleared away.

namespace {
// Provides the steps common to these tests and the texts of the boxes. The texts that contain a
// path are built when called, so that they name the file of the running test.
class SaveConflict : public DictionaryOnList {
protected:
    // Loads the dictionary and changes its first line in the list.
    void OpenAndEdit() {
        Open({"apple x", "dog y"});
        list.Select(0);
        ASSERT_TRUE(dictionary.CommitLineEdit("apple z"));
        // Leaves only the boxes of the save itself for the checks.
        desktop.ClearBoxes();
    }
    void Offer() {
        Run([&] { dictionary.OfferDictionarySave(); });
    }
    // The names in the test folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Makes the file look written later than the load saw it, as another program's write does.
    void Touch(const std::string &file) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        // Moves the modification time two seconds on and leaves the access time alone. A write
        // directly after the load could otherwise carry nearly the same time as the loaded file.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec + 2, st.st_mtim.tv_nsec}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }

    const std::string question = SJ("辞書ファイルが変更されています\n\n保存しますか\n\n");
    std::string ChangedText() const {
        return SJ("辞書ファイル ") + path +
               SJ(" は読みこんだ後にほかのプログラムで変更されています\n\n"
                  "上書きするとその変更は失われます\n\n上書きして保存しますか");
    }
    std::string MovedText() const {
        return SJ("辞書ファイル ") + path +
               SJ(" は読みこんだ後に移動または削除されています\n\n変更した内容をこの名前で保存しますか");
    }
    std::string BackupText() const {
        return SJ("従来の辞書は ") + dir.File("dict.tx0") + SJ(" の名前で保存されます");
    }
};
} // namespace

// The boxes come in a fixed order: the usual question, the warning about the other program's
// change and, only after a second yes, the notice about the backup. Hence there are three texts
// after yes and two after no.
TEST_F(SaveConflict, ChangeByAnotherProgramIsOverwrittenOnlyWhenTheLearnerAgrees) {
    // Each way another program can change the file: other bytes of the same length and time
    // stamp's second, a longer file, a new file renamed over the name (an editor's save).
    const struct {
        const char *how;
        Answer answer;
    } cases[] = {{"same length", Answer::no},
                 {"same length", Answer::yes},
                 {"longer", Answer::no},
                 {"renamed over", Answer::no},
                 {"renamed over", Answer::yes}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.answer == Answer::yes ? " yes" : " no"));
        // Removes the backup of the case before, as a no must leave none behind.
        std::filesystem::remove(dir.File("dict.tx0"));
        OpenAndEdit();
        std::string theirs;
        if (std::string(c.how) == "same length") {
            // Differs from the loaded text only in the capital X, so the length gives nothing
            // away.
            theirs = "apple X\r\ndog y\r\n";
            WriteBytes(path, theirs);
            Touch(path);
        } else if (std::string(c.how) == "longer") {
            theirs = "apple x\r\ndog y\r\ncat w\r\n";
            // Needs no Touch: the added line already changes the length.
            WriteBytes(path, theirs);
        } else {
            theirs = "pear q\r\n";
            WriteBytes(dir.File("new.txt"), theirs);
            std::filesystem::rename(dir.File("new.txt"), path);
        }
        desktop.answers = {Answer::yes, c.answer};
        Offer();
        ASSERT_EQ(desktop.Texts().size(), c.answer == Answer::yes ? 3u : 2u);
        EXPECT_EQ(desktop.Texts()[0], question);
        EXPECT_EQ(desktop.Texts()[1], ChangedText());
        EXPECT_EQ(desktop.boxes[1].buttons, MessageButtons::yesNo);
        if (c.answer == Answer::yes) {
            EXPECT_EQ(desktop.Texts()[2], BackupText());
            EXPECT_EQ(ReadBytes(path), "apple z\r\ndog y\r\n");
            // The backup holds the other program's text, not the one loaded, so the overwritten
            // change can still be recovered.
            EXPECT_EQ(ReadBytes(dir.File("dict.tx0")), theirs);
        } else {
            EXPECT_EQ(ReadBytes(path), theirs);
            EXPECT_FALSE(std::filesystem::exists(dir.File("dict.tx0")));
        }
        // Holds after a no as well: with the offer declined, the dictionary no longer counts as
        // modified.
        EXPECT_FALSE(dictionary.IsModified());
        desktop.ClearBoxes();
    }
}

// The file differs from the loaded one after the first save, but through the program's own
// writing. The second save must compare with what was last saved, or it would warn about its own
// change.
TEST_F(SaveConflict, AfterItsOwnSaveTheNextSaveAsksNothingMore) {
    OpenAndEdit();
    Offer();
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{question, BackupText()}));
    list.Select(1);
    ASSERT_TRUE(dictionary.CommitLineEdit("dog w"));
    desktop.ClearBoxes();
    Offer();
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{question, BackupText()}));
    EXPECT_EQ(ReadBytes(path), "apple z\r\ndog w\r\n");
}

// The box about the missing file takes the place of the usual question, so one answer is enough. A
// yes writes the file anew under the old name without a backup, as there is no old file to keep; a
// no writes nothing.
TEST_F(SaveConflict, MovedOrDeletedDictionaryIsSaidAndSavedUnderItsNameOnYes) {
    for (const Answer answer : {Answer::yes, Answer::no}) {
        for (const bool moved : {true, false}) {
            SCOPED_TRACE(std::string(moved ? "moved" : "deleted") + (answer == Answer::yes ? " yes" : " no"));
            std::filesystem::remove(dir.File("elsewhere.txt"));
            OpenAndEdit();
            if (moved)
                std::filesystem::rename(path, dir.File("elsewhere.txt"));
            else
                std::filesystem::remove(path);
            desktop.answers = {answer};
            Offer();
            ASSERT_FALSE(desktop.boxes.empty());
            EXPECT_EQ(desktop.boxes[0].text, MovedText());
            EXPECT_EQ(desktop.boxes[0].buttons, MessageButtons::yesNo);
            if (answer == Answer::yes) {
                EXPECT_EQ(desktop.Texts(),
                          (std::vector<std::string>{MovedText(), SJ("辞書ファイルが見つからないので\n\n"
                                                                    "バックアップを作らずに保存します")}));
                EXPECT_EQ(ReadBytes(path), "apple z\r\ndog y\r\n");
            } else {
                EXPECT_EQ(desktop.Texts().size(), 1u);
                EXPECT_FALSE(std::filesystem::exists(path));
            }
            // The moved file must keep the loaded text: the save goes to the old name and does not
            // follow the file.
            if (moved) {
                EXPECT_EQ(ReadBytes(dir.File("elsewhere.txt")), "apple x\r\ndog y\r\n");
            }
            EXPECT_FALSE(dictionary.IsModified());
            // Removes what a yes wrote, so that the next case starts without it.
            std::filesystem::remove(path);
            desktop.ClearBoxes();
        }
    }
}

// A staged copy is named after the dictionary, followed by ".tmp-" and six letters or digits. The
// names that must stay have another file in front, five or seven characters, or a dot among the
// six.
TEST_F(SaveConflict, StagedCopiesLeftByKilledSavesAreRemovedButNoneInUse) {
    Open({"apple x", "dog y"});
    // What killed saves leave: staged copies of this dictionary. Beside them: one held by a save
    // still running, copies of another file, names that only look alike, and a FIFO.
    for (const char *name : {"dict.txt.tmp-AbC123", "dict.txt.tmp-zz9ZZ0"})
        WriteBytes(dir.File(name), "half a save");
    WriteBytes(dir.File("dict.txt.tmp-InUse1"), "a save in progress");
    const int held = ::open(dir.File("dict.txt.tmp-InUse1").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the opened file and not to the process, so the save finds this copy
    // locked although it runs in the same process. The descriptor stays open until the checks are
    // done, as closing it would give up the lock.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    for (const char *name :
         {"other.txt.tmp-AbC123", "dict.txt.tmp-AbC12", "dict.txt.tmp-AbC1234", "dict.txt.tmp-Ab.123"})
        WriteBytes(dir.File(name), "not ours");
    // Its name fits the pattern, but it is no regular file. An ordinary open for reading could
    // wait here for a writer without end.
    Fifo fifo(dir.File("dict.txt.tmp-Fifo01"), "");
    ASSERT_TRUE(fifo.Ok());
    list.Select(0);
    ASSERT_TRUE(dictionary.CommitLineEdit("apple z"));
    desktop.ClearBoxes();
    Offer();
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{question, BackupText()}));
    EXPECT_EQ(ReadBytes(path), "apple z\r\ndog y\r\n");
    // Only the two unlocked copies are gone, and the save's own staged copy has not stayed behind
    // either.
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"dict.tx0", "dict.txt", "dict.txt.tmp-Ab.123", "dict.txt.tmp-AbC12",
                                        "dict.txt.tmp-AbC1234", "dict.txt.tmp-Fifo01", "dict.txt.tmp-InUse1",
                                        "other.txt.tmp-AbC123"}));
    EXPECT_EQ(ReadBytes(dir.File("dict.txt.tmp-InUse1")), "a save in progress");
    EXPECT_TRUE(fifo.StillThere());
    ::close(held);
}

// The load must notice the FIFO before it reads from it: the bytes waiting inside are all still
// there afterwards, and the list stays empty.
TEST_F(SaveConflict, FifoInPlaceOfTheDictionaryIsReportedByName) {
    Fifo fifo(dir.File("pipe.txt"), "apple x\r\n");
    ASSERT_TRUE(fifo.Ok());
    Run([&] { dictionary.LoadListFile(dir.File("pipe.txt")); });
    EXPECT_EQ(desktop.Texts(),
              std::vector<std::string>{dir.File("pipe.txt") +
                                       SJ(" は通常のファイルではないので使えませんでした。")});
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
    EXPECT_TRUE(list.Items().empty());
    EXPECT_TRUE(fifo.StillThere());
    EXPECT_EQ(fifo.Unread(), "apple x\r\n");
}
