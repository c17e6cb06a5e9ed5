#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DictionaryFixture.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "view/Frame.h"

// Saving must never leave the dictionary's old content without a complete copy on disk: each
// test breaks one step of the save and checks the bytes left behind.

namespace {
// A 64 KiB tmpfs mounted for the test's lifetime (needs the right to mount; tests skip without).
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::filesystem::path &at) : m_at(at) {
        std::filesystem::create_directory(at);
        m_mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallFileSystem() {
        if (m_mounted)
            ::umount2(m_at.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool Mounted() const { return m_mounted; }
    bool MakeReadOnly() {
        return ::mount("tmpfs", m_at.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    }
    // Takes every free byte with a filler file.
    void Fill() {
        const int fd = ::open((m_at / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string chunk(512, 'f');
        while (::write(fd, chunk.data(), chunk.size()) > 0) {
        }
        while (::write(fd, "f", 1) > 0) {
        }
        ::close(fd);
    }

private:
    std::filesystem::path m_at;
    bool m_mounted = false;
};

// Makes every File write fail as on a full disk, for the test's lifetime.
struct FailingWrites {
    FailingWrites() {
        SetWriteFaultHook([](const std::string &) { return true; });
    }
    ~FailingWrites() { SetWriteFaultHook(nullptr); }
};

class SaveFault : public DictionaryTest {
protected:
    void Mark(int index) {
        Select(index);
        RunCommand(Command::toggleAsterisk);
    }
    void Save() {
        desktop.ClearBoxes();
        RunCommand(Command::showCurrentDictionary);
    }
    std::vector<std::string> Names(const std::filesystem::path &folder) {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The failed save was reported with the stop icon, and the list still holds the change,
    // flagged for the next offer.
    void ExpectReportedAndKept(const std::string &report) {
        ASSERT_EQ(desktop.boxes.size(), 2u);
        EXPECT_EQ(desktop.boxes[0].text, question);
        EXPECT_EQ(desktop.boxes[1].text, report);
        EXPECT_EQ(desktop.boxes[1].icon, MessageIcon::stop);
        EXPECT_EQ(Items(), (std::vector<std::string>{"* apple x", "dog y"}));
        EXPECT_TRUE(Dict().IsModified());
    }

    const std::string original = "apple x\r\ndog y\r\n";
    const std::string question = SJ("辞書ファイルが変更されています\n\n保存しますか\n\n");
};
} // namespace

TEST_F(SaveFault, FailingWriteLeavesTheDictionaryAsItWas) {
    StartWith({"apple x", "dog y"});
    Mark(0);
    {
        FailingWrites failing;
        Save();
    }
    ExpectReportedAndKept(path + SJ(" の書き込み中にディスクがいっぱいになりました。"));
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_FALSE(std::filesystem::exists(dir.File("dict.tx0")));
    const auto names = Names(dir.Path());
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string &n) { return n.rfind("dict.", 0) == 0; }),
              1);

    // The change is offered again, and saved once writing works.
    Save();
    EXPECT_EQ(desktop.boxes[0].text, question);
    EXPECT_EQ(ReadBytes(path), "* apple x\r\ndog y\r\n");
    EXPECT_EQ(ReadBytes(dir.File("dict.tx0")), original);
}

TEST_F(SaveFault, FullFileSystemLeavesDictionaryAndBackup) {
    SmallFileSystem small(dir.Path() / "small");
    if (!small.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    StartWith({"apple x", "dog y"}, "small/dict.txt");
    Mark(0);
    Save(); // a first save, so that there is a backup to keep
    ASSERT_EQ(ReadBytes(dir.File("small/dict.tx0")), original);
    Mark(1);
    small.Fill();
    Save();
    ASSERT_EQ(desktop.boxes.size(), 2u);
    EXPECT_EQ(desktop.boxes[1].text, path + SJ(" の書き込み中にディスクがいっぱいになりました。"));
    EXPECT_EQ(ReadBytes(path), "* apple x\r\ndog y\r\n");
    EXPECT_EQ(ReadBytes(dir.File("small/dict.tx0")), original);
    EXPECT_EQ(Names(dir.Path() / "small"), (std::vector<std::string>{"dict.tx0", "dict.txt", "filler"}));
    EXPECT_TRUE(Dict().IsModified());
}

TEST_F(SaveFault, ReadOnlyFolderLeavesTheDictionaryAsItWas) {
    SmallFileSystem small(dir.Path() / "small");
    if (!small.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    StartWith({"apple x", "dog y"}, "small/dict.txt");
    if (!small.MakeReadOnly())
        GTEST_SKIP() << "cannot remount read-only here";
    Mark(0);
    Save();
    ExpectReportedAndKept(path + SJ(" は読み取り専用の場所にあるので書き込めませんでした。"));
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(Names(dir.Path() / "small"), std::vector<std::string>{"dict.txt"});
}

TEST_F(SaveFault, BackupThatCannotBeMadeIsSaidAndTheCloseStillSaves) {
    StartWith({"apple x", "dog y"});
    std::filesystem::create_directories(dir.Path() / "dict.tx0" / "inside"); // the name is taken
    Mark(0);
    desktop.ClearBoxes();
    EXPECT_TRUE(frame::OnClose(*view, {10, 10, 700, 500}, {1000, 800}));
    ASSERT_EQ(desktop.boxes.size(), 2u);
    EXPECT_EQ(desktop.boxes[0].text, question);
    EXPECT_EQ(desktop.boxes[1].text, "rename error");
    EXPECT_EQ(desktop.boxes[1].buttons, MessageButtons::ok);
    EXPECT_EQ(desktop.boxes[1].icon, MessageIcon::exclamation);
    EXPECT_EQ(ReadBytes(path), "* apple x\r\ndog y\r\n");
    EXPECT_FALSE(Dict().IsModified());
    EXPECT_EQ(Names(dir.Path() / "dict.tx0"), std::vector<std::string>{"inside"});
    const auto names = Names(dir.Path());
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string &n) { return n.rfind("dict.", 0) == 0; }),
              2);
}

namespace {
// The save called on the dictionary itself, to reach the moment after the offer found the file.
class SaveFaultOfDictionary : public DictionaryOnList {
protected:
    // A first save, which made the backup of the original, then a second change waiting.
    void SaveOnceThenChangeAgain(const std::string &original) {
        Open({"apple x", "dog y"});
        list.Select(0);
        ASSERT_TRUE(dictionary.ToggleAsterisk());
        Run([&] { dictionary.OfferDictionarySave(); });
        ASSERT_EQ(ReadBytes(dir.File("dict.tx0")), original);
        list.Select(1);
        ASSERT_TRUE(dictionary.ToggleAsterisk());
    }
};
} // namespace

TEST_F(SaveFaultOfDictionary, DictionaryRemovedBeforeTheSaveKeepsTheEarlierBackup) {
    const std::string original = "apple x\r\ndog y\r\n";
    const std::string question = SJ("辞書ファイルが変更されています\n\n保存しますか\n\n");
    ASSERT_NO_FATAL_FAILURE(SaveOnceThenChangeAgain(original));
    // Removed while the question was open: the offer had still found the file.
    std::filesystem::remove(path);
    desktop.ClearBoxes();
    Run([&] { dictionary.SaveDictionary(); });
    EXPECT_EQ(desktop.Texts(),
              (std::vector<std::string>{
                  question, SJ("辞書ファイルが見つからないので\n\nバックアップを作らずに保存します")}));
    EXPECT_EQ(ReadBytes(path), "* apple x\r\n* dog y\r\n");
    EXPECT_EQ(ReadBytes(dir.File("dict.tx0")), original);
    EXPECT_FALSE(dictionary.IsModified());
}

TEST_F(SaveFaultOfDictionary, SomethingOtherThanAFileInTheDictionarysPlaceIsReportedByItsName) {
    const std::string original = "apple x\r\ndog y\r\n";
    const std::string question = SJ("辞書ファイルが変更されています\n\n保存しますか\n\n");
    struct Case {
        const char *what;
        void (*replace)(const std::filesystem::path &);
        const char8_t *report;
    } cases[] = {
        {"folder", [](const std::filesystem::path &p) { std::filesystem::create_directories(p / "inside"); },
         u8" はフォルダなのでファイルとして使えませんでした。"},
        {"FIFO", [](const std::filesystem::path &p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         u8" は通常のファイルではないので使えませんでした。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.Path() / "dict.txt");
        std::filesystem::remove(dir.Path() / "dict.tx0");
        ASSERT_NO_FATAL_FAILURE(SaveOnceThenChangeAgain(original));
        // Put in the dictionary's place while the question was open.
        std::filesystem::remove(path);
        c.replace(path);
        desktop.ClearBoxes();
        Run([&] { dictionary.SaveDictionary(); });
        ASSERT_EQ(desktop.boxes.size(), 2u);
        EXPECT_EQ(desktop.boxes[0].text, question);
        EXPECT_EQ(desktop.boxes[1].text, path + SJ(reinterpret_cast<const char *>(c.report)));
        EXPECT_EQ(desktop.boxes[1].icon, MessageIcon::stop);
        // Checked first: reading a FIFO would wait for a writer.
        ASSERT_TRUE(std::filesystem::is_regular_file(dir.Path() / "dict.tx0"));
        EXPECT_EQ(ReadBytes(dir.File("dict.tx0")), original);
        EXPECT_FALSE(std::filesystem::is_regular_file(path));
        EXPECT_TRUE(dictionary.IsModified());
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"dict.tx0", "dict.txt"}));
    }
}
