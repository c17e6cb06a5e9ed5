/*
 * Runs the command that changes where the count file is kept, on a view whose desktop records
 * dialogs, message boxes and close requests. A queued answer plays the user's choice in the file
 * dialog. The command stores the chosen path in Pocopoco.dat and asks for the program to close,
 * while the running view keeps its old path; the file itself is moved by hand, and the next start
 * takes up the new place. The tests compare both files byte for byte, so a refused or cancelled
 * change shows as no difference.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "CountTestSupport.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "support/ViewFixture.h"

namespace {
class Relocate : public ViewFixture {
protected:
    std::string CountPath() const { return dir.File("Pocopoco.cnt"); }
    std::string StoredCountPath() const {
        return ReadBytes(dir.File("Pocopoco.dat"))
            .substr(settings::countFilePath.offset, settings::countFilePath.width);
    }
    // A path in the start directory of exactly `bytes` bytes, its name made of `unit`.
    std::string PathOfLength(std::size_t bytes, const std::string &unit) const {
        // Whole units are added while four bytes for ".cnt" still fit, then 'x' fills what a wide
        // unit leaves over. With a directory part of 20 bytes, a two-byte unit and a length of
        // 101, the loop stops at 96, one 'x' makes 97 and the ending 101. The directory part must
        // be at most bytes - 4 long, as the subtraction is unsigned.
        std::string path = dir.File("");
        while (path.size() + unit.size() + 4 <= bytes)
            path += unit;
        path += std::string(bytes - 4 - path.size(), 'x') + ".cnt";
        return path;
    }
    const std::string done = SJ("Pocopoco.cnt の保管場所を変更しました\n\nここで本ソフトを終了します\n\n"
                                "すぐに エキスプローラなどで Pocopoco.cnt を移動してください");
    const std::string tooLong = SJ("ファイル名はパスも含め 255バイト以内にしてください");
};
} // namespace

TEST_F(Relocate, CancelLeavesTheSettingsButWritesPendingSteps) {
    StartWithSteps(4);
    const std::string before = ReadBytes(dir.File("Pocopoco.dat"));
    // No answer is queued, so the dialog ends as cancelled.
    RunCommand(Command::relocateCountFile);
    ASSERT_EQ(desktop.fileDialogRequests.size(), 1u);
    const FileDialogRequest &r = desktop.fileDialogRequests[0];
    EXPECT_EQ(r.initialName, "Pocopoco.cnt");
    EXPECT_EQ(r.defaultExtension, "cnt");
    EXPECT_EQ(r.filter, SJ("Pocopoco.cnt ファイル(*.cnt) | *.cnt"));
    EXPECT_FALSE(r.mustExist);
    // The four steps are in the file although nothing was chosen: they are written whether or not
    // the dialog brings a path.
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {4}));
    EXPECT_EQ(view->Counter().PendingSteps(), 0);
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")), before);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(desktop.closeRequests, 0);
}

TEST_F(Relocate, PathLengthLimitCountsBytes) {
    // The limit counts the bytes stored: Shift-JIS where it can hold the name, otherwise the
    // marker EF BB BF and the name's own bytes. Up to 100 the path goes into the field of the
    // first layout, up to 255 into a field of its own with the first one empty.
    const std::string marker = "\xEF\xBB\xBF";
    enum class Kept { inField, inLongField, refused };
    const struct {
        std::size_t bytes; // of the stored path, marker included
        std::string unit;  // Shift-JIS, or UTF-8 where Shift-JIS lacks it
        bool shiftJis;
        Kept kept;
    } cases[] = {
        {100, "a", true, Kept::inField},           {101, "a", true, Kept::inLongField},
        {255, "a", true, Kept::inLongField},       {256, "a", true, Kept::refused},
        {100, SJ("場"), true, Kept::inField},      {101, SJ("場"), true, Kept::inLongField},
        {255, SJ("場"), true, Kept::inLongField},  {256, SJ("場"), true, Kept::refused},
        {100, "\u00fc", false, Kept::inField},     {101, "\u00fc", false, Kept::inLongField},
        {255, "\u00fc", false, Kept::inLongField}, {256, "\u00fc", false, Kept::refused},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " " + c.unit);
        // The marker takes three of the bytes, so for a stored length of 100 the path itself is
        // made 97 long.
        const std::string stored = c.shiftJis ? PathOfLength(c.bytes, c.unit)
                                              : marker + PathOfLength(c.bytes - marker.size(), c.unit);
        ASSERT_EQ(stored.size(), c.bytes);
        // The dialog hands over UTF-8, where 場 takes three bytes instead of two. A path stored in
        // 255 bytes is thus longer than 255 as chosen and must still be accepted.
        const std::string chosen = c.shiftJis ? Cp932ToUtf8(stored) : stored.substr(marker.size());
        ASSERT_EQ(settings::StoredPathForm(chosen), stored);
        Start();
        // Read after Start, so that a difference can only come from the command.
        const std::string before = ReadBytes(dir.File("Pocopoco.dat"));
        desktop.ClearBoxes();
        desktop.closeRequests = 0;
        desktop.fileDialogAnswers = {chosen};
        RunCommand(Command::relocateCountFile);
        // Holds for accepted paths too: until the close, steps still go to the old file.
        EXPECT_EQ(view->Counter().Path(), CountPath());
        const auto field = [&](settings::Field f) {
            return settings::ReadTextField(settings::ReadAll(dir.File("Pocopoco.dat")), f);
        };
        if (c.kept == Kept::refused) {
            EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")), before);
            EXPECT_EQ(desktop.Texts(), std::vector<std::string>{tooLong});
            EXPECT_EQ(desktop.closeRequests, 0);
        } else {
            // A long path must leave the short field empty, or the old place would still stand
            // there beside the new one.
            EXPECT_EQ(field(settings::countFilePath), c.kept == Kept::inField ? stored : "");
            if (c.kept == Kept::inLongField) {
                EXPECT_EQ(field(settings::longCountFilePath), stored);
            }
            EXPECT_EQ(desktop.Texts(), std::vector<std::string>{done});
            EXPECT_EQ(desktop.closeRequests, 1);
        }
        ASSERT_FALSE(desktop.boxes.empty());
        EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::exclamation);
        view.reset();
    }
}

TEST_F(Relocate, NewPlaceIsUsedAtTheNextStart) {
    std::filesystem::create_directory(dir.Path() / "keep");
    const std::string target = dir.File("keep/Pocopoco.cnt");
    Start();
    desktop.fileDialogAnswers = {target};
    RunCommand(Command::relocateCountFile);
    EXPECT_EQ(desktop.closeRequests, 1);
    Run([&] { view->OnClosed(); });
    view.reset();
    std::filesystem::current_path(dir.Path()); // the dialog moved it
    std::filesystem::rename(CountPath(), target);
    Start();
    EXPECT_EQ(view->Counter().Path(), target);
    // A start alone writes just the header, as F9DoesNothing shows. The zero is today's record
    // from the first run, carried along by the rename.
    EXPECT_EQ(ReadBytes(target), CountBytes(20240105, {0}));
}

TEST_F(Relocate, MissingCountFileEndsBeforeTheDialog) {
    StartWithSteps(2);
    std::filesystem::remove(CountPath());
    RunCommand(Command::relocateCountFile);
    EXPECT_TRUE(desktop.fileDialogRequests.empty());
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{CountPath() + SJ(" が見つかりませんでした。")});
    // With no file to write to, the steps stay pending instead of being dropped.
    EXPECT_EQ(view->Counter().PendingSteps(), 2);
    EXPECT_EQ(desktop.closeRequests, 0);
}

TEST_F(Relocate, UnusableSettingsFileIsReportedInsteadOfAChange) {
    // A directory of that name keeps the settings file from being opened as a file.
    std::filesystem::create_directory(dir.Path() / "Pocopoco.dat");
    Start();
    desktop.ClearBoxes();
    desktop.fileDialogAnswers = {dir.File("new.cnt")};
    RunCommand(Command::relocateCountFile);
    EXPECT_EQ(desktop.Texts(),
              std::vector<std::string>{dir.File("Pocopoco.dat") + SJ(" にアクセスできませんでした。")});
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
    EXPECT_EQ(desktop.closeRequests, 0);
}

TEST_F(Relocate, F9DoesNothing) {
    PrepareDictionary("a b\r\n");
    Start();
    for (int i = 0; i < 3; ++i)
        RunCommand(Command::enter);
    const auto lines = view->List().Items();
    const std::string box = view->DrillBox().Text();
    ASSERT_EQ(box, "a b");
    RunCommand(Command::correctCount);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_TRUE(desktop.fileDialogRequests.empty());
    EXPECT_EQ(view->List().Items(), lines);
    EXPECT_EQ(view->DrillBox().Text(), box);
    EXPECT_EQ(view->Counter().PendingSteps(), 3);
    // Only the header: the three steps are still pending, so the command has not even written them
    // out.
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {}));
}
