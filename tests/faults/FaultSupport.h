#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

// File-system faults for the tests: a file made read-only under the program's feet, and a small
// file system that can be filled. As root, chmod stops nothing, so both use mounts; the test
// process first moves into a mount namespace of its own, so every mount it makes is private
// and disappears with it, even when a test fails midway.

// Moves the process into its own mount namespace (once); false where the machine forbids it.
bool PrivateMounts();

// Starts a saving child with start(readyFd); the child writes one byte to readyFd as its save
// begins, and is killed `killAfterMicros` after it (never when negative). Returns the time from
// that byte to the child's end; -1 when no byte came, or when a child left alone that must end
// cleanly did not (a test failure then).
std::chrono::microseconds RunSavingChild(const std::function<pid_t(int readyFd)> &start, int killAfterMicros,
                                         bool mustEndCleanly);

// The saving child's part: starts the drill view in the current folder, marks the dictionary's
// first line with F5, writes one byte to readyFd, and answers Yes to the save offer. The texts of
// the boxes the save showed; the child ends with status 2 when the byte cannot be written.
std::vector<std::string> MarkFirstLineAndSave(int readyFd);

// A read-only bind mount of one file over itself, undone on destruction.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path &file);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool Ok() const { return m_ok; }
    // Makes the file writable again.
    void Release();

private:
    std::filesystem::path m_file;
    bool m_ok = false;
};

// A tmpfs of `size` mounted on a new folder, unmounted on destruction.
class SmallFileSystem {
public:
    SmallFileSystem(const std::filesystem::path &at, const std::string &size);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool Ok() const { return m_ok; }
    // Takes every free byte with a filler file; Free gives them back.
    void Fill();
    void Free();

private:
    std::filesystem::path m_at;
    bool m_ok = false;
};

// The dictionary's bytes, kept in a file elsewhere, bind-mounted writable over the dictionary:
// no other file can take its name. With `folderReadOnly` its folder is first bind-mounted
// read-only over itself, so that it takes no new file either.
class LockedFolder {
public:
    LockedFolder(const std::filesystem::path &folder, const std::filesystem::path &file,
                 const std::filesystem::path &writableSource, bool folderReadOnly = true);
    ~LockedFolder();
    LockedFolder(const LockedFolder &) = delete;
    LockedFolder &operator=(const LockedFolder &) = delete;

    bool Ok() const { return m_fileMounted; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
    bool m_folderMounted = false;
    bool m_fileMounted = false;
};

// Points the journals of in-place rewrites at a folder of the test while it lives.
class StateFolderScope {
public:
    explicit StateFolderScope(const std::filesystem::path &folder);
    ~StateFolderScope();
    StateFolderScope(const StateFolderScope &) = delete;
    StateFolderScope &operator=(const StateFolderScope &) = delete;

private:
    bool m_had = false;
    std::string m_previous;
};
