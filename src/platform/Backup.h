#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/File.h"
#include "platform/Journal.h"

// Replacing a file while its previous content stays on disk: at every moment each name holds
// one complete version, never a half-written one.

// New content written beside the file it is to replace and flushed to the disk; it takes the
// target's name only on Commit, and is removed again when it is not committed. Where the folder
// takes no new file, or on Commit lets no file take the target's name, the content is written
// over the target itself instead, with the room for it reserved first.
class StagedFile {
public:
    // Removes the staged copies of the target that killed saves left behind (never one in use),
    // then writes content into a new file in the target's folder, or, where the folder refuses a new
    // file, opens the target for a rewrite in place and reserves the room. Throws FileError
    // naming the target when the target is something other than a file (a folder, a FIFO),
    // when neither way is open, or when the content cannot be written, flushed or given room.
    StagedFile(const std::string &target, std::string_view content);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    // Puts the content under the target's name and flushes it. Throws FileError naming the
    // target on failure.
    void Commit();

private:
    // Writes the content over the open target with its journal; throws `refused` instead when that
    // would also change another name of the file.
    void RewriteInPlace(File &file, JournaledRewrite &journal, const FileError &refused);

    std::string m_target;
    std::string m_content;
    std::string m_staged;
    std::uintmax_t m_links = 1; // names the target had when the save began
    // The target, open for the rewrite, when the folder took no staged file, and why it did not.
    std::unique_ptr<File> m_inPlace;
    std::unique_ptr<JournaledRewrite> m_journal; // made before the room is reserved
    std::optional<FileError> m_refusal;
    bool m_committed = false;
    int m_lockFd = -1; // holds the lock that marks the staged copy as in use
};

enum class BackupResult { made, originalMissing, failed };

// Makes `backup` hold the current content of `original`, a file: a hard link, or a flushed copy
// where linking fails, made under a temporary name and renamed onto `backup`, so the previous
// backup stays until the new one is complete. Anything but a file at `original` is never backed
// up (failed).
BackupResult MakeBackup(const std::string &original, const std::string &backup);
