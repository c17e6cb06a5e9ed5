#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "FaultSupport.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"

// The program killed (SIGKILL) in the middle of saving a large dictionary, at many moments: at
// every moment the dictionary's name holds its whole old or whole new content, and a backup,
// once there, holds a whole earlier version.

namespace {
std::string Line(int i) { return Format("word%05d ", i) + SJ("意味"); }

std::string DictionaryBytes(bool marked) {
    std::string bytes = (marked ? "* " : "") + Line(0) + "\r\n";
    for (int i = 1; i < 30000; ++i)
        bytes += Line(i) + "\r\n";
    return bytes;
}

// A child that starts on the dictionary, toggles the asterisk of its first line with F5 and saves
// it (as closing the program does). It writes one byte to `ready` just before the save.
pid_t StartSavingChild(int ready) {
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // A killed program leaves its run folder: let it be in the test's folder, which goes.
    ::setenv("XDG_RUNTIME_DIR", CurrentDirectory().c_str(), 1);
    // The question, then the backup message.
    ::_exit(MarkFirstLineAndSave(ready).size() == 2 ? 0 : 3);
}

// Waits for the child's signal; the time from then to its end when it is not killed.
std::chrono::microseconds RunChild(int killAfterMicros) {
    return RunSavingChild(StartSavingChild, killAfterMicros, true);
}
} // namespace

TEST(KilledSave, DictionaryAndBackupAlwaysHoldWholeVersions) {
    TempDir dir;
    ClockScope clock({2024, 1, 5, 12, 0, 0});
    const std::string plain = DictionaryBytes(false);
    const std::string marked = DictionaryBytes(true);
    const std::string path = dir.File("dict.txt");
    const std::string backup = dir.File("dict.tx0");
    WriteBytes(path, plain);
    settings::Create(dir.File("Pocopoco.dat"));
    settings::WriteField(dir.File("Pocopoco.dat"), settings::dictionaryPath, settings::PathFieldBytes(path));

    // One whole save first, to see how long one takes and that it works.
    const auto whole = RunChild(-1);
    ASSERT_GT(whole.count(), 0) << "the saving child did not finish its save";
    ASSERT_EQ(ReadBytes(path), marked);
    ASSERT_EQ(ReadBytes(backup), plain);

    std::mt19937 random(20240105);
    std::uniform_int_distribution<long long> moment(0, whole.count() * 5 / 4);
    int keptOld = 0;
    int tookNew = 0;
    for (int round = 0; round < 40; ++round) {
        const std::string before = ReadBytes(path);
        const std::string backupBefore = ReadBytes(backup);
        const std::string after = before == plain ? marked : plain;
        ASSERT_GE(RunChild(static_cast<int>(moment(random))).count(), 0) << "round " << round;
        const std::string now = ReadBytes(path);
        const std::string backupNow = ReadBytes(backup);
        ASSERT_TRUE(now == before || now == after)
            << "round " << round << ": the dictionary holds a broken version";
        ASSERT_TRUE(backupNow == backupBefore || backupNow == before)
            << "round " << round << ": the backup is broken";
        if (now == after) {
            ASSERT_EQ(backupNow, before) << "round " << round << ": the new version came before its backup";
            ++tookNew;
        } else {
            ++keptOld;
        }
    }
    // How the kills fell (they depend on timing, so they are shown, not checked).
    int strays = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir.Path()))
        strays += entry.path().filename().string().find(".tmp-") != std::string::npos ? 1 : 0;
    RecordProperty("kept_old", keptOld);
    RecordProperty("took_new", tookNew);
    RecordProperty("stray_staged_files", strays);
    // Each save clears the staged copies the killed ones left: only the last round's can remain.
    EXPECT_LE(strays, 1);
}
