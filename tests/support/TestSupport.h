#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "view/Commands.h"

// A fresh temporary folder, made the current directory for the test's lifetime and removed after.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &Path() const { return m_path; }
    // Full path of a file in the folder, as the file system names it.
    std::string File(std::string_view name) const;

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};

// A clock the test sets.
class FixedClock : public Clock {
public:
    explicit FixedClock(LocalTime t) : time(t) {}
    LocalTime Now() const override { return time; }
    LocalTime time;
};

// Installs a FixedClock for the test's lifetime.
class ClockScope {
public:
    explicit ClockScope(LocalTime t);
    ~ClockScope();
    FixedClock &clock() { return *m_clock; }
    void Set(int year, int month, int day, int hour = 12, int minute = 0);

private:
    std::shared_ptr<FixedClock> m_clock;
};

// Shift-JIS bytes of a UTF-8 text (test fixtures).
std::string SJ(std::string_view utf8);
// Lines joined with CR LF after each.
std::string CrLfLines(const std::vector<std::string> &lines);

void WriteBytes(const std::filesystem::path &path, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path &path);

// A FIFO holding some bytes. The test keeps both of its ends open, so that a program that opened
// it by mistake would read those bytes instead of waiting for a writer (given enough of them).
class Fifo {
public:
    Fifo(const std::string &path, std::string_view bytes);
    ~Fifo();
    Fifo(const Fifo &) = delete;
    Fifo &operator=(const Fifo &) = delete;

    bool Ok() const { return m_fd >= 0; }
    // Whether the path still names this FIFO (not renamed, not replaced by a regular file).
    bool StillThere() const;
    // The bytes nobody has read.
    std::string Unread() const;

private:
    std::string m_path;
    int m_fd = -1;
};

// Commands and controls by name in a failed check's message.
inline std::ostream &operator<<(std::ostream &out, Command command) { return out << CommandName(command); }
inline std::ostream &operator<<(std::ostream &out, Control control) { return out << ControlName(control); }
