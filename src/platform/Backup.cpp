#include "platform/Backup.h"

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/File.h"

namespace {
// A rename is durable only once the folder holding the names is on the disk.
void SyncFolder(const std::string &path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// True for a name this program gives a staged copy of `base`: base, ".tmp-" and the six letters
// or digits of mkstemp.
bool IsStagedName(std::string_view name, std::string_view base) {
    constexpr std::string_view kMark = ".tmp-";
    if (name.size() != base.size() + kMark.size() + 6 || name.substr(0, base.size()) != base ||
        name.substr(base.size(), kMark.size()) != kMark)
        return false;
    for (const char c : name.substr(base.size() + kMark.size())) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes the staged copies of a file that earlier saves left behind when they were killed. A
// save holds a lock on its staged copy while it lives, so a copy in use by a running save is
// never taken; neither is anything but a regular file.
void RemoveLeftoverStaged(const std::string &target) {
    const auto slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string folder = FolderOf(target);
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> found;
    while (const dirent *entry = ::readdir(dir)) {
        if (IsStagedName(entry->d_name, base))
            found.push_back(folder + "/" + entry->d_name);
    }
    ::closedir(dir);
    for (const std::string &path : found) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

// Creates an empty file with a fresh name beginning with `base`; returns its path, or an
// empty string with errno set.
std::string CreateUnique(const std::string &base) {
    std::string pattern = base + ".tmp-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return buf.data();
}

// The mode a new file of this name gets: the old file's, or the usual one for a new file.
mode_t ModeFor(const std::string &path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Copies original to a new file named from base; returns its path or throws.
std::string CopyBeside(const std::string &original, const std::string &base) {
    const std::string copy = CreateUnique(base);
    if (copy.empty())
        throw FileError(FileError::CauseFromErrno(errno), original, errno);
    try {
        ::chmod(copy.c_str(), ModeFor(original));
        File in(original, File::Mode::read);
        File out(copy, File::Mode::createWrite);
        char block[65536];
        while (const std::size_t n = in.Read(block, sizeof block))
            out.Write(block, n);
        out.Sync();
        out.Close();
    } catch (const FileError &) {
        ::unlink(copy.c_str());
        throw;
    }
    return copy;
}
} // namespace

StagedFile::StagedFile(const std::string &target, std::string_view content)
    : m_target(target), m_content(content) {
    // Only a file is ever replaced: a folder or a FIFO put in its place is reported by its name.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            throw NotRegularFileError(target, S_ISDIR(st.st_mode));
        m_links = st.st_nlink;
    }
    RemoveLeftoverStaged(target);
    m_staged = CreateUnique(target);
    if (m_staged.empty()) {
        const int error = errno;
        FileError refused(FileError::CauseFromErrno(error), target, error);
        if (error != EACCES && error != EPERM && error != EROFS)
            throw refused;
        // The folder takes no new file, but the target itself may still be written.
        try {
            m_inPlace = std::make_unique<File>(target, File::Mode::write);
        } catch (const FileError &) {
            throw refused;
        }
        // The old content is safe in the journal before anything of the file changes.
        m_journal = std::make_unique<JournaledRewrite>(target, m_content);
        m_inPlace->Reserve(m_content.size());
        m_refusal.emplace(std::move(refused));
        return;
    }
    // Marks the copy as in use for the saves of other programs, until it is committed or removed.
    m_lockFd = ::open(m_staged.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (m_lockFd >= 0)
        ::flock(m_lockFd, LOCK_EX);
    try {
        ::chmod(m_staged.c_str(), ModeFor(target));
        File file(m_staged, File::Mode::createWrite);
        file.Write(content);
        file.Sync();
        file.Close();
    } catch (const FileError &e) {
        ::unlink(m_staged.c_str());
        m_staged.clear();
        // Reported against the file the user knows, not the temporary name.
        throw FileError(e.GetCause(), target, e.OsError());
    }
}

StagedFile::~StagedFile() {
    if (!m_committed && !m_staged.empty())
        ::unlink(m_staged.c_str());
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void StagedFile::Commit() {
    if (m_inPlace) {
        RewriteInPlace(*m_inPlace, *m_journal, *m_refusal);
        m_committed = true;
        return;
    }
    if (::rename(m_staged.c_str(), m_target.c_str()) == 0) {
        m_committed = true;
        SyncFolder(m_target);
        return;
    }
    // The folder lets no file take the target's name (a mount point, another owner's file in a
    // shared folder): the target is rewritten in place, if it may be written.
    const int error = errno;
    const FileError refused(FileError::CauseFromErrno(error), m_target, error);
    std::unique_ptr<File> file;
    try {
        file = std::make_unique<File>(m_target, File::Mode::write);
    } catch (const FileError &) {
        throw refused;
    }
    JournaledRewrite journal(m_target, m_content);
    file->Reserve(m_content.size());
    RewriteInPlace(*file, journal, refused);
}

// Room for the content was reserved when the file was opened (and again before the rewrite), so
// the writing cannot run out of space halfway.
void StagedFile::RewriteInPlace(File &file, JournaledRewrite &journal, const FileError &refused) {
    // A name the file gained since the save began is the backup just linked to it: writing in
    // place would overwrite the old content under that name too.
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0 && st.st_nlink > m_links)
        throw refused;
    // The old content went to a journal first, so that a kill halfway can be undone at the next
    // load; no byte of the file changes before the journal is safe on the disk.
    journal.Rewrite(file);
}

BackupResult MakeBackup(const std::string &original, const std::string &backup) {
    struct stat st {};
    if (::stat(original.c_str(), &st) != 0)
        return errno == ENOENT ? BackupResult::originalMissing : BackupResult::failed;
    if (!S_ISREG(st.st_mode))
        return BackupResult::failed;

    // A hard link costs no space, so it works on a full disk too; a copy serves where the file
    // system has no links.
    std::string fresh;
    for (int attempt = 0; attempt < 100 && fresh.empty(); ++attempt) {
        const std::string name =
            backup + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        if (::link(original.c_str(), name.c_str()) == 0)
            fresh = name;
        else if (errno != EEXIST)
            break;
    }
    if (fresh.empty()) {
        try {
            fresh = CopyBeside(original, backup);
        } catch (const FileError &e) {
            return e.GetCause() == FileError::fileNotFound ? BackupResult::originalMissing
                                                           : BackupResult::failed;
        }
    }
    if (::rename(fresh.c_str(), backup.c_str()) != 0) {
        ::unlink(fresh.c_str());
        return BackupResult::failed;
    }
    // rename() leaves both names when they already were links to one file.
    ::unlink(fresh.c_str());
    SyncFolder(backup);
    return BackupResult::made;
}
