#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

// A failed file operation. The only exception of the program: every command runs through
// DispatchCommand, which reports it to the user as a stop-icon box naming the file.
class FileError : public std::exception {
public:
    enum Cause {
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        badSeek,
        hardIO,
        diskFull,
        endOfFile,
        notRegularFile, // a FIFO, a device or a socket where a file is expected
        isDirectory,    // a folder where a file is expected
    };

    FileError(Cause cause, std::string fileName, int osError = 0);

    // Maps an errno value to a cause: ENOENT to fileNotFound, ENOSPC and EDQUOT to diskFull,
    // EACCES, EPERM and EROFS to accessDenied, EISDIR to isDirectory. The value itself stays in
    // OsError(), where the report tells a missing permission from a read-only file system.
    static Cause CauseFromErrno(int error);

    const char *what() const noexcept override { return "file error"; }

    Cause GetCause() const { return m_cause; }
    // The file's path as the file system names it.
    const std::string &Path() const { return m_path; }
    // The system's error number; 0 when the failure was found by the program itself.
    int OsError() const { return m_osError; }

private:
    Cause m_cause;
    std::string m_path;
    int m_osError;
};

// Which file a name stood for, and the state of its content: another file put under the name,
// or the same file written since, compares unequal.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool regularFile = false;

    bool operator==(const FileIdentity &) const = default;
};

// An open file. Closed on destruction; every failure throws FileError. Only a regular file is ever
// opened: a FIFO or a device is refused as notRegularFile, a folder as isDirectory, naming it
// (opening a FIFO would wait for a writer, opening a device may act on it).
//
// Every path of the program is the file system's own name for the file (bytes, UTF-8 on an
// ordinary Linux system), whatever characters it holds: a path becomes Shift-JIS text only to
// be shown (PathForDisplay) or stored in the settings file (its path fields).
class File {
public:
    enum class Mode {
        read,        // existing file, read only
        write,       // existing file, write only, neither created nor truncated
        readWrite,   // existing file, read and write, neither created nor truncated
        createWrite, // created, or truncated when it exists
        createFresh, // a new file: a file or link of that name is removed first, never followed
    };
    // Whether a symbolic link at the path itself is followed. A file the program keeps as its
    // own (the settings file) refuses one: a link there would turn its writes onto another file.
    enum class Links { follow, refuse };

    File(const std::string &path, Mode mode, Links links = Links::follow);
    ~File();
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    void Seek(std::uint64_t offset);
    void SeekToEnd();
    // Reads up to count bytes at the current position; returns how many were read (0 at the end).
    std::size_t Read(void *buffer, std::size_t count);
    // Writes all bytes or throws (a short write is a failure).
    void Write(const void *buffer, std::size_t count);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    std::uint64_t GetLength() const;
    // Cuts or extends the file to length bytes.
    void SetLength(std::uint64_t length);
    // Makes sure the disk holds room for length bytes of the file without changing its length or
    // its bytes, so that writing them later cannot run out of space. Where the file system
    // cannot reserve room, nothing happens.
    void Reserve(std::uint64_t length);
    // Flushes the file to the disk.
    void Sync();
    void Close();

    const std::string &GetFilePath() const { return m_path; }
    FileIdentity GetIdentity() const;

private:
    [[noreturn]] void Fail(int error) const;

    std::string m_path;
    int m_fd = -1;
};

// A path as Shift-JIS text to show in a message or a label: a character Shift-JIS lacks, or a
// byte that is not UTF-8, is shown as "?". Never used to name a file.
std::string PathForDisplay(std::string_view path);

// Reads a whole file (for the parts of the program that may read in large blocks).
std::string ReadWholeFile(const std::string &path);

// Writes a whole file atomically: a temporary file in the same folder, every byte written
// and flushed, renamed over the target, then the folder flushed. On failure the target keeps
// its previous content and FileError is thrown.
void ReplaceFileAtomically(const std::string &path, std::string_view content);

// Deletes a file; false when it could not be deleted (missing included).
bool RemoveFile(const std::string &path);
// Renames a file; false on failure.
bool RenameFile(const std::string &from, const std::string &to);

// Renames the file at path to "<path>.bad-<n>" with the lowest n that names nothing yet, and
// returns that name; an earlier file set aside is never replaced. Throws FileError on failure.
std::string SetAsideFile(const std::string &path);

// The process's current directory.
std::string CurrentDirectory();
// Makes the folder of the given file the process's current directory (as the Windows
// open-file dialog does); false when that fails.
bool SetCurrentDirectoryToFolderOf(const std::string &filePath);
// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string &path);
// Joins a folder and a file name with the path separator.
std::string JoinPath(std::string_view folder, std::string_view name);

// Throws FileError naming the path unless it names an existing regular file: fileNotFound,
// isDirectory, notRegularFile, or the cause of a failed look (a folder on the way that may not
// be searched).
void RequireRegularFile(const std::string &path);
// The exception for what is at a path that is not a regular file (a folder or anything else).
FileError NotRegularFileError(const std::string &path, bool directory);

// The identity of the file a path names now; nullopt when it names nothing (or cannot be
// examined).
std::optional<FileIdentity> IdentityOf(const std::string &path);

// An advisory lock on a folder, held while the object lives and released by the system when the
// process ends in any way, so a crash never leaves the folder locked. It writes nothing.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Takes the folder's lock; false when another holder (another program, or another lock in
    // this one) has it. A folder that cannot be opened has nothing to share: true.
    bool Acquire(const std::string &folder);

private:
    int m_fd = -1;
};

// Test hook: when set, every File::Write to a path for which it returns true fails with diskFull.
using WriteFaultHook = bool (*)(const std::string &path);
void SetWriteFaultHook(WriteFaultHook hook);
