#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Text.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"

// The real program on a real X server, ended by what a learner does not choose: SIGTERM,
// SIGHUP (a closed terminal, the session's end), the X server going away. The steps reach the
// count file, the options the settings file, and a marked line the recovery copy, never the
// dictionary.

#ifndef POCOPOCO_PROGRAM
#define POCOPOCO_PROGRAM "" // built without the program
#endif

namespace {
using namespace std::chrono_literals;

bool Has(const char *program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a program in `folder` with `display`; its output goes to `log`.
pid_t Spawn(const std::vector<std::string> &args, const std::string &folder, const std::string &display,
            const std::string &log) {
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    if (::chdir(folder.c_str()) != 0)
        ::_exit(126);
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("QT_QPA_PLATFORM");
    // The run folder goes to the test's folder, so that what the program leaves is seen.
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

// The output of a shell command run with `display`.
std::string Output(const std::string &command, const std::string &display) {
    std::string out;
    FILE *pipe = ::popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    ::pclose(pipe);
    return out;
}

// A started process, killed when the test leaves it running (a failed check included).
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid <= 0)
            return;
        // Asked first, so that an X server removes its lock and socket.
        ::kill(pid, SIGTERM);
        if (!Ended(5s)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // Waits for the process to end; false when it still runs after the time.
    bool Ended(std::chrono::milliseconds within) {
        const auto until = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < until) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
};

enum class Ending { sigterm, sighup, displayGone };
} // namespace

TEST(EndOfRun, SignalsAndTheDisplayGoingAwayKeepTheStepsAndTheChanges) {
    if (!Has("Xvfb") || !Has("xdotool") || std::string(POCOPOCO_PROGRAM).empty())
        GTEST_SKIP() << "needs Xvfb, xdotool and the program";
    const struct {
        const char *name;
        Ending ending;
    } cases[] = {
        {"SIGTERM", Ending::sigterm}, {"SIGHUP", Ending::sighup}, {"display gone", Ending::displayGone}};
    int displayNumber = 200 + ::getpid() % 500;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string start = dir.Path().string();
        const std::string dictionary = CrLfLines({"apple " + SJ("りんご"), "dog " + SJ("犬")});
        const std::string dictPath = dir.File("dict.txt");
        WriteBytes(dictPath, dictionary);
        settings::Create(dir.File("Pocopoco.dat"));
        settings::WriteField(dir.File("Pocopoco.dat"), settings::dictionaryPath,
                             settings::PathFieldBytes(dictPath));

        const std::string display = ":" + std::to_string(displayNumber++);
        const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
        Child server{Spawn({"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
                           start, display, dir.File("xvfb.log"))};
        // The server takes connections once it answers a query, not when its socket appears.
        bool ready = false;
        for (int i = 0; i < 200 && !ready; ++i) {
            ready = std::filesystem::exists(socket) && !Output("xdotool getdisplaygeometry", display).empty();
            if (!ready)
                std::this_thread::sleep_for(100ms);
        }
        ASSERT_TRUE(ready) << "Xvfb did not start";
        Child program{Spawn({POCOPOCO_PROGRAM}, start, display, dir.File("program.log"))};
        std::string window;
        for (int i = 0; i < 400 && window.empty(); ++i) {
            window = Output("xdotool search --name Pocopoco | tail -n 1", display);
            if (window.empty())
                std::this_thread::sleep_for(50ms);
        }
        ASSERT_FALSE(window.empty()) << "no window: " << ReadBytes(dir.File("program.log"));
        window.erase(window.find_last_not_of('\n') + 1);
        // The window shows before the view has settled its focus: keys wait a moment.
        std::this_thread::sleep_for(1500ms);
        Output("xdotool windowfocus --sync " + window, display);
        std::this_thread::sleep_for(500ms);
        // Five steps (apple, りんご, dog, 犬, apple), then F5 marks the line of the item shown.
        Output("xdotool key --delay 100 Return Return Return Return Return F5", display);
        std::this_thread::sleep_for(2s);

        switch (c.ending) {
        case Ending::sigterm: ::kill(program.pid, SIGTERM); break;
        case Ending::sighup: ::kill(program.pid, SIGHUP); break;
        case Ending::displayGone: ::kill(server.pid, SIGTERM); break;
        }
        ASSERT_TRUE(program.Ended(20s)) << ReadBytes(dir.File("program.log"));

        const std::string count = ReadBytes(dir.File("Pocopoco.cnt"));
        ASSERT_EQ(count.size(), 6u) << "a header and today's record";
        EXPECT_EQ(count.substr(4), std::string("\x05\x00", 2));
        const std::string changed = CrLfLines({"* apple " + SJ("りんご"), "dog " + SJ("犬")});
        EXPECT_EQ(ReadBytes(dir.File("Pocopoco.rcv")),
                  "Pocopoco recovery 1\n" + std::to_string(dictPath.size()) + "\n" + dictPath + changed);
        EXPECT_EQ(ReadBytes(dictPath), dictionary);
        for (const auto &entry : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with("pocopoco-")) << "run folder left";
    }
}
