/*
 * Makes files and folders fail by mounting over them, and runs a saving child that can be killed
 * partway. Each mount class goes through PrivateMounts first, records in flags what it really
 * mounted and undoes just that on destruction, so Ok must be asked before the fault is relied on.
 * RunSavingChild and MarkFirstLineAndSave hold the two ends of one pipe: the child's single byte
 * starts the parent's clock.
 */
#include "FaultSupport.h"

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/ScriptedDesktop.h"
#include "view/DrillView.h"

std::vector<std::string> MarkFirstLineAndSave(int readyFd) {
    ScriptedDesktop desktop;
    DrillView view(desktop);
    view.OnStart();
    view.List().Select(0);
    view.OnToggleAsterisk();
    desktop.ClearBoxes();
    const char byte = 1;
    if (::write(readyFd, &byte, 1) != 1)
        ::_exit(2);
    DispatchCommand(desktop, [&] { view.OfferDictionarySave(); });
    return desktop.Texts();
}

bool PrivateMounts() {
    // The static keeps the first answer, so unshare runs once. The new namespace inherits shared
    // propagation, and the recursive MS_PRIVATE keeps later mounts from reaching the outside.
    static const bool ok =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ok;
}

std::chrono::microseconds RunSavingChild(const std::function<pid_t(int readyFd)> &start, int killAfterMicros,
                                         bool mustEndCleanly) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::chrono::microseconds(-1);
    // The parent's write end is closed once the child has its own: otherwise a child that died
    // before its byte would leave the read waiting instead of returning 0.
    const pid_t pid = start(pipeFds[1]);
    ::close(pipeFds[1]);
    char byte = 0;
    const bool ready = ::read(pipeFds[0], &byte, 1) == 1;
    ::close(pipeFds[0]);
    const auto begin = std::chrono::steady_clock::now();
    // A child that has already ended stays a zombie until waitpid, so its pid cannot belong to
    // another process yet.
    if (ready && killAfterMicros >= 0) {
        ::usleep(static_cast<useconds_t>(killAfterMicros));
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const auto took =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
    if (!ready)
        return std::chrono::microseconds(-1);
    if (killAfterMicros < 0 && mustEndCleanly && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        ADD_FAILURE() << "the saving child ended with status " << status;
        return std::chrono::microseconds(-1);
    }
    return took;
}

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path &file) : m_file(file) {
    if (!PrivateMounts() || ::mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return;
    m_ok = true;
    // The first bind ignores MS_RDONLY, so a remount has to set it; m_ok is already true, which
    // lets Release undo the bind if this fails.
    if (::mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        Release();
}

ReadOnlyFile::~ReadOnlyFile() { Release(); }

void ReadOnlyFile::Release() {
    if (m_ok)
        ::umount2(m_file.c_str(), MNT_DETACH);
    m_ok = false;
}

SmallFileSystem::SmallFileSystem(const std::filesystem::path &at, const std::string &size) : m_at(at) {
    std::filesystem::create_directory(at);
    m_ok = PrivateMounts() && ::mount("tmpfs", at.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    if (m_ok)
        ::umount2(m_at.c_str(), MNT_DETACH);
}

void SmallFileSystem::Fill() {
    const int fd = ::open((m_at / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::string chunk(4096, 'f');
    while (::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
}

void SmallFileSystem::Free() { std::filesystem::remove(m_at / "filler"); }

LockedFolder::LockedFolder(const std::filesystem::path &folder, const std::filesystem::path &file,
                           const std::filesystem::path &writableSource, bool folderReadOnly)
    : m_folder(folder), m_file(file) {
    if (!PrivateMounts())
        return;
    if (folderReadOnly) {
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return;
        // Set before the remount, so the destructor undoes the bind even when Ok stays false.
        m_folderMounted = true;
        if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return;
    }
    // Mounted after the folder, whose non-recursive bind would hide it; as a mount of its own it
    // stays writable inside the read-only folder.
    m_fileMounted = ::mount(writableSource.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

LockedFolder::~LockedFolder() {
    if (m_fileMounted)
        ::umount2(m_file.c_str(), MNT_DETACH);
    if (m_folderMounted)
        ::umount2(m_folder.c_str(), MNT_DETACH);
}

StateFolderScope::StateFolderScope(const std::filesystem::path &folder) {
    // m_had tells an unset variable from an empty one.
    if (const char *previous = std::getenv("XDG_STATE_HOME")) {
        m_had = true;
        m_previous = previous;
    }
    ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
}

StateFolderScope::~StateFolderScope() {
    if (m_had)
        ::setenv("XDG_STATE_HOME", m_previous.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}
