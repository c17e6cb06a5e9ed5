#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class File;

// Rewriting a file in place so that a kill at any moment can be undone, as databases do: before
// the first byte of the file changes, its old content goes to a journal of the program's own,
// flushed with its folder; then the file is rewritten and flushed; then the journal is removed.
// The next load of the file finds a journal left behind and puts the old content back, or keeps
// the new content when it is complete (its length and checksum are in the journal's header).
//
// Journals live in the user's state folder: "$XDG_STATE_HOME/pocopoco/journal" when
// XDG_STATE_HOME is an absolute path, else "$HOME/.local/state/pocopoco/journal" (made with mode
// 0700). A file's journal is named by a hash of the file's absolute path, and the path itself is
// in the header, so two files never share one.

// The folder the journals live in; empty when neither variable gives one.
std::string JournalFolder();
// The journal of the file at `path` (made absolute).
std::string JournalPathFor(const std::string &path);

// A journal's content, as read back.
struct JournalRecord {
    std::string path;            // the absolute path of the file it belongs to
    std::uint64_t newLength = 0; // the content being written
    std::uint64_t newChecksum = 0;
    std::string oldContent; // the content before the rewrite
};

// The bytes of a journal, and back. Parsing refuses anything not written whole by this program
// (a wrong mark or version, a header or content whose checksum fails, a length that disagrees).
std::string JournalBytes(const JournalRecord &record);
std::optional<JournalRecord> ParseJournal(std::string_view bytes);
// The checksum of the journal (64-bit FNV-1a).
std::uint64_t JournalChecksum(std::string_view bytes);

// One rewrite of a file in place with its journal. The journal is written first, before anything
// of the file is touched (even the room for the content is reserved only after it); it goes again
// once the new content is on the disk, or when the rewrite never began.
class JournaledRewrite {
public:
    // Makes the journal of a rewrite of the file at `path` to `content` safe on the disk. Throws
    // FileError naming the journal when it cannot (the file is then untouched), or when a
    // journal of another file, or one no load has finished, has its name.
    JournaledRewrite(const std::string &path, std::string_view content);
    // Removes the journal unless the rewrite began and did not end: that one stays for the next
    // load to undo what was written.
    ~JournaledRewrite();
    JournaledRewrite(const JournaledRewrite &) = delete;
    JournaledRewrite &operator=(const JournaledRewrite &) = delete;

    // Writes the content over the open file, cuts it there and flushes it, then removes the
    // journal. Throws FileError naming the file when the rewrite fails.
    void Rewrite(File &file);

private:
    std::string m_journal;
    std::string m_content;
    bool m_begun = false;
    bool m_done = false;
};

// A JournaledRewrite of the open file at `path` to `content`, in one step.
void RewriteWithJournal(File &file, const std::string &path, std::string_view content);

// What a load found and did about a journal of its file.
enum class JournalOutcome {
    none,        // no journal of this file
    restoredOld, // the old content is back
    keptNew,     // the new content was complete and stays
    setAside,    // the journal was damaged: renamed aside, the file left as it is
};
struct JournalRecovery {
    JournalOutcome outcome = JournalOutcome::none;
    std::string setAsidePath; // where a damaged journal went
};

// Finishes what an interrupted rewrite of the file at `path` left. Throws FileError when the
// file cannot be put right (the journal then stays for the next try).
JournalRecovery RecoverFromJournal(const std::string &path);

// Test hook: called at each step of a rewrite with a journal, so a test can kill the process
// exactly there.
enum class RewriteStep {
    journalSafe,  // the journal is on the disk, no byte of the file has changed
    blockWritten, // one more block of the new content is written
    written,      // all of the new content is written, the file not yet cut
    truncated,    // the file is cut to the new length, not yet flushed
    rewriteSafe,  // the new content is on the disk, the journal not yet removed
};
using RewriteStepHook = void (*)(RewriteStep step);
void SetRewriteStepHook(RewriteStepHook hook);
