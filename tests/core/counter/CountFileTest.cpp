#include <filesystem>

#include <gtest/gtest.h>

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
    CPocopocoView &StartDrill() {
        PrepareDictionary(CrLfLines({"one " + SJ("一")}));
        return Start();
    }
    // Counts `steps` steps, then writes the pending steps as one batch (the practice calendar
    // writes them before it is shown, and changes nothing else).
    void Batch(int steps) {
        for (int i = 0; i < steps; ++i)
            Command(ID_ENTER);
        Command(ID_SHOW_PRACTICE_CALENDAR);
    }
    const std::string checkDate = SJ("コンピュータの日付を確認してください");
};
} // namespace

TEST_F(CountFile, FirstStartCreatesHeaderOnlyFileAndRecordsItsPath) {
    CPocopocoView &v = Start();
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
        Command(ID_ENTER);
    ASSERT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {}));
    clock.Set(2024, 1, 6, 0, 1);
    Run([&] { view->OnDestroy(); });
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
        EXPECT_EQ(desktop.boxes[0].icon, MbIcon::exclamation);
        EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240103, {1, 2, 3}));
        EXPECT_EQ(view->Counter().PendingSteps(), 4);
    }
    desktop.ClearBoxes();
    Run([&] { view->OnDestroy(); });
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
    EXPECT_EQ(desktop.boxes[0].icon, MbIcon::stop);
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
    const struct {
        const char *name;
        std::string existing;
        bool takenOver;
    } cases[] = {
        {"valid", CountBytes(20230101, {4, 5}), true},
        {"header only", CountBytes(20231231, {}), true},
        {"header not a date", CountBytes(20231301, {4, 5}), false},
        {"too short", std::string("\x01\x02\x03", 3), false},
        {"empty", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        desktop.ClearBoxes();
        WriteBytes(caseDir.File("Pocopoco.cnt"), c.existing);
        view = std::make_unique<CPocopocoView>(desktop);
        view->OnInitialUpdate();
        EXPECT_EQ(view->Counter().Path(), caseDir.File("Pocopoco.cnt"));
        EXPECT_TRUE(desktop.boxes.empty());
        if (c.takenOver) {
            EXPECT_EQ(ReadBytes(caseDir.File("Pocopoco.cnt")), c.existing);
            EXPECT_FALSE(std::filesystem::exists(caseDir.File("Pocopoco.cnt.bad-1")));
        } else {
            EXPECT_EQ(ReadBytes(caseDir.File("Pocopoco.cnt")), CountBytes(20240105, {}));
            EXPECT_EQ(ReadBytes(caseDir.File("Pocopoco.cnt.bad-1")), c.existing);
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
}

TEST_F(CountFile, ConfiguredFileIsUsedAsItIs) {
    std::filesystem::create_directory(dir.Path() / "sub");
    const std::string path = dir.File("sub/mine.cnt");
    WriteBytes(path, CountBytes(20200101, {9}));
    ConfigureCountPath(path);
    CPocopocoView &v = Start();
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
    CPocopocoView &v = Start();
    EXPECT_EQ(v.Counter().Path(), path);
    EXPECT_FALSE(std::filesystem::exists(CountPath()));
}

TEST_F(CountFile, ConfiguredFileTooShortIsSetAsideAndRemade) {
    const std::string path = dir.File("mine.cnt");
    WriteBytes(path, "\x07\x07");
    ConfigureCountPath(path);
    CPocopocoView &v = Start();
    EXPECT_EQ(v.Counter().Path(), path);
    EXPECT_EQ(ReadBytes(path), CountBytes(20240105, {}));
    EXPECT_EQ(ReadBytes(path + ".bad-1"), "\x07\x07");
    EXPECT_EQ(StoredCountPath(), settings::PathFieldBytes(path));
}

TEST_F(CountFile, MissingOrFolderPathFallsBackToTheDefault) {
    std::filesystem::create_directory(dir.Path() / "folder.cnt");
    for (const std::string &configured : {dir.File("gone.cnt"), dir.File("folder.cnt")}) {
        SCOPED_TRACE(configured);
        std::filesystem::remove(CountPath());
        ConfigureCountPath(configured);
        CPocopocoView &v = Start();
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
    CPocopocoView &v = Start();
    EXPECT_EQ(v.Counter().Path(), expected);
    EXPECT_EQ(ReadBytes(deep / "Pocopoco.dat").substr(settings::countFilePath.offset, 100),
              std::string(100, '\0'));
    EXPECT_EQ(ReadBytes(expected), CountBytes(20240105, {}));
    Batch(2);
    EXPECT_EQ(ReadBytes(expected), CountBytes(20240105, {2}));
}
