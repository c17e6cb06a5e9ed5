/*
 * Wraps POSIX file calls so that failures of an open File surface as FileError with a cause, the
 * path and the errno value. File handles a single descriptor; the free functions build whole-file
 * reading, atomic replacement and renaming on it or on direct system calls. The simpler helpers
 * return false or a fallback instead of throwing. Apart from the write fault hook, the code keeps
 * no global state of its own, though the current directory it can change belongs to the whole
 * process.
 */
#include "platform/File.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Text.h"

namespace {
// Shared by every File in the process; null means writes go straight to the system.
WriteFaultHook g_writeFaultHook = nullptr;

// The values are matched to FileIdentity's fields by position, so both lists must keep the same
// order.
FileIdentity IdentityFromStat(const struct stat &st) {
    return {static_cast<std::uint64_t>(st.st_dev),         static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size),        static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec), S_ISREG(st.st_mode)};
}
} // namespace

// "/a/b" gives "/a", "/a" gives "/" and "a" gives ".", so the result is never empty for a path
// without a trailing-slash oddity such as "//a", which gives "/".
std::string FolderOf(const std::string &path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

FileError::FileError(Cause cause, std::string fileName, int osError)
    : m_cause(cause), m_path(std::move(fileName)), m_osError(osError) {}

// EINVAL counts as a bad seek because lseek reports an impossible position that way. A value not
// listed, such as ELOOP, becomes generic.
FileError::Cause FileError::CauseFromErrno(int error) {
    switch (error) {
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return badPath;
    case EISDIR: return isDirectory;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return accessDenied;
    case ENOSPC:
    case EDQUOT: return diskFull;
    case EIO: return hardIO;
    case ESPIPE:
    case EINVAL: return badSeek;
    default: return generic;
    }
}

std::string PathForDisplay(std::string_view path) { return Utf8ToCp932ForDisplay(path); }

File::File(const std::string &path, Mode mode, Links links) : m_path(path) {
    // O_NONBLOCK lets the open of a FIFO return at once, so that it can be refused below.
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
    case Mode::read: flags |= O_RDONLY; break;
    case Mode::write: flags |= O_WRONLY; break;
    case Mode::readWrite: flags |= O_RDWR; break;
    case Mode::createWrite: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case Mode::createFresh: flags |= O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW; break;
    }
    if (links == Links::refuse)
        flags |= O_NOFOLLOW;
    // Tested before any system call, so an empty name fails the same way in every mode, the
    // creating ones included.
    if (path.empty())
        throw FileError(FileError::fileNotFound, path, ENOENT);
    const auto refuse = [&path](const struct stat &st) {
        throw NotRegularFileError(path, S_ISDIR(st.st_mode));
    };
    struct stat st {};
    if (mode == Mode::createFresh) {
        // A link is removed, not followed; anything but a file or a link is left where it is.
        if (::lstat(path.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
                refuse(st);
            // ENOENT means the name vanished after the lstat, which is the state wanted here.
            if (::unlink(path.c_str()) != 0 && errno != ENOENT)
                Fail(errno);
        }
    } else if ((links == Links::refuse ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st)) == 0 &&
               !S_ISREG(st.st_mode)) {
        // A device is refused before it is opened at all; so is a link that is not to be followed.
        refuse(st);
    }
    // The permission bits matter only when the call creates the file, and the umask reduces them
    // further.
    m_fd = ::open(path.c_str(), flags, 0644);
    if (m_fd < 0) {
        // With O_NOFOLLOW, ELOOP is how the system reports a link at the path itself, so it is
        // refused like any other non-regular file.
        if (errno == ELOOP && links == Links::refuse)
            throw NotRegularFileError(path, false);
        Fail(errno);
    }
    // Whatever took the name between the test and the open is refused all the same.
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(m_fd);
        m_fd = -1;
        refuse(st);
    }
}

// A close error is dropped here, since a destructor must not throw; call Close first where the
// failure matters.
File::~File() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void File::Fail(int error) const { throw FileError(FileError::CauseFromErrno(error), m_path, error); }

void File::Seek(std::uint64_t offset) {
    if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        Fail(errno);
}

void File::SeekToEnd() {
    if (::lseek(m_fd, 0, SEEK_END) < 0)
        Fail(errno);
}

// Keeps reading until count bytes have arrived or the file ends, so a result below count means the
// end was reached. An interrupted call is simply repeated.
std::size_t File::Read(void *buffer, std::size_t count) {
    std::size_t done = 0;
    auto *p = static_cast<char *>(buffer);
    while (done < count) {
        const ssize_t n = ::read(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void File::Write(const void *buffer, std::size_t count) {
    // The hook is asked before anything is written, so a simulated failure leaves the file's bytes
    // untouched.
    if (g_writeFaultHook && g_writeFaultHook(m_path))
        throw FileError(FileError::diskFull, m_path, ENOSPC);
    std::size_t done = 0;
    const auto *p = static_cast<const char *>(buffer);
    while (done < count) {
        const ssize_t n = ::write(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        // Without this, a write that makes no progress would repeat forever.
        if (n == 0)
            Fail(ENOSPC);
        done += static_cast<std::size_t>(n);
    }
}

std::uint64_t File::GetLength() const {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        Fail(errno);
    return static_cast<std::uint64_t>(st.st_size);
}

FileIdentity File::GetIdentity() const {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        Fail(errno);
    return IdentityFromStat(st);
}

// Bytes added by extending read as zero, and the file position does not move.
void File::SetLength(std::uint64_t length) {
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0)
        Fail(errno);
}

// fallocate rejects a zero length, hence the early return. The three tolerated errors cover file
// systems that cannot reserve; a full disk still throws.
void File::Reserve(std::uint64_t length) {
    if (length == 0)
        return;
    if (::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS && errno != EINVAL)
        Fail(errno);
}

void File::Sync() {
    if (::fsync(m_fd) != 0)
        Fail(errno);
}

void File::Close() {
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    // Cleared before the close, so that the destructor does not close the same number again when
    // Fail throws.
    m_fd = -1;
    if (::close(fd) != 0)
        Fail(errno);
}

std::string ReadWholeFile(const std::string &path) {
    File file(path, File::Mode::read);
    std::string content(static_cast<std::size_t>(file.GetLength()), '\0');
    // Trims the string when the file shrank between the length query and the read.
    content.resize(file.Read(content.data(), content.size()));
    // A file that grew meanwhile is read to its end.
    char more[65536];
    while (std::size_t n = file.Read(more, sizeof more))
        content.append(more, n);
    return content;
}

// The order carries the guarantee: the data is written and flushed under a temporary name first,
// and only then does the rename put it in place. The temporary file shares the target's folder
// because rename cannot cross file systems.
void ReplaceFileAtomically(const std::string &path, std::string_view content) {
    const std::string folder = FolderOf(path);
    std::string tmpPath = path + ".tmp-XXXXXX";
    std::vector<char> pattern(tmpPath.begin(), tmpPath.end());
    pattern.push_back('\0');
    // mkstemp overwrites the X characters with the name it chose, so it needs a writable,
    // null-terminated buffer. It also creates the file, which createWrite then reopens by name.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw FileError(FileError::CauseFromErrno(errno), path, errno);
    ::close(fd);
    tmpPath.assign(pattern.data());
    try {
        File tmp(tmpPath, File::Mode::createWrite);
        // The write fault hook sees the temporary path here, not the target's.
        tmp.Write(content);
        tmp.Sync();
        // Closed explicitly, so that a close error prevents the rename.
        tmp.Close();
        if (::rename(tmpPath.c_str(), path.c_str()) != 0)
            throw FileError(FileError::CauseFromErrno(errno), path, errno);
    } catch (const FileError &e) {
        ::unlink(tmpPath.c_str());
        // Report the failure against the file the user knows.
        throw FileError(e.GetCause(), path, e.OsError());
    }
    // The new content is already in place by now, so a failure to open or flush the folder is not
    // reported.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

bool RemoveFile(const std::string &path) { return ::unlink(path.c_str()) == 0; }

bool RenameFile(const std::string &from, const std::string &to) {
    struct stat st {};
    // lstat also finds a link whose target is missing, so such a name counts as taken.
    if (::lstat(to.c_str(), &st) == 0)
        return false; // the target must not exist
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string CurrentDirectory() {
    std::vector<char> buf(PATH_MAX);
    if (!::getcwd(buf.data(), buf.size()))
        return ".";
    return buf.data();
}

bool SetCurrentDirectoryToFolderOf(const std::string &filePath) {
    return ::chdir(FolderOf(filePath).c_str()) == 0;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    // An empty folder gives "/name", an absolute path; for the current directory pass ".", as
    // FolderOf returns.
    if (out.empty() || out.back() != '/')
        out += '/';
    out += name;
    return out;
}

// The errno values are chosen here to fit the cause; no system call reported them.
FileError NotRegularFileError(const std::string &path, bool directory) {
    return directory ? FileError(FileError::isDirectory, path, EISDIR)
                     : FileError(FileError::notRegularFile, path, EINVAL);
}

void RequireRegularFile(const std::string &path) {
    struct stat st {};
    if (path.empty())
        throw FileError(FileError::fileNotFound, path, ENOENT);
    // stat follows links, so a link to a regular file is accepted and a dangling one is reported
    // as not found.
    if (::stat(path.c_str(), &st) != 0)
        throw FileError(FileError::CauseFromErrno(errno), path, errno);
    if (!S_ISREG(st.st_mode))
        throw NotRegularFileError(path, S_ISDIR(st.st_mode));
}

// A folder or device still yields an identity, with regularFile false.
std::optional<FileIdentity> IdentityOf(const std::string &path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return IdentityFromStat(st);
}

FolderLock::~FolderLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FolderLock::Acquire(const std::string &folder) {
    // A held lock is kept whichever folder is passed; one object locks one folder for its
    // lifetime.
    if (m_fd >= 0)
        return true;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    // LOCK_NB makes the call return at once instead of waiting. The lock belongs to this open
    // descriptor, so a second FolderLock in the same process is turned away too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because the close may overwrite errno.
        const int error = errno;
        ::close(fd);
        // Only a lock held elsewhere gives false; when locking fails for another reason the answer
        // is true, with nothing held.
        return error != EWOULDBLOCK;
    }
    m_fd = fd;
    return true;
}

void SetWriteFaultHook(WriteFaultHook hook) { g_writeFaultHook = hook; }

// Tries n = 1, 2, 3 and so on: with "x.bad-1" present, "x" becomes "x.bad-2".
std::string SetAsideFile(const std::string &path) {
    for (int n = 1;; ++n) {
        const std::string target = path + ".bad-" + std::to_string(n);
        if (RenameFile(path, target))
            return target;
        // Taken before the existence check, which may change errno.
        const int error = errno;
        std::error_code ec;
        // A taken target moves on to the next number. If the target is free, the rename itself
        // failed, and trying more numbers would never end.
        if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec)))
            throw FileError(FileError::CauseFromErrno(error), path, error);
    }
}
