/*
 * Gives tests a private folder, a settable clock, CP932 text, raw file access and a FIFO to watch.
 * The folder, clock and FIFO descriptor are tied to object lifetimes, so what the constructor sets
 * up is undone or closed by the destructor.
 */
#include "support/TestSupport.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Text.h"

TempDir::TempDir() : m_previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pocopoco-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the string's own writable buffer.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    // Resolves symbolic links, so that paths from File() match what the system reports as the
    // current directory.
    m_path = std::filesystem::canonical(pattern);
    std::filesystem::current_path(m_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Leaves the folder before deleting it. The error code overloads keep a failed cleanup from
    // throwing out of the destructor.
    std::filesystem::current_path(m_previous, ec);
    // A test may have taken away access to the folder, which would block the removal.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::File(std::string_view name) const { return (m_path / name).string(); }

ClockScope::ClockScope(LocalTime t) : m_clock(std::make_shared<FixedClock>(t)) { InstallClock(m_clock); }
ClockScope::~ClockScope() { InstallClock(nullptr); }
void ClockScope::Set(int year, int month, int day, int hour, int minute) {
    m_clock->time = {year, month, day, hour, minute, 0};
}

std::string SJ(std::string_view utf8) {
    auto converted = Utf8ToCp932(utf8);
    if (!converted)
        throw std::runtime_error("fixture text without a CP932 form");
    return *converted;
}

std::string CrLfLines(const std::vector<std::string> &lines) {
    std::string out;
    for (const auto &l : lines)
        out += l + "\r\n";
    return out;
}

void WriteBytes(const std::filesystem::path &path, std::string_view bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::filesystem::path &path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

Fifo::Fifo(const std::string &path, std::string_view bytes) : m_path(path) {
    if (::mkfifo(path.c_str(), 0644) != 0)
        return;
    // On Linux, opening for both reading and writing succeeds without a peer, and O_NONBLOCK makes
    // a read of an empty FIFO return at once.
    m_fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    // A short write counts as failure, so Ok() means that all the bytes went in.
    if (m_fd >= 0 && ::write(m_fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        ::close(m_fd);
        m_fd = -1;
    }
}

Fifo::~Fifo() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool Fifo::StillThere() const {
    // lstat does not follow links, so a symbolic link put at the path does not pass for the FIFO.
    struct stat st {};
    return ::lstat(m_path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

std::string Fifo::Unread() const {
    std::string out;
    char buffer[64];
    ssize_t n;
    // Reading consumes the bytes, so a second call returns only what arrived since.
    while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    return out;
}
