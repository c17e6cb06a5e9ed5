#pragma once

#include <string>
#include <string_view>

// Replacing a file while its previous content stays on disk: at every moment each name holds
// one complete version, never a half-written one.

// New content written beside the file it is to replace and flushed to the disk; it takes the
// target's name only on Commit, and is removed again when it is not committed.
class StagedFile {
public:
    // Writes content into a new file in the target's folder. Throws CFileException naming the
    // target when the file cannot be made, written or flushed.
    StagedFile(const std::string &target, std::string_view content);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    // Renames the staged file over the target and flushes the folder. Throws CFileException
    // naming the target on failure; the target then keeps its previous content.
    void Commit();

private:
    std::string m_target;
    std::string m_stagedNative;
    bool m_committed = false;
};

enum class BackupResult { made, originalMissing, failed };

// Makes `backup` hold the current content of `original`: a hard link, or a flushed copy where
// linking fails, made under a temporary name and renamed onto `backup`, so the previous backup
// stays until the new one is complete. On failure `error` holds the errno value.
BackupResult MakeBackup(const std::string &original, const std::string &backup, int &error);
