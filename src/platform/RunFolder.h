#pragma once

#include <string>

// A folder of this run alone, for the files the program keeps for itself: made with mode 0700
// under $XDG_RUNTIME_DIR (or $TMPDIR, or /tmp), so that neither a read-only start folder nor a
// file or link another user put there can get in the way, and removed with its files at the
// end of the run.
class RunFolder {
public:
    RunFolder() = default;
    ~RunFolder();
    RunFolder(const RunFolder &) = delete;
    RunFolder &operator=(const RunFolder &) = delete;

    // The folder, made at the first call. Throws FileError naming the folder it was to be
    // made in when that fails.
    const std::string &Make();
    // Empty until made, and again after Remove.
    const std::string &Path() const { return m_path; }
    // Removes the folder and what it holds; a link in it is removed, never followed.
    void Remove();

private:
    std::string m_path;
};
