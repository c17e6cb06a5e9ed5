#include "platform/Journal.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/File.h"
#include "platform/LittleEndian.h"
#include "platform/Text.h"

namespace {
RewriteStepHook g_stepHook = nullptr;

void Step(RewriteStep step) {
    if (g_stepHook)
        g_stepHook(step);
}

constexpr std::string_view kMark = "POCOJRNL";
constexpr std::uint32_t kVersion = 1;
// Mark, version, path length, new length and checksum, old length and checksum.
constexpr std::size_t kFixedBytes = 8 + 4 + 4 + 8 * 4;
constexpr std::size_t kMaxPathBytes = 4096;
// Far above the largest content a full list can save; a larger journal is none of ours.
constexpr std::uint64_t kMaxOldBytes = std::uint64_t{256} << 20;
// The rewrite goes in blocks, so a kill can fall between any two of them.
constexpr std::size_t kBlockBytes = 65536;

std::string Bytes64(std::uint64_t value) {
    return LittleEndianBytes(static_cast<std::uint32_t>(value), 4) +
           LittleEndianBytes(static_cast<std::uint32_t>(value >> 32), 4);
}

std::uint64_t Read64(const char *p) {
    return ReadLittleEndian(p, 4) | std::uint64_t{ReadLittleEndian(p + 4, 4)} << 32;
}

std::string AbsolutePath(const std::string &path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// A journal's name: the FNV-1a hash of the file's absolute path in hex.
std::string JournalName(const std::string &absolutePath) {
    return Format("%016llx.journal", static_cast<unsigned long long>(JournalChecksum(absolutePath)));
}

// A removal is durable only once the folder holding the name is on the disk.
void SyncFolderOf(const std::string &path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Removes what a save killed while it wrote the journal left: the journal's temporary copies.
// They never held anything the file needs, as no byte of it changes before the journal is whole.
void RemoveUnfinishedJournals(const std::string &journal) {
    const std::string prefix = journal.substr(journal.rfind('/') + 1) + ".tmp-";
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(FolderOf(journal), error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && entry.is_regular_file(error))
            ::unlink(entry.path().c_str());
    }
}

// The journal folder, made if it is missing; throws naming it when it cannot be.
std::string MakeJournalFolder() {
    const std::string folder = JournalFolder();
    if (folder.empty())
        throw FileError(FileError::badPath, "$HOME/.local/state/pocopoco/journal", ENOENT);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw FileError(FileError::CauseFromErrno(error.value()), folder, error.value());
    ::chmod(folder.c_str(), 0700);
    return folder;
}

// Writes the whole content over the open file from its start, cuts it there and flushes it.
void WriteOver(File &file, std::string_view content, bool steps) {
    file.Reserve(content.size());
    file.Seek(0);
    for (std::size_t at = 0; at < content.size(); at += kBlockBytes) {
        file.Write(content.substr(at, kBlockBytes));
        if (steps)
            Step(RewriteStep::blockWritten);
    }
    if (steps)
        Step(RewriteStep::written);
    file.SetLength(content.size());
    if (steps)
        Step(RewriteStep::truncated);
    file.Sync();
}
} // namespace

std::string JournalFolder() {
    const char *state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return JoinPath(JoinPath(state, "pocopoco"), "journal");
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return JoinPath(home, ".local/state/pocopoco/journal");
    return {};
}

std::string JournalPathFor(const std::string &path) {
    const std::string folder = JournalFolder();
    return folder.empty() ? std::string() : JoinPath(folder, JournalName(AbsolutePath(path)));
}

std::uint64_t JournalChecksum(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string JournalBytes(const JournalRecord &record) {
    std::string out(kMark);
    out += LittleEndianBytes(kVersion, 4);
    out += LittleEndianBytes(static_cast<std::uint32_t>(record.path.size()), 4);
    out += Bytes64(record.newLength);
    out += Bytes64(record.newChecksum);
    out += Bytes64(record.oldContent.size());
    out += Bytes64(JournalChecksum(record.oldContent));
    out += record.path;
    out += Bytes64(JournalChecksum(out));
    out += record.oldContent;
    return out;
}

std::optional<JournalRecord> ParseJournal(std::string_view bytes) {
    if (bytes.size() < kFixedBytes + 8 || bytes.substr(0, kMark.size()) != kMark ||
        ReadLittleEndian(bytes.data() + 8, 4) != kVersion)
        return std::nullopt;
    const std::size_t pathBytes = ReadLittleEndian(bytes.data() + 12, 4);
    if (pathBytes == 0 || pathBytes > kMaxPathBytes || bytes.size() < kFixedBytes + pathBytes + 8)
        return std::nullopt;
    const std::size_t headerBytes = kFixedBytes + pathBytes;
    if (Read64(bytes.data() + headerBytes) != JournalChecksum(bytes.substr(0, headerBytes)))
        return std::nullopt;
    const std::uint64_t oldLength = Read64(bytes.data() + 32);
    const std::string_view old = bytes.substr(headerBytes + 8);
    if (oldLength > kMaxOldBytes || old.size() != oldLength ||
        JournalChecksum(old) != Read64(bytes.data() + 40))
        return std::nullopt;
    JournalRecord record;
    record.newLength = Read64(bytes.data() + 16);
    record.newChecksum = Read64(bytes.data() + 24);
    record.path.assign(bytes.substr(kFixedBytes, pathBytes));
    record.oldContent.assign(old);
    return record;
}

JournaledRewrite::JournaledRewrite(const std::string &path, std::string_view content) : m_content(content) {
    const std::string absolute = AbsolutePath(path);
    const std::string journal = JoinPath(MakeJournalFolder(), JournalName(absolute));
    // A journal already there is another file's (the hashes met) or one no load has finished:
    // either way it must not be lost.
    if (IdentityOf(journal))
        throw FileError(FileError::accessDenied, journal, EEXIST);
    JournalRecord record;
    record.path = absolute;
    record.newLength = content.size();
    record.newChecksum = JournalChecksum(content);
    record.oldContent = ReadWholeFile(path);
    // Written under a temporary name and renamed: the journal's name never holds a part of one.
    ReplaceFileAtomically(journal, JournalBytes(record));
    m_journal = journal;
    Step(RewriteStep::journalSafe);
}

JournaledRewrite::~JournaledRewrite() {
    if (m_begun && !m_done)
        return;
    if (!m_done) {
        ::unlink(m_journal.c_str());
        SyncFolderOf(m_journal);
    }
}

void JournaledRewrite::Rewrite(File &file) {
    m_begun = true;
    WriteOver(file, m_content, true);
    Step(RewriteStep::rewriteSafe);
    file.Close();
    m_done = true;
    ::unlink(m_journal.c_str());
    SyncFolderOf(m_journal);
}

void RewriteWithJournal(File &file, const std::string &path, std::string_view content) {
    JournaledRewrite rewrite(path, content);
    rewrite.Rewrite(file);
}

JournalRecovery RecoverFromJournal(const std::string &path) {
    JournalRecovery recovery;
    const std::string journal = JournalPathFor(path);
    if (journal.empty())
        return recovery;
    RemoveUnfinishedJournals(journal);
    const std::optional<FileIdentity> found = IdentityOf(journal);
    if (!found || !found->regularFile)
        return recovery;
    std::optional<JournalRecord> record;
    if (found->size <= kMaxOldBytes + kFixedBytes + kMaxPathBytes + 8)
        record = ParseJournal(ReadWholeFile(journal));
    if (!record) {
        // Never applied: it could put anything over the file.
        recovery.outcome = JournalOutcome::setAside;
        recovery.setAsidePath = SetAsideFile(journal);
        return recovery;
    }
    if (record->path != AbsolutePath(path))
        return recovery; // another file's journal under the same hash: that file's load takes it
    const std::string now = ReadWholeFile(path);
    if (now.size() == record->newLength && JournalChecksum(now) == record->newChecksum) {
        recovery.outcome = JournalOutcome::keptNew;
    } else {
        File file(path, File::Mode::write);
        WriteOver(file, record->oldContent, false);
        file.Close();
        recovery.outcome = JournalOutcome::restoredOld;
    }
    ::unlink(journal.c_str());
    SyncFolderOf(journal);
    return recovery;
}

void SetRewriteStepHook(RewriteStepHook hook) { g_stepHook = hook; }
