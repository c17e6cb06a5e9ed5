#include "platform/File.h"

#include <gtest/gtest.h>

#include "platform/Desktop.h"
#include "support/ScriptedDesktop.h"
#include "support/TestSupport.h"

TEST(File, MissingFileIsReportedByNameInAStopBox) {
    TempDir dir;
    ScriptedDesktop desktop;
    const std::string path = dir.File("none.txt");
    bool after = false;
    DispatchCommand(desktop, [&] {
        CFile f(path, CFile::Mode::read);
        after = true;
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, path + SJ(" が見つかりませんでした。"));
    EXPECT_EQ(desktop.boxes[0].icon, MbIcon::stop);
    EXPECT_EQ(desktop.boxes[0].caption, "Pocopoco");
}

TEST(File, WriteModeNeitherCreatesNorTruncates) {
    TempDir dir;
    EXPECT_THROW(CFile(dir.File("new.bin"), CFile::Mode::write), CFileException);
    WriteBytes(dir.File("a.bin"), "0123456789");
    {
        CFile f(dir.File("a.bin"), CFile::Mode::write);
        f.Seek(4);
        f.Write("xy");
    }
    EXPECT_EQ(ReadBytes(dir.File("a.bin")), "0123xy6789");
}

TEST(File, AtomicReplaceKeepsOldContentWhenWritingFails) {
    TempDir dir;
    WriteBytes(dir.File("d.txt"), "old");
    SetWriteFaultHook([](const std::string &) { return true; });
    EXPECT_THROW(ReplaceFileAtomically(dir.File("d.txt"), "new"), CFileException);
    SetWriteFaultHook(nullptr);
    EXPECT_EQ(ReadBytes(dir.File("d.txt")), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1); // no temporary left
    ReplaceFileAtomically(dir.File("d.txt"), "new");
    EXPECT_EQ(ReadBytes(dir.File("d.txt")), "new");
}

TEST(File, PathsAreShownInShiftJisWithAMarkForWhatItLacks) {
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {"/home/a/dict.txt", "/home/a/dict.txt"},
        {"/home/学習/辞書.txt", "/home/" + SJ("学習/辞書.txt")},
        {"/home/j\u00fcrgen/caf\u00e9 \U00020BB7\U0001F600.txt", "/home/j?rgen/caf? ??.txt"},
        {"/home/\xE9t\xE9/" + std::string("\xEF\x9E\xA0"), "/home/?t?/?"}, // not UTF-8; a stand-in
    };
    for (const auto &c : cases)
        EXPECT_EQ(PathForDisplay(c.path), c.shown) << c.path;

    // A file error names the file as it is shown.
    const CFileException e(CFileException::fileNotFound, "/tmp/caf\u00e9.txt");
    EXPECT_EQ(FileErrorText(e), "/tmp/caf?.txt" + SJ(" が見つかりませんでした。"));
}
