/*
 * Drives the drill view through scripted commands while mounts or deletions take its files away,
 * and compares the files byte for byte with what they should hold. A test prepares the dictionary
 * and settings, keeps a copy of the settings bytes, brings in the fault, then presses Enter and
 * reads the boxes, the drill box and the pending steps. Steps that cannot be written stay in the
 * view's counter, so several tests lift the fault and check that one later write holds them all.
 * The order matters: files are prepared before the mount that would refuse them.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "FaultSupport.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "support/ViewFixture.h"

// A run of the program whose files fail under it: the count file taken away or made read-only,
// the settings file read-only, the start directory's disk full. Each failure is reported, the
// drill goes on, and the dictionary, the settings and the counted steps are all still there.

namespace {
// The count file opens with the date as a 32-bit number; with no steps counted, this header is the
// whole file.
std::string Header(int date) { return settings::Int32Bytes(date); }
// One day's steps as two bytes, low byte first: 5 gives 05 00, and 300 (0x12C) gives 2C 01. The
// tests count on a single day, so one record follows the header.
std::string Record(unsigned count) {
    return std::string{static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
}

// The paths and the dictionary's bytes are filled in by StartDrill, or by the test itself when the
// fault must be there before Start.
class RunFault : public ViewFixture {
protected:
    // Starts with nothing wrong. The closing check shows that the start made a count file with a
    // header and no record, so every step found in it later comes from the test.
    void StartDrill() {
        dictionary = CrLfLines({"apple " + SJ("りんご"), "dog " + SJ("犬")});
        dictPath = PrepareDictionary(dictionary);
        Start();
        countPath = dir.File("Pocopoco.cnt");
        settingsPath = dir.File("Pocopoco.dat");
        ASSERT_EQ(ReadBytes(countPath), Header(20240105));
    }
    void Enter(int times = 1) {
        for (int i = 0; i < times; ++i)
            RunCommand(Command::enter);
    }
    std::string Box() const { return view->Controls().TextOf(Control::drillBox); }
    // The one box shown since the last call: the stop-icon file-error report.
    void ExpectReport(const std::string &text) {
        // Stops here on any other number of boxes, because the lines below read the first one.
        // Clearing at the end lets the next call see only newer boxes.
        ASSERT_EQ(desktop.boxes.size(), 1u) << "boxes shown";
        EXPECT_EQ(desktop.boxes[0].text, text);
        EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
        desktop.ClearBoxes();
    }
    // The list's lines when the count file holds one day: the same count then stands as the
    // running total, the day's steps and the month's sum. The numbers are padded, so 5 is shown as
    // eight spaces and a 5 in the total.
    std::vector<std::string> ReportOf(unsigned count) const {
        return {"   ", SJ(" Enter, ↓ を押した累積回数") + Format("%9u", count),
                SJ(" この累積回数を記録しているファイルは ") + countPath, "   ",
                SJ("          2024年 1月 5日 金") + Format(" %5u", count) + SJ("     月間集計 ") +
                    Format("%5u", count)};
    }

    std::string dictionary;
    std::string dictPath;
    std::string countPath;
    std::string settingsPath;
};
} // namespace

TEST_F(RunFault, CountFileDeletedDuringTheRunIsReportedAndItsStepsWait) {
    StartDrill();
    Enter(3);
    // Copied after the start, which records the default count path in the settings; from here on
    // the file must not change.
    const std::string settingsBefore = ReadBytes(settingsPath);
    std::filesystem::remove(countPath);
    desktop.ClearBoxes();

    // The report needs the waiting steps written first, so it meets the missing file; the 3 steps
    // stay pending instead of being lost.
    RunCommand(Command::showEnterCount);
    ExpectReport(countPath + SJ(" が見つかりませんでした。"));
    EXPECT_EQ(view->Counter().PendingSteps(), 3);
    // The drill goes on, and each step tries the batch again.
    Enter();
    ExpectReport(countPath + SJ(" が見つかりませんでした。"));
    EXPECT_EQ(Box(), SJ("犬"));
    EXPECT_EQ(view->Counter().PendingSteps(), 4);
    EXPECT_FALSE(std::filesystem::exists(countPath)) << "a failed batch creates no count file of its own";

    // The learner puts the file back: the next step counts every step of the run.
    WriteBytes(countPath, Header(20240105));
    // The fifth step writes all five as one record. It also wraps the drill: step 2 shows りんご, 3
    // shows dog, 4 shows 犬, and 5 is back at apple. The list now holds the report that was refused
    // above, without a second request.
    Enter();
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(Box(), "apple ");
    EXPECT_EQ(ReadBytes(countPath), Header(20240105) + Record(5));
    EXPECT_EQ(view->Counter().PendingSteps(), 0);
    EXPECT_EQ(view->List().Items(), ReportOf(5));
    EXPECT_EQ(ReadBytes(dictPath), dictionary);
    EXPECT_EQ(ReadBytes(settingsPath), settingsBefore);
}

TEST_F(RunFault, CountFileMadeReadOnlyDuringTheRunIsReportedAndItsStepsWait) {
    StartDrill();
    Enter(3);
    const std::string settingsBefore = ReadBytes(settingsPath);
    // The file is mounted over itself, so reads still give its real bytes while writes are
    // refused, and after Release the same file takes the record.
    ReadOnlyFile readOnly(countPath);
    if (!readOnly.Ok())
        GTEST_SKIP() << "cannot bind-mount a file read-only here (needs root and a mount namespace)";
    desktop.ClearBoxes();

    RunCommand(Command::showEnterCount);
    ExpectReport(countPath + SJ(" は読み取り専用の場所にあるので書き込めませんでした。"));
    Enter();
    ExpectReport(countPath + SJ(" は読み取り専用の場所にあるので書き込めませんでした。"));
    EXPECT_EQ(Box(), SJ("犬"));
    EXPECT_EQ(ReadBytes(countPath), Header(20240105));
    EXPECT_EQ(view->Counter().PendingSteps(), 4);

    readOnly.Release();
    Enter();
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(ReadBytes(countPath), Header(20240105) + Record(5));
    EXPECT_EQ(view->List().Items(), ReportOf(5));
    EXPECT_EQ(ReadBytes(dictPath), dictionary);
    EXPECT_EQ(ReadBytes(settingsPath), settingsBefore);
}

TEST_F(RunFault, ReadOnlySettingsFileAtCloseStillCountsTheStepsAndCleansUp) {
    StartDrill();
    Enter(2);
    view->Controls().SetChecked(Control::kindWords, true);
    const std::string settingsBefore = ReadBytes(settingsPath);
    ReadOnlyFile readOnly(settingsPath);
    if (!readOnly.Ok())
        GTEST_SKIP() << "cannot bind-mount a file read-only here (needs root and a mount namespace)";
    desktop.ClearBoxes();

    // The close has several jobs, and the refused settings write must not stop the others: the 2
    // steps are recorded, the working folder is removed, and just one box is shown.
    Run([&] { view->OnClosed(); });
    ExpectReport(settingsPath + SJ(" は読み取り専用の場所にあるので書き込めませんでした。"));
    EXPECT_EQ(ReadBytes(settingsPath), settingsBefore);
    EXPECT_EQ(ReadBytes(countPath), Header(20240105) + Record(2))
        << "the run's steps are counted all the same";
    EXPECT_EQ(view->Counter().PendingSteps(), 0);
    EXPECT_TRUE(view->Practice().WorkingFolder().empty()) << "the run's own folder is gone";
    EXPECT_EQ(ReadBytes(dictPath), dictionary);
}

TEST_F(RunFault, ReadOnlySettingsFileAtStartStillGivesACountFile) {
    dictionary = CrLfLines({"apple " + SJ("りんご")});
    dictPath = PrepareDictionary(dictionary);
    settingsPath = dir.File("Pocopoco.dat");
    countPath = dir.File("Pocopoco.cnt");
    // StartDrill cannot serve here: the settings must be written first, then made read-only, and
    // only then may the view start.
    const std::string settingsBefore = ReadBytes(settingsPath);
    ReadOnlyFile readOnly(settingsPath);
    if (!readOnly.Ok())
        GTEST_SKIP() << "cannot bind-mount a file read-only here (needs root and a mount namespace)";

    Start();
    // The default count path cannot be recorded; the count file is made all the same.
    ExpectReport(settingsPath + SJ(" は読み取り専用の場所にあるので書き込めませんでした。"));
    EXPECT_EQ(view->Counter().Path(), countPath);
    EXPECT_EQ(ReadBytes(countPath), Header(20240105));
    Enter(2);
    RunCommand(Command::showEnterCount);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(ReadBytes(countPath), Header(20240105) + Record(2));
    EXPECT_EQ(ReadBytes(settingsPath), settingsBefore);
    EXPECT_EQ(ReadBytes(dictPath), dictionary);
}

TEST_F(RunFault, FullDiskUnderTheStartDirectoryKeepsTheDrill) {
    // Mounted before anything is written, since the constructor creates the folder and files put
    // there earlier would be hidden under the mount. At the end the process may still stand in
    // this folder; the lazy unmount works even so.
    SmallFileSystem small(dir.Path() / "start", "64k");
    if (!small.Ok())
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root and a mount namespace)";
    // The dictionary lies elsewhere; the settings and a count file are already in the start
    // directory when its disk fills up.
    dictionary = CrLfLines({"apple " + SJ("りんご"), "dog " + SJ("犬")});
    dictPath = dir.File("dict.txt");
    WriteBytes(dictPath, dictionary);
    const std::filesystem::path start = dir.Path() / "start";
    settingsPath = (start / "Pocopoco.dat").string();
    countPath = (start / "Pocopoco.cnt").string();
    settings::Create(settingsPath);
    settings::WriteField(settingsPath, settings::dictionaryPath, settings::PathFieldBytes(dictPath));
    settings::WriteField(settingsPath, settings::countFilePath, settings::PathFieldBytes(countPath));
    WriteBytes(countPath, Header(20240105));
    // The settings and the count file must exist before Fill, as afterwards there is no room for a
    // new file's data.
    const std::string settingsBefore = ReadBytes(settingsPath);
    small.Fill();
    std::filesystem::current_path(start);

    // The working files are not in the start folder: the build and the drill go on.
    Start();
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(view->List().GetCount(), 2);
    Enter(2);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(Box(), SJ("りんご"));
    EXPECT_FALSE(std::filesystem::exists(start / "First.kat"));
    // Checked before the close, which removes the working folder.
    EXPECT_TRUE(std::filesystem::exists(JoinPath(view->Practice().WorkingFolder(), "First.kat")));
    // The day's record fits the count file's page: the end counts the steps.
    Run([&] { view->OnClosed(); });
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(ReadBytes(countPath), Header(20240105) + Record(2));
    // The close rewrites the practice options, with no option ticked. Replacing exactly that
    // field, at the same width, lets the comparison cover every other byte of the settings too.
    std::string settingsAfter = settingsBefore;
    settingsAfter.replace(settings::practiceOptions.offset, settings::practiceOptions.width,
                          std::string(settings::practiceOptions.width, '\0'));
    EXPECT_EQ(ReadBytes(settingsPath), settingsAfter);
    EXPECT_EQ(ReadBytes(dictPath), dictionary);
}

TEST_F(RunFault, ReadOnlyStartFolderDrillsAndSaysOnceWhyTheStepsCannotBeCounted) {
    dictionary = CrLfLines({"apple " + SJ("りんご"), "dog " + SJ("犬")});
    dictPath = PrepareDictionary(dictionary);
    settingsPath = dir.File("Pocopoco.dat");
    countPath = dir.File("Pocopoco.cnt");
    const std::string settingsBefore = ReadBytes(settingsPath);
    // ReadOnlyFile serves for a folder as well: nothing inside can be created or changed, so the
    // start cannot make its count file.
    ReadOnlyFile readOnly(dir.Path());
    if (!readOnly.Ok())
        GTEST_SKIP() << "cannot bind-mount a folder read-only here (needs root and a mount namespace)";

    Start();
    const std::string why = countPath + SJ(" は書き込みのできない場所にあるので");
    // Other refusals may be reported before this one, so only the last box is compared.
    ASSERT_FALSE(desktop.boxes.empty());
    EXPECT_EQ(desktop.boxes.back().text, why + SJ("\n\n今回の累積回数はまだ記録できません\n\n"
                                                  "回数は覚えておき 書き込めるようになったときか"
                                                  "終了するときに記録します"));
    desktop.ClearBoxes();
    Enter(3);
    EXPECT_EQ(Box(), "dog ");
    // A minute on, the batch is tried again and fails again: nothing more is said.
    clock.clock().time.minute += 2;
    Enter();
    EXPECT_EQ(Box(), SJ("犬"));
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(view->Counter().PendingSteps(), 4);

    // Copied now, because the view's own value is empty after the close and the folder's removal
    // could not be checked.
    const std::string workingFolder = view->Practice().WorkingFolder();
    EXPECT_TRUE(std::filesystem::exists(JoinPath(workingFolder, "First.kat")));
    // The close makes the last attempt. It fails too, so this time the box gives the number of
    // steps lost: the 3 and the 1 entered above.
    Run([&] { view->OnClosed(); });
    ASSERT_FALSE(desktop.boxes.empty());
    EXPECT_EQ(desktop.boxes.back().text, why + SJ("\n\n今回の Enter, ↓ の 4 回は記録できませんでした"));
    EXPECT_FALSE(std::filesystem::exists(workingFolder));
    EXPECT_FALSE(std::filesystem::exists(countPath));
    EXPECT_EQ(ReadBytes(settingsPath), settingsBefore);
    EXPECT_EQ(ReadBytes(dictPath), dictionary);
}

// Both files exist and can be written, so only their content can rule them out: dict.txt, for one,
// begins with the letters "appl" where a count file has its date.
TEST_F(RunFault, CountPathNamingAnotherFileNeverWritesIt) {
    // A dictionary picked in the count file's dialog, or the settings file itself: neither is
    // ever given records, the learner's choice stays recorded and is told; the default count
    // file serves.
    for (const char *name : {"dict.txt", "Pocopoco.dat"}) {
        SCOPED_TRACE(name);
        dictionary = CrLfLines({"apple " + SJ("りんご")});
        dictPath = PrepareDictionary(dictionary);
        settingsPath = dir.File("Pocopoco.dat");
        countPath = dir.File("Pocopoco.cnt");
        // Written after PrepareDictionary and before the copy of the settings, so the comparisons
        // below prove that the odd choice itself is kept.
        settings::WriteField(settingsPath, settings::countFilePath, settings::PathFieldBytes(dir.File(name)));
        const std::string settingsBefore = ReadBytes(settingsPath);

        Start();
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(
            desktop.boxes[0].text,
            dir.File(name) +
                SJ(" は先頭の 4 バイトが日付になっていないので\n\n累積回数のファイルとして使えません\n\n"
                   "このファイルはそのままにして\n\n今回は ") +
                countPath + SJ(" に記録します\n\n保管場所は F10 で変更できます"));
        EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::exclamation);
        desktop.ClearBoxes();
        EXPECT_EQ(view->Counter().Path(), countPath);
        EXPECT_EQ(ReadBytes(settingsPath), settingsBefore);
        Enter(2);
        Run([&] { view->OnClosed(); });
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_EQ(ReadBytes(dictPath), dictionary);
        EXPECT_EQ(ReadBytes(settingsPath), settingsBefore);
        EXPECT_EQ(ReadBytes(countPath), Header(20240105) + Record(2));
        // Each round needs a fresh start: a count file left over would already hold 2 steps, and
        // the next round's expected Record(2) would no longer fit.
        view.reset();
        std::filesystem::remove(countPath);
        std::filesystem::remove(settingsPath);
    }
}

TEST_F(RunFault, ReadOnlyStartFolderMadeWritableGetsItsCountFileAndTheWaitingSteps) {
    dictionary = CrLfLines({"apple " + SJ("りんご"), "dog " + SJ("犬")});
    dictPath = PrepareDictionary(dictionary);
    countPath = dir.File("Pocopoco.cnt");
    ReadOnlyFile readOnly(dir.Path());
    if (!readOnly.Ok())
        GTEST_SKIP() << "cannot bind-mount a folder read-only here (needs root and a mount namespace)";
    Start();
    // Only the fact of a report matters here; its words are checked in the test of the folder that
    // stays read-only.
    ASSERT_FALSE(desktop.boxes.empty());
    desktop.ClearBoxes();
    Enter(3);
    readOnly.Release();
    // The next batch due makes the count file, with every step that waited.
    clock.clock().time.minute += 1;
    Enter();
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(ReadBytes(countPath), Header(20240105) + Record(4));
    EXPECT_EQ(view->Counter().PendingSteps(), 0);
    // The steps are already in the file, so the close must not add them again: the record stays at
    // 4.
    Run([&] { view->OnClosed(); });
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(ReadBytes(countPath), Header(20240105) + Record(4));
}
