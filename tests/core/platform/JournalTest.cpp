/*
 * Checks that a dictionary rewrite interrupted at some point can be undone or recognised as
 * finished. A rewrite first puts a journal with the whole old content in the state folder, then
 * changes the file and removes the journal last; recovery on the next load compares the file with
 * that journal. The tests either run a real rewrite and look at the disk at each step, or lay down
 * a file and a journal by hand, as a crash would leave them, and then recover. The fixture points
 * XDG_STATE_HOME into the test's own folder, so it has to be set up before a journal path is asked
 * for.
 */
#include "platform/Journal.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/File.h"
#include "support/TestSupport.h"

namespace {
namespace fs = std::filesystem;

// Journals go to a state folder inside the test's folder.
class Journal : public ::testing::Test {
protected:
    Journal() {
        // The value is copied into a string because the setenv below may invalidate the pointer
        // getenv returned. An unset variable stays nullopt, so the destructor can tell it from one
        // set to an empty text.
        if (const char *previous = std::getenv("XDG_STATE_HOME"))
            m_previous = previous;
        ::setenv("XDG_STATE_HOME", dir.File("state").c_str(), 1);
        path = dir.File("dict.txt");
    }
    ~Journal() override {
        // The hook is global and would otherwise still run during rewrites of later tests. The
        // destructor also runs after a failed ASSERT, which only returns from the test body.
        SetRewriteStepHook(nullptr);
        if (m_previous)
            ::setenv("XDG_STATE_HOME", m_previous->c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
    }
    // The journal a rewrite of the dictionary from `oldContent` to `newContent` leaves.
    std::string JournalOf(const std::string &oldContent, const std::string &newContent) const {
        // The old content is stored whole, but the new one only as length and checksum. Recovery
        // can therefore write the old content back, while it can only recognise a complete new
        // one.
        JournalRecord record;
        record.path = path;
        record.oldContent = oldContent;
        record.newLength = newContent.size();
        record.newChecksum = JournalChecksum(newContent);
        return JournalBytes(record);
    }
    void PutJournal(const std::string &bytes) const {
        fs::create_directories(JournalFolder());
        WriteBytes(JournalPathFor(path), bytes);
    }
    std::vector<std::string> JournalFolderNames() const {
        std::vector<std::string> names;
        // directory_iterator throws on a missing folder, so a folder not yet made counts as one
        // without journals.
        if (!fs::exists(JournalFolder()))
            return names;
        for (const auto &entry : fs::directory_iterator(JournalFolder()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    TempDir dir;
    std::string path;

private:
    std::optional<std::string> m_previous;
};

// 23 bytes against 18: the new content is shorter, so a rewrite in place has to cut the file after
// writing.
const std::string kOld = "apple x\r\ndog y\r\ncat z\r\n";
const std::string kNew = "* apple x\r\ndog y\r\n";
} // namespace

TEST_F(Journal, EachFileHasItsOwnJournalInTheStateFolder) {
    EXPECT_EQ(JournalFolder(), dir.File("state") + "/pocopoco/journal");
    EXPECT_EQ(FolderOf(JournalPathFor(path)), JournalFolder());
    EXPECT_NE(JournalPathFor(path), JournalPathFor(dir.File("dict2.txt")));
    // A relative name and the absolute one are the same file.
    EXPECT_EQ(JournalPathFor("dict.txt"), JournalPathFor(path));
    // The folder "sub" does not exist here, so the ".." has to be resolved from the text of the
    // path.
    EXPECT_EQ(JournalPathFor(dir.File("sub/../dict.txt")), JournalPathFor(path));

    ::setenv("XDG_STATE_HOME", "relative/state", 1); // not absolute: ignored
    // A std::string must not be built from a null pointer, hence the test for an unset HOME.
    // Without an absolute HOME the default folder is not checked.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    if (!home.empty() && home[0] == '/') {
        EXPECT_EQ(JournalFolder(), home + "/.local/state/pocopoco/journal");
    }
}

TEST_F(Journal, TheRewriteKeepsTheOldContentSafeUntilTheNewIsOnTheDisk) {
    WriteBytes(path, kOld);
    // The hook below captures nothing, so what it reads and fills must be static. Statics outlive
    // the test body, so both are set afresh for a repeated run.
    static std::vector<std::string> seen;
    static std::string watched;
    seen.clear();
    watched = path;
    SetRewriteStepHook([](RewriteStep step) {
        const std::optional<JournalRecord> journal = ParseJournal(ReadBytes(JournalPathFor(watched)));
        seen.push_back(std::to_string(static_cast<int>(step)) + ":" + ReadBytes(watched) + ":" +
                       (journal ? journal->oldContent : std::string("<none>")));
    });
    // Opening for writing must not empty the file: step 0 still expects the old content in it.
    File file(path, File::Mode::write);
    RewriteWithJournal(file, path, kNew);
    // The file after the write and before the cut: the 18 new bytes, then the old bytes from
    // offset 18, "t z\r\n", 23 in all.
    const std::string cut = kNew + kOld.substr(kNew.size());
    const std::vector<std::string> expected = {
        "0:" + kOld + ":" + kOld, // the journal is safe before any byte changes
        "1:" + cut + ":" + kOld,  "2:" + cut + ":" + kOld, "3:" + kNew + ":" + kOld, "4:" + kNew + ":" + kOld,
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_TRUE(JournalFolderNames().empty()) << "the journal goes once the new content is safe";
    // The folder itself stays after the journal is gone. Journals hold the full text of a
    // dictionary, so only the owner may enter; the mask drops the file type bits from the mode.
    struct stat st {};
    ASSERT_EQ(::stat(JournalFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Each case pairs a journal with the bytes a crash left in the file. The new content is kept only
// if both length and checksum match; otherwise the old content comes back, even where the file
// already holds it. The case of equal length shows why the length is not enough: 23 times 'r' is
// not the 23 times 'q' the journal describes. An empty new content counts as complete at length 0.
TEST_F(Journal, RecoveryLeavesTheOldOrTheCompleteNewContent) {
    // 30 bytes, so the halfway case below, at 25 bytes, has the whole old content and only "em" of
    // the added line.
    const std::string longNew = kOld + "emu w\r\n";
    struct Case {
        const char *when;
        std::string oldContent, newContent, now;
        JournalOutcome outcome;
    } cases[] = {
        {"before the first byte", kOld, kNew, kOld, JournalOutcome::restoredOld},
        {"one block written", kOld, kNew, kNew.substr(0, 5) + kOld.substr(5), JournalOutcome::restoredOld},
        {"written, not cut", kOld, kNew, kNew + kOld.substr(kNew.size()), JournalOutcome::restoredOld},
        {"cut, complete", kOld, kNew, kNew, JournalOutcome::keptNew},
        {"longer new, halfway", kOld, longNew, longNew.substr(0, kOld.size() + 2),
         JournalOutcome::restoredOld},
        {"longer new, complete", kOld, longNew, longNew, JournalOutcome::keptNew},
        {"same length, other bytes", kOld, std::string(kOld.size(), 'q'), std::string(kOld.size(), 'r'),
         JournalOutcome::restoredOld},
        {"from an empty file", "", kNew, kNew.substr(0, 3), JournalOutcome::restoredOld},
        {"to an empty file", kOld, "", "", JournalOutcome::keptNew},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        WriteBytes(path, c.now);
        PutJournal(JournalOf(c.oldContent, c.newContent));
        const JournalRecovery recovery = RecoverFromJournal(path);
        EXPECT_EQ(recovery.outcome, c.outcome);
        EXPECT_EQ(ReadBytes(path), c.outcome == JournalOutcome::keptNew ? c.newContent : c.oldContent);
        EXPECT_TRUE(JournalFolderNames().empty());
        // Done once: the next load finds nothing more to do.
        EXPECT_EQ(RecoverFromJournal(path).outcome, JournalOutcome::none);
    }
}

TEST_F(Journal, ADamagedJournalIsNeverAppliedAndIsSetAside) {
    const std::string whole = JournalOf(kOld, kNew);
    std::string flippedHeader = whole;
    flippedHeader[20] ^= 1; // the new length
    std::string flippedContent = whole;
    // Damage in the content must be noticed too, or a wrong old content would be written over the
    // file.
    flippedContent[whole.size() - 2] ^= 0x40;
    std::string otherVersion = whole;
    otherVersion[8] = 2;
    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"cut short", whole.substr(0, whole.size() - 1)},
        {"longer", whole + "x"},
        {"a header byte", flippedHeader},
        {"a content byte", flippedContent},
        {"another version", otherVersion},
        {"empty", ""},
        {"no journal", "apple x\r\n"},
    };
    // A journal that was applied would turn this mix into kOld, so finding it unchanged proves
    // that the damaged one was not used.
    const std::string halfway = kNew + kOld.substr(kNew.size());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the set-aside journal of the previous case, so that the number in the expected
        // name is 1 again.
        fs::remove_all(JournalFolder());
        WriteBytes(path, halfway);
        PutJournal(c.bytes);
        const JournalRecovery recovery = RecoverFromJournal(path);
        EXPECT_EQ(recovery.outcome, JournalOutcome::setAside);
        EXPECT_EQ(recovery.setAsidePath, JournalPathFor(path) + ".bad-1");
        // The damaged bytes are kept as they were, even when there are none.
        EXPECT_EQ(ReadBytes(recovery.setAsidePath), c.bytes);
        EXPECT_EQ(ReadBytes(path), halfway);
        // The journal was moved away from its name, so a second load does not meet it again.
        EXPECT_EQ(RecoverFromJournal(path).outcome, JournalOutcome::none);
    }
}

TEST_F(Journal, AnotherFilesJournalUnderTheSameNameIsLeftForThatFile) {
    WriteBytes(path, kNew);
    JournalRecord record;
    // The record names its own file, and recovery must compare that with the path it was asked
    // for. The name the journal is stored under is not enough.
    record.path = dir.File("other.txt");
    record.oldContent = "other old";
    record.newLength = 3;
    record.newChecksum = JournalChecksum("new");
    PutJournal(JournalBytes(record));
    EXPECT_EQ(RecoverFromJournal(path).outcome, JournalOutcome::none);
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(ReadBytes(JournalPathFor(path)), JournalBytes(record));
    // And no rewrite of this file may take that journal's place.
    File file(path, File::Mode::write);
    // Replacing the journal would lose the only old content kept for the other file, so the
    // rewrite has to fail before it touches this one.
    EXPECT_THROW(RewriteWithJournal(file, path, kOld), FileError);
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(ReadBytes(JournalPathFor(path)), JournalBytes(record));
}

TEST_F(Journal, NoByteChangesWhenTheJournalCannotBeWritten) {
    WriteBytes(path, kOld);
    // A file where the journal folder should be.
    WriteBytes(dir.File("state"), "in the way");
    // The dictionary itself opens normally; what fails is making the journal folder, since "state"
    // is a plain file. The rewrite must then throw rather than go on without a journal.
    File file(path, File::Mode::write);
    EXPECT_THROW(RewriteWithJournal(file, path, kNew), FileError);
    EXPECT_EQ(ReadBytes(path), kOld);
}
