#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CountTestSupport.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "support/ViewFixture.h"

namespace {
class CountFile : public ViewFixture {
protected:
    std::string CountPath() const { return dir.File("Pocopoco.cnt"); }
    std::string Settings() const { return dir.File("Pocopoco.dat"); }
    std::string StoredCountPath() const {
        return ReadBytes(Settings()).substr(settings::countFilePath.offset, settings::countFilePath.width);
    }
    // A settings file naming the count file at path.
    void ConfigureCountPath(const std::string &path) {
        settings::Create(Settings());
        settings::WriteField(Settings(), settings::countFilePath, settings::PathFieldBytes(path));
    }
    // Starts on a one-line dictionary, on which every Enter counts a step.
    DrillView &StartDrill() {
        PrepareDictionary(CrLfLines({"one " + SJ("一")}));
        return Start();
    }
    // Counts `steps` steps, then writes the pending steps as one batch (the practice calendar
    // writes them before it is shown, and changes nothing else).
    void Batch(int steps) {
        for (int i = 0; i < steps; ++i)
            RunCommand(Command::enter);
        RunCommand(Command::showPracticeCalendar);
    }
    const std::string checkDate = SJ("コンピュータの日付を確認してください");

    // Texts of the boxes shown so far, each checked to be the program's own box with OK.
    std::vector<std::string> Notices() const {
        std::vector<std::string> texts;
        for (const auto &box : desktop.boxes) {
            EXPECT_EQ(box.caption, "Pocopoco");
            EXPECT_EQ(box.icon, MessageIcon::exclamation);
            EXPECT_EQ(box.buttons, MessageButtons::ok);
            texts.push_back(box.text);
        }
        return texts;
    }
};

// Why a file cannot count steps, as the notices say it after the file's name.
const std::string tooShort = SJ(" は長さが 4 バイトに満たないので\n\n");
const std::string notDate = SJ(" は先頭の 4 バイトが日付になっていないので\n\n");
const std::string notRegular = SJ(" は通常のファイルではないので\n\n");

std::string SetAsideNotice(const std::string &path, const std::string &why, const std::string &newName) {
    return path + why + SJ("累積回数のファイルとして使えません\n\n元のファイルは ") + newName +
           SJ(" という名前に変えて残し\n\n新しい ") + path + SJ(" を作りました");
}

std::string LeftAloneNotice(const std::string &stored, const std::string &why, const std::string &used) {
    return stored + why +
           SJ("累積回数のファイルとして使えません\n\nこのファイルはそのままにして\n\n今回は ") + used +
           SJ(" に記録します\n\n保管場所は F10 で変更できます");
}

} // namespace

TEST_F(CountFile, FirstStartCreatesHeaderOnlyFileAndRecordsItsPath) {
    DrillView &v = Start();
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {}));
    EXPECT_EQ(v.Counter().Path(), CountPath());
    EXPECT_EQ(StoredCountPath(), settings::PathFieldBytes(CountPath()));
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(CountFile, BatchesAppendOneRecordPerDayUpToToday) {
    StartDrill();
    Batch(5);
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {5}));
    EXPECT_EQ(view->Counter().PendingSteps(), 0);
    Batch(2); // same day: the record grows, the file does not
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {7}));
    clock.Set(2024, 1, 8);
    Batch(4);
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {7, 0, 0, 4}));
    clock.Set(2024, 1, 9);
    Batch(0); // nothing pending still pads up to today
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {7, 0, 0, 4, 0}));
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(CountFile, StepsMadeBeforeMidnightCountForTheDayTheyAreWritten) {
    clock.Set(2024, 1, 5, 23, 59);
    StartDrill();
    for (int i = 0; i < 3; ++i)
        RunCommand(Command::enter);
    ASSERT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {}));
    clock.Set(2024, 1, 6, 0, 1);
    Run([&] { view->OnClosed(); });
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {0, 3}));
}

TEST_F(CountFile, DateBeforeTheFirstDayIsRefusedAtEveryBatch) {
    WriteBytes(CountPath(), CountBytes(20240103, {1, 2, 3}));
    StartDrill();
    clock.Set(2024, 1, 2);
    // Four steps, then a batch with none more: the four wait each time.
    for (const int steps : {4, 0}) {
        desktop.ClearBoxes();
        Batch(steps);
        EXPECT_EQ(desktop.Texts(), std::vector<std::string>{checkDate});
        ASSERT_FALSE(desktop.boxes.empty());
        EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::exclamation);
        EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240103, {1, 2, 3}));
        EXPECT_EQ(view->Counter().PendingSteps(), 4);
    }
    desktop.ClearBoxes();
    Run([&] { view->OnClosed(); });
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{checkDate});
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240103, {1, 2, 3}));
}

TEST_F(CountFile, DateTurnedBackToARecordedDayAddsThere) {
    WriteBytes(CountPath(), CountBytes(20240101, {1, 2, 3, 4, 5}));
    StartDrill();
    clock.Set(2024, 1, 3);
    Batch(10);
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240101, {1, 2, 13, 4, 5}));
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(view->Counter().PendingSteps(), 0);
}

TEST_F(CountFile, DayRecordStopsAt65535) {
    WriteBytes(CountPath(), CountBytes(20240105, {65530}));
    StartDrill();
    Batch(10);
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {65535}));
    Batch(1);
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {65535}));
    EXPECT_EQ(view->Counter().PendingSteps(), 0);
}

TEST_F(CountFile, OddLastByteIsIgnoredAndRecordsStayAligned) {
    WriteBytes(CountPath(), CountBytes(20240103, {1}) + "\xAA");
    StartDrill();
    Batch(2);
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240103, {1, 0, 2}));
}

TEST_F(CountFile, OddLastByteStaysWhenNoRecordIsAppended) {
    WriteBytes(CountPath(), CountBytes(20240105, {1}) + "\xAA");
    StartDrill();
    Batch(2);
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {3}) + "\xAA");
}

TEST_F(CountFile, InvalidHeaderPadsFromDayNumberZero) {
    // A header that is no date counts from day number 0: today (2024-01-05) is day 45296. (At
    // start such a file is not taken as the count file; here it is spoilt during the run.)
    const std::string path = dir.File("odd.cnt");
    WriteBytes(path, CountBytes(20240101, {}));
    ConfigureCountPath(path);
    StartDrill();
    WriteBytes(path, CountBytes(20241301, {}));
    Batch(6);
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 4u + 2 * 45297);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\0\0\x06\0", 4));
    EXPECT_EQ(bytes.find_first_not_of('\0', 4), bytes.size() - 2);
}

TEST_F(CountFile, MissingFileDuringABatchIsReportedAndStepsKept) {
    StartDrill();
    std::filesystem::remove(CountPath());
    Batch(3);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{CountPath() + SJ(" が見つかりませんでした。")});
    ASSERT_FALSE(desktop.boxes.empty());
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
    EXPECT_EQ(view->Counter().PendingSteps(), 3);
    EXPECT_FALSE(std::filesystem::exists(CountPath()));
}

TEST_F(CountFile, FileShorterThanItsHeaderDuringABatchIsAFileError) {
    StartDrill();
    WriteBytes(CountPath(), "\x01\x02");
    Batch(3);
    EXPECT_EQ(desktop.Texts(),
              std::vector<std::string>{CountPath() + SJ(" の終わりを越えてアクセスしようとしました。")});
    EXPECT_EQ(ReadBytes(CountPath()), "\x01\x02");
    EXPECT_EQ(view->Counter().PendingSteps(), 3);
}

TEST_F(CountFile, FileAtTheDefaultPathIsTakenOverOrSetAside) {
    // Set aside (why != nullptr): kept under a new name, with a notice naming both and the reason.
    const struct {
        const char *name;
        std::string existing;
        const std::string *why;
    } cases[] = {
        {"valid", CountBytes(20230101, {4, 5}), nullptr},
        {"header only", CountBytes(20231231, {}), nullptr},
        {"header not a date", CountBytes(20231301, {4, 5}), &notDate},
        {"header zero", CountBytes(0, {4}), &notDate},
        {"header negative", CountBytes(-20240101, {4}), &notDate},
        {"29 February of a common year", CountBytes(20230229, {4}), &notDate},
        {"31 April", CountBytes(20230431, {}), &notDate},
        {"too short", std::string("\x01\x02\x03", 3), &tooShort},
        {"empty", "", &tooShort},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        desktop.ClearBoxes();
        const std::string path = caseDir.File("Pocopoco.cnt");
        WriteBytes(path, c.existing);
        view = std::make_unique<DrillView>(desktop);
        view->OnStart();
        EXPECT_EQ(view->Counter().Path(), path);
        if (!c.why) {
            EXPECT_EQ(Notices(), std::vector<std::string>{});
            EXPECT_EQ(ReadBytes(path), c.existing);
            EXPECT_FALSE(std::filesystem::exists(path + ".bad-1"));
        } else {
            EXPECT_EQ(Notices(), std::vector<std::string>{SetAsideNotice(path, *c.why, path + ".bad-1")});
            EXPECT_EQ(ReadBytes(path), CountBytes(20240105, {}));
            EXPECT_EQ(ReadBytes(path + ".bad-1"), c.existing);
        }
        view.reset();
    }
}

TEST_F(CountFile, SettingAsideNeverOverwritesAnEarlierOne) {
    WriteBytes(CountPath(), "bad");
    WriteBytes(dir.File("Pocopoco.cnt.bad-1"), "first");
    WriteBytes(dir.File("Pocopoco.cnt.bad-2"), "second");
    Start();
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.cnt.bad-1")), "first");
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.cnt.bad-2")), "second");
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.cnt.bad-3")), "bad");
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {}));
    EXPECT_EQ(Notices(),
              std::vector<std::string>{SetAsideNotice(CountPath(), tooShort, CountPath() + ".bad-3")});
}

TEST_F(CountFile, ConfiguredFileIsUsedAsItIs) {
    std::filesystem::create_directory(dir.Path() / "sub");
    const std::string path = dir.File("sub/mine.cnt");
    WriteBytes(path, CountBytes(20200101, {9}));
    ConfigureCountPath(path);
    DrillView &v = Start();
    EXPECT_EQ(v.Counter().Path(), path);
    EXPECT_EQ(ReadBytes(path), CountBytes(20200101, {9}));
    EXPECT_EQ(StoredCountPath(), settings::PathFieldBytes(path));
    EXPECT_FALSE(std::filesystem::exists(CountPath()));
}

TEST_F(CountFile, ConfiguredFileOfExactly100BytesIsUsed) {
    std::string path = dir.File("");
    path += std::string(100 - path.size() - 4, 'c') + ".cnt";
    ASSERT_EQ(path.size(), 100u);
    WriteBytes(path, CountBytes(20240101, {}));
    ConfigureCountPath(path);
    DrillView &v = Start();
    EXPECT_EQ(v.Counter().Path(), path);
    EXPECT_FALSE(std::filesystem::exists(CountPath()));
}

TEST_F(CountFile, ConfiguredFileTooShortIsSetAsideAndRemade) {
    const std::string path = dir.File("mine.cnt");
    WriteBytes(path, "\x07\x07");
    ConfigureCountPath(path);
    DrillView &v = Start();
    EXPECT_EQ(v.Counter().Path(), path);
    EXPECT_EQ(ReadBytes(path), CountBytes(20240105, {}));
    EXPECT_EQ(ReadBytes(path + ".bad-1"), "\x07\x07");
    EXPECT_EQ(StoredCountPath(), settings::PathFieldBytes(path));
    EXPECT_EQ(Notices(), std::vector<std::string>{SetAsideNotice(path, tooShort, path + ".bad-1")});
}

TEST_F(CountFile, ConfiguredFileThatIsNoCountFileIsLeftAloneAndTold) {
    // The learner's F10 choice names a file whose header is no date: neither it nor the choice
    // is touched, the learner is told, and the default count file serves the run.
    const struct {
        const char *name;
        std::string stored;
        std::optional<std::string> atDefault; // what already lies at the default path
        bool defaultSetAside;
        std::string afterBatch; // the default count file after a batch without steps
    } cases[] = {
        {"header zero", CountBytes(0, {4, 5}), std::nullopt, false, CountBytes(20240105, {0})},
        {"month 13, default count file there", CountBytes(20241301, {}), CountBytes(20240104, {7}), false,
         CountBytes(20240104, {7, 0})},
        {"a text file, default file no count file", "apple " + SJ("りんご") + "\r\n", CountBytes(0, {}), true,
         CountBytes(20240105, {0})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        desktop.ClearBoxes();
        const std::string stored = caseDir.File("mine.cnt");
        const std::string countPath = caseDir.File("Pocopoco.cnt");
        const std::string settingsPath = caseDir.File("Pocopoco.dat");
        WriteBytes(stored, c.stored);
        if (c.atDefault)
            WriteBytes(countPath, *c.atDefault);
        settings::Create(settingsPath);
        settings::WriteField(settingsPath, settings::countFilePath, settings::PathFieldBytes(stored));
        const std::string settingsBefore = ReadBytes(settingsPath);

        view = std::make_unique<DrillView>(desktop);
        view->OnStart();
        std::vector<std::string> expected{LeftAloneNotice(stored, notDate, countPath)};
        if (c.defaultSetAside)
            expected.push_back(SetAsideNotice(countPath, notDate, countPath + ".bad-1"));
        EXPECT_EQ(Notices(), expected);
        EXPECT_EQ(view->Counter().Path(), countPath);
        EXPECT_EQ(ReadBytes(settingsPath), settingsBefore);
        const std::string counted =
            c.atDefault && !c.defaultSetAside ? *c.atDefault : CountBytes(20240105, {});
        EXPECT_EQ(ReadBytes(countPath), counted);
        if (c.defaultSetAside) {
            EXPECT_EQ(ReadBytes(countPath + ".bad-1"), *c.atDefault);
        }
        RunCommand(Command::showPracticeCalendar); // a batch: it goes to the default count file
        EXPECT_EQ(desktop.boxes.size(), expected.size());
        EXPECT_EQ(ReadBytes(stored), c.stored);
        EXPECT_EQ(ReadBytes(countPath), c.afterBatch);

        // The choice stays recorded, so the next start tells it again.
        view.reset();
        desktop.ClearBoxes();
        view = std::make_unique<DrillView>(desktop);
        view->OnStart();
        EXPECT_EQ(Notices(), std::vector<std::string>{LeftAloneNotice(stored, notDate, countPath)});
        EXPECT_EQ(ReadBytes(stored), c.stored);
        EXPECT_EQ(ReadBytes(settingsPath), settingsBefore);
        view.reset();
    }
}

TEST_F(CountFile, ConfiguredFifoIsNeverOpenedOrRenamed) {
    const std::string path = dir.File("pipe.cnt");
    // Count headers enough for every read a mistaken open could make.
    std::string headers;
    for (int i = 0; i < 8; ++i)
        headers += CountBytes(20240101, {});
    Fifo fifo(path, headers);
    ASSERT_TRUE(fifo.Ok());
    ConfigureCountPath(path);
    const std::string settingsBefore = ReadBytes(Settings());
    DrillView &v = Start();
    EXPECT_EQ(Notices(), std::vector<std::string>{LeftAloneNotice(path, notRegular, CountPath())});
    EXPECT_EQ(v.Counter().Path(), CountPath());
    EXPECT_EQ(ReadBytes(Settings()), settingsBefore);
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {}));
    EXPECT_TRUE(fifo.StillThere());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".bad-1")));
    EXPECT_EQ(fifo.Unread(), headers);
}

TEST_F(CountFile, FifoAtTheDefaultPathIsNeverOpenedOrRenamed) {
    // Count headers enough for every read a mistaken open could make.
    std::string headers;
    for (int i = 0; i < 8; ++i)
        headers += CountBytes(20240101, {});
    Fifo fifo(CountPath(), headers);
    ASSERT_TRUE(fifo.Ok());
    StartDrill();
    EXPECT_EQ(Notices(), std::vector<std::string>{CountPath() + notRegular +
                                                  SJ("累積回数のファイルとして使えません\n\n"
                                                     "このファイルはそのままにしました\n\n"
                                                     "今回の累積回数は記録できません")});
    EXPECT_EQ(view->Counter().Path(), CountPath());
    EXPECT_TRUE(fifo.StillThere());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(CountPath() + ".bad-1")));
    // Every batch of the run reports the file instead of waiting on it; the steps wait, and the
    // end says which steps went unrecorded and why.
    const std::string refused = CountPath() + SJ(" にアクセスできませんでした。");
    desktop.ClearBoxes();
    Batch(2);
    Run([&] { view->OnClosed(); });
    ASSERT_EQ(desktop.Texts(),
              (std::vector<std::string>{refused,
                                        CountPath() + SJ(" は通常のファイルではないので\n\n"
                                                         "今回の Enter, ↓ の 2 回は記録できませんでした")}));
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
    EXPECT_EQ(view->Counter().PendingSteps(), 2);
    EXPECT_TRUE(fifo.StillThere());
    EXPECT_EQ(fifo.Unread(), headers);
}

TEST_F(CountFile, MissingOrFolderPathFallsBackToTheDefault) {
    std::filesystem::create_directory(dir.Path() / "folder.cnt");
    for (const std::string &configured : {dir.File("gone.cnt"), dir.File("folder.cnt")}) {
        SCOPED_TRACE(configured);
        std::filesystem::remove(CountPath());
        ConfigureCountPath(configured);
        DrillView &v = Start();
        EXPECT_EQ(v.Counter().Path(), CountPath());
        EXPECT_EQ(StoredCountPath(), settings::PathFieldBytes(CountPath()));
        EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {}));
    }
}

TEST_F(CountFile, DefaultPathTooLongForTheFieldIsUsedButNotStored) {
    const auto deep = dir.Path() / std::string(60, 'd') / std::string(20, 'e');
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    const std::string expected = (deep / "Pocopoco.cnt").string();
    ASSERT_GT(expected.size(), 100u);
    settings::Create((deep / "Pocopoco.dat").string());
    // A dictionary outside the deep folder, so that steps can be counted.
    const std::string dict = dir.File("dict.txt");
    WriteBytes(dict, CrLfLines({"one " + SJ("一")}));
    settings::WriteField((deep / "Pocopoco.dat").string(), settings::dictionaryPath,
                         settings::PathFieldBytes(dict));
    DrillView &v = Start();
    EXPECT_EQ(v.Counter().Path(), expected);
    EXPECT_EQ(ReadBytes(deep / "Pocopoco.dat").substr(settings::countFilePath.offset, 100),
              std::string(100, '\0'));
    EXPECT_EQ(ReadBytes(expected), CountBytes(20240105, {}));
    Batch(2);
    EXPECT_EQ(ReadBytes(expected), CountBytes(20240105, {2}));
}

TEST_F(CountFile, FileLongerThanAnyHistoryIsRefusedWithoutReadingIt) {
    // 150,000 records hold more than the calendar's 62,000 days from 1900 to 2069; one record
    // more is no count file of this program. The batch, the report and the calendar refuse it
    // before reading its records, and the steps wait.
    StartDrill();
    const std::string atBound = CountBytes(20240101, {7}) + std::string(2 * (150000 - 1), '\0');
    for (const std::string &bytes : {atBound + std::string(2, '\0'), atBound + std::string(2, '\0') + "x",
                                     atBound + std::string(1000000, '\0')}) {
        SCOPED_TRACE(bytes.size());
        WriteBytes(CountPath(), bytes);
        desktop.ClearBoxes();
        for (int i = 0; i < 3; ++i)
            RunCommand(Command::enter);
        RunCommand(Command::showEnterCount);
        RunCommand(Command::showPracticeCalendar);
        const std::string refused = CountPath() + SJ(" は大きすぎるか壊れているので使えませんでした。");
        ASSERT_EQ(desktop.Texts(), (std::vector<std::string>{refused, refused}));
        EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
        EXPECT_EQ(ReadBytes(CountPath()), bytes);
        EXPECT_EQ(view->Counter().PendingSteps(), 3);
        Run([&] { view->OnClosed(); });
        EXPECT_EQ(ReadBytes(CountPath()), bytes);
        view.reset();
        StartDrill();
    }
    // At the bound the file is still read, counted and reported in full.
    WriteBytes(CountPath(), atBound);
    desktop.ClearBoxes();
    RunCommand(Command::enter);
    RunCommand(Command::showEnterCount);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(view->List().GetCount(), 4 + 150000);
    EXPECT_EQ(ReadBytes(CountPath()).substr(0, 14), CountBytes(20240101, {7, 0, 0, 0, 1}));
}

TEST_F(CountFile, FileTooLongIsSaidAtStartAndTheStepsWait) {
    // A 4 GB file (sparse: it takes no room) with a valid header is refused at once, with the
    // report's words, instead of only after a run of steps. The steps wait, and the end says
    // how many went unrecorded.
    WriteBytes(CountPath(), CountBytes(20240101, {7}));
    std::filesystem::resize_file(CountPath(), 4ull << 30);
    const std::string refused = CountPath() + SJ(" は大きすぎるか壊れているので使えませんでした。");
    StartDrill();
    ASSERT_EQ(desktop.Texts(), std::vector<std::string>{refused});
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
    desktop.ClearBoxes();
    RunCommand(Command::enter);
    clock.clock().time.minute += 5;
    RunCommand(Command::enter);
    view->OnClockTick();
    RunCommand(Command::enter);
    EXPECT_TRUE(desktop.boxes.empty()) << "the automatic writes fail without a word more";
    EXPECT_EQ(view->Counter().PendingSteps(), 3);
    Run([&] { view->OnClosed(); });
    EXPECT_EQ(desktop.Texts(),
              std::vector<std::string>{CountPath() + SJ(" は大きすぎるか壊れているので\n\n"
                                                        "今回の Enter, ↓ の 3 回は記録できませんでした")});
    EXPECT_EQ(std::filesystem::file_size(CountPath()), 4ull << 30);
    // Only its head is read back: the rest is 4 GB of nothing.
    std::string head(6, '\0');
    const int fd = ::open(CountPath().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::read(fd, head.data(), head.size()), 6);
    ::close(fd);
    EXPECT_EQ(head, CountBytes(20240101, {7}));
}

TEST_F(CountFile, PendingStepsAreWrittenOnceTheFirstHasWaitedAMinute) {
    StartDrill();
    const auto at = [&](int minute, int second) {
        clock.clock().time.minute = minute;
        clock.clock().time.second = second;
    };
    const std::string header = CountBytes(20240105, {});
    at(0, 10);
    RunCommand(Command::enter);
    at(1, 9);
    RunCommand(Command::enter);
    // Idle on the drill: the front end's timer asks as often as it likes.
    view->OnClockTick();
    EXPECT_EQ(ReadBytes(CountPath()), header);
    EXPECT_EQ(view->Counter().PendingSteps(), 2);
    at(1, 10);
    view->OnClockTick();
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {2}));
    EXPECT_EQ(view->Counter().PendingSteps(), 0);
    // The minute starts again at the next step, and a step itself writes when it is due.
    at(5, 0);
    RunCommand(Command::enter);
    at(5, 59);
    RunCommand(Command::enter);
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {2}));
    at(6, 0);
    RunCommand(Command::enter);
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {5}));
    EXPECT_EQ(view->Counter().PendingSteps(), 0);
    // A clock turned back does not hold the steps until it catches up.
    RunCommand(Command::enter);
    at(2, 0);
    view->OnClockTick();
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {6}));
    EXPECT_TRUE(desktop.boxes.empty());
}
