/*
 * Checks file access against a real file system: how files are opened, replaced and identified,
 * how failures are worded, and how a folder is locked. A failed call throws a FileError that holds
 * a cause, the path as given and perhaps the system's error number; FileErrorText() turns these
 * into the message, and DispatchCommand() shows it in a box. Each test works in its own TempDir,
 * so counts of directory entries are exact.
 */
#include "platform/File.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Desktop.h"
#include "support/ScriptedDesktop.h"
#include "support/TestSupport.h"

TEST(File, MissingFileIsReportedByNameInAStopBox) {
    TempDir dir;
    ScriptedDesktop desktop;
    const std::string path = dir.File("none.txt");
    bool after = false;
    // The constructor throws, which skips the rest of the command, so "after" stays false.
    // DispatchCommand() catches the error and turns it into the one box checked below.
    DispatchCommand(desktop, [&] {
        File f(path, File::Mode::read);
        after = true;
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, path + SJ(" が見つかりませんでした。"));
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
    EXPECT_EQ(desktop.boxes[0].caption, "Pocopoco");
}

TEST(File, WriteModeNeitherCreatesNorTruncates) {
    TempDir dir;
    EXPECT_THROW(File(dir.File("new.bin"), File::Mode::write), FileError);
    WriteBytes(dir.File("a.bin"), "0123456789");
    {
        // The inner scope closes the file before it is read back. Seek(4) and two bytes replace
        // only "45", and the bytes on both sides stay.
        File f(dir.File("a.bin"), File::Mode::write);
        f.Seek(4);
        f.Write("xy");
    }
    EXPECT_EQ(ReadBytes(dir.File("a.bin")), "0123xy6789");
}

TEST(File, AtomicReplaceKeepsOldContentWhenWritingFails) {
    TempDir dir;
    WriteBytes(dir.File("d.txt"), "old");
    // The hook makes writes fail for any path and stays set until it is replaced, so it is taken
    // out again before the second, successful call.
    SetWriteFaultHook([](const std::string &) { return true; });
    EXPECT_THROW(ReplaceFileAtomically(dir.File("d.txt"), "new"), FileError);
    SetWriteFaultHook(nullptr);
    EXPECT_EQ(ReadBytes(dir.File("d.txt")), "old");
    // A default-made directory iterator marks the end, so the distance is the number of entries:
    // d.txt alone.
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
    const FileError e(FileError::fileNotFound, "/tmp/caf\u00e9.txt");
    EXPECT_EQ(FileErrorText(e), "/tmp/caf?.txt" + SJ(" が見つかりませんでした。"));
}

TEST(File, EachCauseOfTheSystemIsReportedAsWhatHappened) {
    const std::string name = "/d/w.txt";
    // Several error numbers share a cause but not a text: ENOSPC and EDQUOT are both diskFull, yet
    // one speaks of a full disk and the other of a quota. The text therefore needs the error
    // number as well as the cause. EBUSY has no cause of its own and falls to generic.
    const struct {
        int osError;
        FileError::Cause cause;
        const char8_t *text;
    } cases[] = {
        {ENOENT, FileError::fileNotFound, u8" が見つかりませんでした。"},
        {ENOSPC, FileError::diskFull, u8" の書き込み中にディスクがいっぱいになりました。"},
        {EDQUOT, FileError::diskFull, u8" の書き込み中にディスクの使用量が上限に達しました。"},
        {EACCES, FileError::accessDenied, u8" にアクセスする権限がありませんでした。"},
        {EPERM, FileError::accessDenied, u8" にアクセスする権限がありませんでした。"},
        {EROFS, FileError::accessDenied, u8" は読み取り専用の場所にあるので書き込めませんでした。"},
        {EISDIR, FileError::isDirectory, u8" はフォルダなのでファイルとして使えませんでした。"},
        {ENOTDIR, FileError::badPath, u8" のパスの全部または一部が無効です。"},
        {EIO, FileError::hardIO, u8" へのアクセス中にハードウェア I/O エラーが発生しました。"},
        {EMFILE, FileError::tooManyOpenFiles, u8"開いているファイルが多すぎるため "},
        {EBUSY, FileError::generic, u8" へのアクセス中に予期しないエラーが発生しました。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.osError);
        const FileError e(FileError::CauseFromErrno(c.osError), name, c.osError);
        EXPECT_EQ(e.GetCause(), c.cause);
        const std::string text = SJ(reinterpret_cast<const char *>(c.text));
        // The message for too many open files has the name in the middle, so its table text is
        // only the part before the name; the others follow the name.
        EXPECT_EQ(FileErrorText(e), c.cause == FileError::tooManyOpenFiles
                                        ? text + name + SJ(" を開けませんでした。")
                                        : name + text);
    }
    // Without a cause from the system, the general texts.
    EXPECT_EQ(FileErrorText(FileError(FileError::accessDenied, name)),
              name + SJ(" にアクセスできませんでした。"));
    EXPECT_EQ(FileErrorText(FileError(FileError::notRegularFile, name)),
              name + SJ(" は通常のファイルではないので使えませんでした。"));
}

TEST(File, OnlyARegularFileIsRequired) {
    TempDir dir;
    WriteBytes(dir.File("a.txt"), "x");
    std::filesystem::create_directory(dir.File("folder.txt"));
    EXPECT_NO_THROW(RequireRegularFile(dir.File("a.txt")));
    // An empty path counts as not found. The last path goes through a.txt as if it were a folder,
    // which is a bad path rather than a missing file. The error keeps the path exactly as it was
    // passed in.
    const struct {
        std::string path;
        FileError::Cause cause;
    } cases[] = {{dir.File("none.txt"), FileError::fileNotFound},
                 {"", FileError::fileNotFound},
                 {dir.File("folder.txt"), FileError::isDirectory},
                 {"/dev/null", FileError::notRegularFile},
                 {dir.File("a.txt/b.txt"), FileError::badPath}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        try {
            RequireRegularFile(c.path);
            ADD_FAILURE() << "accepted";
        } catch (const FileError &e) {
            EXPECT_EQ(e.GetCause(), c.cause);
            EXPECT_EQ(e.Path(), c.path);
        }
    }
}

TEST(File, OnlyRegularFilesAreOpened) {
    TempDir dir;
    const std::string fifo = dir.File("pipe.txt");
    // Both ends stay open, so an open that should have been refused returns at once instead of
    // waiting for a writer.
    Fifo pipe(fifo, "abc");
    ASSERT_TRUE(pipe.Ok());
    std::filesystem::create_directory(dir.File("folder.txt"));
    std::filesystem::create_symlink(fifo, dir.File("link.txt"));
    const std::string notAFile = SJ(" は通常のファイルではないので使えませんでした。");
    const std::string folder = SJ(" はフォルダなのでファイルとして使えませんでした。");
    // The link is judged by what it points to but reported under its own name. The folder has to
    // be refused in read mode too, although the system itself lets a directory be opened for
    // reading.
    const struct {
        std::string path;
        FileError::Cause cause;
        std::string text;
    } cases[] = {{fifo, FileError::notRegularFile, fifo + notAFile},
                 {dir.File("link.txt"), FileError::notRegularFile, dir.File("link.txt") + notAFile},
                 {"/dev/zero", FileError::notRegularFile, "/dev/zero" + notAFile},
                 {dir.File("folder.txt"), FileError::isDirectory, dir.File("folder.txt") + folder}};
    for (const auto &c : cases) {
        for (const File::Mode mode : {File::Mode::read, File::Mode::write, File::Mode::readWrite}) {
            SCOPED_TRACE(c.path + " mode " + std::to_string(static_cast<int>(mode)));
            try {
                File file(c.path, mode);
                ADD_FAILURE() << "opened";
            } catch (const FileError &e) {
                EXPECT_EQ(e.GetCause(), c.cause);
                EXPECT_EQ(e.Path(), c.path);
                EXPECT_EQ(FileErrorText(e), c.text);
            }
        }
    }
    EXPECT_THROW(ReadWholeFile(fifo), FileError);
    EXPECT_TRUE(pipe.StillThere());
    // The bytes are still in the pipe, so none of the refused opens, nor ReadWholeFile(), read
    // from it.
    EXPECT_EQ(pipe.Unread(), "abc");
}

TEST(File, FreshFileNeverFollowsALinkAndLeavesOtherEntriesAlone) {
    TempDir dir;
    WriteBytes(dir.File("victim.txt"), "keep me");
    // One link has a target and the other points to nothing. Opening through them would overwrite
    // victim.txt or create "nowhere"; createFresh has to put a new regular file in place of the
    // link instead.
    std::filesystem::create_symlink(dir.File("victim.txt"), dir.File("First.kat"));
    std::filesystem::create_symlink(dir.File("nowhere"), dir.File("tmp.kat"));
    for (const char *name : {"First.kat", "tmp.kat", "plain.kat"}) {
        WriteBytes(dir.File("plain.kat"), "old");
        File file(dir.File(name), File::Mode::createFresh);
        file.Write("new");
        file.Close();
        // symlink_status() looks at the entry itself. Plain status() would follow a link to
        // victim.txt and report a regular file even if the link were still there.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.File(name))))
            << name;
        EXPECT_EQ(ReadBytes(dir.File(name)), "new") << name;
    }
    EXPECT_EQ(ReadBytes(dir.File("victim.txt")), "keep me");
    EXPECT_FALSE(std::filesystem::exists(dir.File("nowhere")));

    // A FIFO or a folder under the name is neither opened nor removed.
    Fifo pipe(dir.File("pipe.kat"), "");
    ASSERT_TRUE(pipe.Ok());
    std::filesystem::create_directory(dir.File("folder.kat"));
    EXPECT_THROW(File(dir.File("pipe.kat"), File::Mode::createFresh), FileError);
    EXPECT_THROW(File(dir.File("folder.kat"), File::Mode::createFresh), FileError);
    EXPECT_TRUE(pipe.StillThere());
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.kat")));
}

TEST(File, IdentityTellsAnotherFileOrAChangedOne) {
    TempDir dir;
    const std::string path = dir.File("d.txt");
    EXPECT_FALSE(IdentityOf(path));
    WriteBytes(path, "one\r\n");
    const std::optional<FileIdentity> first = IdentityOf(path);
    ASSERT_TRUE(first);
    {
        File file(path, File::Mode::read);
        EXPECT_EQ(file.GetIdentity(), *first);
    }
    EXPECT_EQ(IdentityOf(path), first);
    // Same length, other bytes, a later time stamp.
    struct timespec later[2] = {{0, UTIME_OMIT}, {first->modifiedSeconds + 5, 0}};
    WriteBytes(path, "two\r\n");
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    EXPECT_NE(IdentityOf(path), first);
    // Another file put under the name with the first one's time stamp and length.
    WriteBytes(dir.File("other.txt"), "one\r\n");
    // Length and modification time now match the first file, and a rename keeps both, so the
    // identity must hold something more. The other file is made while the first still exists,
    // which makes them two distinct files on disk.
    struct timespec same[2] = {{0, UTIME_OMIT}, {first->modifiedSeconds, first->modifiedNanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.File("other.txt").c_str(), same, 0), 0);
    std::filesystem::rename(dir.File("other.txt"), path);
    const std::optional<FileIdentity> moved = IdentityOf(path);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->size, first->size);
    EXPECT_EQ(moved->modifiedSeconds, first->modifiedSeconds);
    EXPECT_NE(moved, first);
}

TEST(FolderLock, OneHolderPerFolderUntilItEnds) {
    TempDir dir;
    const std::string folder = dir.Path().string();
    // The optional lets the test end the first lock at a chosen moment. The second object can try
    // again after its failed attempt, and holders exclude each other even within one process.
    std::optional<FolderLock> first(std::in_place);
    ASSERT_TRUE(first->Acquire(folder));
    FolderLock second;
    EXPECT_FALSE(second.Acquire(folder));
    first.reset();
    EXPECT_TRUE(second.Acquire(folder));
    // The lock writes nothing into the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 0);
}

TEST(FolderLock, AProcessThatIsKilledLeavesTheFolderFree) {
    TempDir dir;
    const std::string folder = dir.Path().string();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports over the pipe only after trying for the lock, then sleeps with the lock
    // still held. It does not return into the test, so the test's remaining checks run only in the
    // parent.
    if (child == 0) {
        FolderLock lock;
        const char held = lock.Acquire(folder) ? 1 : 0;
        [[maybe_unused]] const auto n = ::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    // This read blocks until the child has reported. Without it, the parent could take the lock
    // first and the check below would fail by chance.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 1);
    FolderLock mine;
    EXPECT_FALSE(mine.Acquire(folder));
    ::kill(child, SIGKILL);
    // SIGKILL runs no destructors, so the system itself has to free the lock. Waiting for the
    // child comes first, because the lock may still be held until the process has ended.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(mine.Acquire(folder));
    ::close(ready[0]);
    ::close(ready[1]);
}
