/*
 * Rebuilds by hand what a killed save leaves behind, a dictionary file in some state and a journal
 * beside it, then loads the dictionary through the view. The file bytes, the list and the message
 * show which way the load went. Order matters: the path must be set before the journal is written,
 * because it names the journal, and the journal must be there before the load that is to find it.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DictionaryFixture.h"
#include "platform/Journal.h"
#include "platform/Text.h"

// A save killed while it rewrote the dictionary in place left a journal: the start, and any later
// load of that dictionary, finish it first and say what they did.

namespace {
class InterruptedSave : public DictionaryTest {
protected:
    // Set in the constructor so that it holds before a test body starts a view. The earlier value
    // is copied into a string because setenv may invalidate the pointer getenv returned.
    InterruptedSave() {
        if (const char *previous = std::getenv("XDG_STATE_HOME"))
            m_previous = previous;
        ::setenv("XDG_STATE_HOME", dir.File("state").c_str(), 1);
    }
    // The environment belongs to the whole process and outlives the test. A variable that was
    // unset is removed again, not left empty, which is why the saved value is optional.
    ~InterruptedSave() override {
        if (m_previous)
            ::setenv("XDG_STATE_HOME", m_previous->c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
    }
    // The journal of a rewrite from `oldBytes` to `newBytes`, put where the load looks.
    void LeaveJournal(const std::string &oldBytes, const std::string &newBytes) {
        JournalRecord record;
        record.path = path;
        // The old content is stored whole, the new one only as length and checksum: a load can
        // restore the former but merely recognise the latter.
        record.oldContent = oldBytes;
        record.newLength = newBytes.size();
        record.newChecksum = JournalChecksum(newBytes);
        std::filesystem::create_directories(JournalFolder());
        WriteBytes(JournalPathFor(path), JournalBytes(record));
    }

    const std::string oldBytes = CrLfLines({"apple x", "dog y", "cat z"});
    const std::string newBytes = CrLfLines({"* apple x", "dog y"});

private:
    std::optional<std::string> m_previous;
};
} // namespace

TEST_F(InterruptedSave, TheStartPutsTheOldContentBackOrKeepsACompleteNewOne) {
    // All new bytes are written but the old tail is not yet cut off. The mark adds two bytes and
    // the dropped line takes away seven, so the file is five bytes longer than the journal's new
    // length and counts as incomplete.
    const std::string halfway = newBytes + oldBytes.substr(newBytes.size());
    const struct {
        std::string now;
        std::string after;
        std::vector<std::string> items;
        const char8_t *text;
    } cases[] = {
        {halfway,
         oldBytes,
         {"apple x", "dog y", "cat z"},
         u8" の保存は途中で止まっていたので\n\n保存する前の内容に戻しました"},
        {newBytes,
         newBytes,
         {"* apple x", "dog y"},
         u8" の保存は途中で止まっていましたが\n\n新しい内容はすべて書きこまれていたのでそのまま使います"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.now);
        view.reset();
        path = PrepareDictionary(c.now);
        LeaveJournal(oldBytes, newBytes);
        // Cleared before the start, not after it as StartWith does, because the message under test
        // appears during the start.
        desktop.ClearBoxes();
        Start();
        EXPECT_EQ(desktop.Texts(), std::vector<std::string>{SJ("辞書ファイル ") + path +
                                                            SJ(reinterpret_cast<const char *>(c.text))});
        EXPECT_EQ(ReadBytes(path), c.after);
        EXPECT_EQ(Items(), c.items);
        EXPECT_FALSE(std::filesystem::exists(JournalPathFor(path)));
    }
}

TEST_F(InterruptedSave, ALaterLoadFinishesItTooAndADamagedJournalIsOnlyReported) {
    StartWith({"apple x", "dog y", "cat z"});
    // Another run's save of the same dictionary was killed halfway.
    WriteBytes(path, newBytes + oldBytes.substr(newBytes.size()));
    LeaveJournal(oldBytes, newBytes);
    RunCommand(Command::showCurrentDictionary);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{
                                   SJ("辞書ファイル ") + path +
                                   SJ(" の保存は途中で止まっていたので\n\n保存する前の内容に戻しました")});
    EXPECT_EQ(Items(), (std::vector<std::string>{"apple x", "dog y", "cat z"}));

    // The same half-written file as before, but now the record cannot be read, so there is no old
    // content to restore and the bytes must stay as they are.
    const std::string halfway = newBytes + oldBytes.substr(newBytes.size());
    WriteBytes(path, halfway);
    std::filesystem::create_directories(JournalFolder());
    WriteBytes(JournalPathFor(path), "POCOJRNL damaged");
    desktop.ClearBoxes();
    RunCommand(Command::showCurrentDictionary);
    // The damaged record is kept under this name with its bytes unchanged, and the message tells
    // the user where it is.
    const std::string aside = JournalPathFor(path) + ".bad-1";
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{SJ("辞書ファイル ") + path +
                                                        SJ(" の保存の記録が壊れていたので使いませんでした\n\n"
                                                           "辞書ファイルはそのままにして\n\n記録は ") +
                                                        aside + SJ(" として残してあります")});
    EXPECT_EQ(ReadBytes(path), halfway);
    EXPECT_EQ(ReadBytes(aside), "POCOJRNL damaged");
}
