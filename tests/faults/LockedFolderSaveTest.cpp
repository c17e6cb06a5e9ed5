#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FaultSupport.h"
#include "platform/Journal.h"
#include "platform/Text.h"
#include "support/ViewFixture.h"
#include "view/Frame.h"

// A dictionary that may be written but whose name no other file can take: in a folder that takes
// no new file, no backup can be made and nothing staged, so the save says "rename error" and
// rewrites the dictionary in place; elsewhere the backup is made and the dictionary then
// rewritten in place. Either way the close goes on.

namespace {
namespace fs = std::filesystem;

class LockedFolderSave : public ViewFixture {
protected:
    // The journals of the in-place rewrites stay inside the test's folder.
    StateFolderScope state{dir.Path() / "state"};
    // Starts on the dictionary `locked/dict.txt`, whose bytes live in `store/dict.txt`.
    void StartOn(const std::string &bytes) {
        fs::create_directories(dir.Path() / "locked");
        fs::create_directories(dir.Path() / "store");
        WriteBytes(dir.Path() / "store" / "dict.txt", bytes);
        dictPath = PrepareDictionary(bytes, "locked/dict.txt");
        Start();
    }
    // Loads the dictionary again as it is now (the locked file, once mounted, is the one the
    // save finds) and marks its first line with F5.
    void ReloadAndMark() {
        RunCommand(Command::showCurrentDictionary);
        view->List().Select(0);
        RunCommand(Command::toggleAsterisk);
        ASSERT_TRUE(view->GetDictionary().IsModified());
        desktop.ClearBoxes();
    }
    bool Close() { return frame::OnClose(*view, {10, 10, 700, 500}, {1000, 800}); }
    std::vector<std::string> Names(const fs::path &folder) {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const std::string question = SJ("辞書ファイルが変更されています\n\n保存しますか\n\n");
    std::string dictPath;
};
} // namespace

TEST_F(LockedFolderSave, RenameErrorThenTheDictionaryIsRewrittenInPlaceAndTheCloseGoesOn) {
    StartOn("apple x\r\ndog y\r\n");
    LockedFolder locked(dir.Path() / "locked", dictPath, dir.Path() / "store" / "dict.txt");
    if (!locked.Ok())
        GTEST_SKIP() << "cannot bind-mount here (needs root and a mount namespace)";
    ASSERT_NO_FATAL_FAILURE(ReloadAndMark());

    EXPECT_TRUE(Close());
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{question, "rename error"}));
    EXPECT_EQ(ReadBytes(dictPath), "* apple x\r\ndog y\r\n");
    EXPECT_FALSE(view->GetDictionary().IsModified());
    EXPECT_EQ(Names(dir.Path() / "locked"), std::vector<std::string>{"dict.txt"});
    EXPECT_TRUE(fs::is_empty(JournalFolder())) << "the journal goes once the new content is safe";
}

TEST_F(LockedFolderSave, NoRoomForTheJournalLeavesTheDictionaryUntouchedAndSaysWhy) {
    StartOn("apple x\r\ndog y\r\n");
    SmallFileSystem stateDisk(dir.Path() / "state", "64k");
    if (!stateDisk.Ok())
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root and a mount namespace)";
    LockedFolder locked(dir.Path() / "locked", dictPath, dir.Path() / "store" / "dict.txt");
    if (!locked.Ok())
        GTEST_SKIP() << "cannot bind-mount here (needs root and a mount namespace)";
    ASSERT_NO_FATAL_FAILURE(ReloadAndMark());
    fs::create_directories(JournalFolder());
    stateDisk.Fill();

    EXPECT_FALSE(Close());
    // Refused before the backup step: nothing of the save was done.
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{
                                   question, JournalPathFor(dictPath) +
                                                 SJ(" の書き込み中にディスクがいっぱいになりました。")}));
    EXPECT_EQ(desktop.boxes[1].icon, MessageIcon::stop);
    EXPECT_EQ(ReadBytes(dictPath), "apple x\r\ndog y\r\n");
    EXPECT_TRUE(view->GetDictionary().IsModified());

    // With room again, the next close saves, and no journal stays.
    stateDisk.Free();
    desktop.ClearBoxes();
    EXPECT_TRUE(Close());
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{question, "rename error"}));
    EXPECT_EQ(ReadBytes(dictPath), "* apple x\r\ndog y\r\n");
    EXPECT_TRUE(fs::is_empty(JournalFolder()));
}

TEST_F(LockedFolderSave, InPlaceRewriteWithoutRoomLeavesTheDictionaryWhole) {
    // 4096 bytes: the two bytes of the mark need a new block of the file system.
    std::string bytes;
    for (int i = 0; i < 64; ++i)
        bytes += Format("word%02d ", i) + std::string(55, 'x') + "\r\n";
    ASSERT_EQ(bytes.size(), 4096u);
    SmallFileSystem store(dir.Path() / "store", "64k");
    if (!store.Ok())
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root and a mount namespace)";
    StartOn(bytes);
    LockedFolder locked(dir.Path() / "locked", dictPath, dir.Path() / "store" / "dict.txt");
    if (!locked.Ok())
        GTEST_SKIP() << "cannot bind-mount here (needs root and a mount namespace)";
    ASSERT_NO_FATAL_FAILURE(ReloadAndMark());
    store.Fill();

    EXPECT_FALSE(Close());
    ASSERT_EQ(desktop.boxes.size(), 2u);
    EXPECT_EQ(desktop.boxes[0].text, question);
    EXPECT_EQ(desktop.boxes[1].text, dictPath + SJ(" の書き込み中にディスクがいっぱいになりました。"));
    EXPECT_EQ(desktop.boxes[1].icon, MessageIcon::stop);
    EXPECT_EQ(ReadBytes(dictPath), bytes);
    EXPECT_TRUE(view->GetDictionary().IsModified());

    // With room again, the next close saves.
    store.Free();
    desktop.ClearBoxes();
    EXPECT_TRUE(Close());
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{question, "rename error"}));
    EXPECT_EQ(ReadBytes(dictPath), "* " + bytes);
    EXPECT_EQ(Names(dir.Path() / "locked"), std::vector<std::string>{"dict.txt"});
}

TEST_F(LockedFolderSave, DictionaryNoFileCanReplaceIsRewrittenInPlaceAfterItsBackup) {
    StartOn("apple x\r\ndog y\r\n");
    LockedFolder pinned(dir.Path() / "locked", dictPath, dir.Path() / "store" / "dict.txt",
                        /*folderReadOnly=*/false);
    if (!pinned.Ok())
        GTEST_SKIP() << "cannot bind-mount here (needs root and a mount namespace)";
    ASSERT_NO_FATAL_FAILURE(ReloadAndMark());

    EXPECT_TRUE(Close());
    const std::string backup = dir.File("locked/dict.tx0");
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{question, SJ("従来の辞書は ") + backup +
                                                                       SJ(" の名前で保存されます")}));
    EXPECT_EQ(ReadBytes(dictPath), "* apple x\r\ndog y\r\n");
    EXPECT_EQ(ReadBytes(backup), "apple x\r\ndog y\r\n");
    EXPECT_FALSE(view->GetDictionary().IsModified());
    EXPECT_EQ(Names(dir.Path() / "locked"), (std::vector<std::string>{"dict.tx0", "dict.txt"}));
}
