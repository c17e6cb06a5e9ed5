/*
 * Checks what closing the view leaves on disk: the practice options in Pocopoco.dat, the pending
 * steps in today's record of the count file, and no working files. These parts do not depend on
 * each other, so a missing settings or count file must not keep the rest from being done. Only the
 * count file's absence is reported.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "CountTestSupport.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "support/ViewFixture.h"

namespace {
class Shutdown : public ViewFixture {
protected:
    std::string CountPath() const { return dir.File("Pocopoco.cnt"); }
    std::string OptionBytes() const {
        return ReadBytes(dir.File("Pocopoco.dat"))
            .substr(settings::practiceOptions.offset, settings::practiceOptions.width);
    }
    // Runs the closing handler but keeps the object, so that tests can still ask the view for its
    // counter. The object goes with view.reset() or the next start.
    void Destroy() {
        Run([&] { view->OnClosed(); });
    }
    static constexpr const char *workingFiles[] = {"Henkan.kat", "Juyo.kat", "object.kat", "First.kat",
                                                   "tmp.kat"};
};
} // namespace

TEST_F(Shutdown, OptionBytes) {
    // The first byte is the kind: 0 both, 1 words, 2 examples. The other three are 1 for marked
    // lines only, Japanese first and random order. The length 4 is given because the strings
    // contain zero bytes, where a plain literal would end.
    const struct {
        std::vector<Control> checked;
        std::string bytes;
    } cases[] = {
        {{Control::kindWords, Control::markedOnly, Control::japaneseFirst, Control::randomOrder},
         std::string("\1\1\1\1", 4)},
        {{Control::kindExamples, Control::allLines, Control::foreignFirst, Control::fileOrder},
         std::string("\2\0\0\0", 4)},
        {{Control::kindBoth, Control::allLines, Control::foreignFirst, Control::randomOrder},
         std::string("\0\0\0\1", 4)},
        {{Control::kindBoth, Control::markedOnly, Control::foreignFirst, Control::fileOrder},
         std::string("\0\1\0\0", 4)},
    };
    for (const auto &c : cases) {
        Start();
        for (Control id : c.checked)
            view->Controls().SetChecked(id, true);
        Destroy();
        EXPECT_EQ(OptionBytes(), c.bytes);
        EXPECT_TRUE(desktop.boxes.empty());
    }
}

TEST_F(Shutdown, MissingSettingsFileIsSkippedSilently) {
    StartWithSteps(2);
    std::filesystem::remove(dir.File("Pocopoco.dat"));
    Destroy();
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.File("Pocopoco.dat")));
    // The steps are saved even though the options had nowhere to go.
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {2}));
}

TEST_F(Shutdown, PendingStepsReachTodaysRecordOnce) {
    WriteBytes(CountPath(), CountBytes(20240104, {7}));
    StartWithSteps(5);
    Destroy();
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240104, {7, 5}));
    EXPECT_EQ(view->Counter().PendingSteps(), 0);
    view.reset();
    Start();
    // The second run starts from zero; if the five were still pending, its close would make
    // today's record 10.
    EXPECT_EQ(view->Counter().PendingSteps(), 0);
    Destroy();
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240104, {7, 5}));
}

TEST_F(Shutdown, WorkingFilesInTheStartDirectoryAreDeleted) {
    Start();
    for (const char *name : workingFiles)
        WriteBytes(dir.File(name), "x");
    // A dictionary chosen elsewhere moved the current directory.
    std::filesystem::create_directory(dir.Path() / "elsewhere");
    // The files must be found through the start directory; names relative to the current one would
    // miss them all.
    std::filesystem::current_path(dir.Path() / "elsewhere");
    Destroy();
    for (const char *name : workingFiles)
        EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(Shutdown, NoWorkingFilesNoMessage) {
    Start();
    Destroy();
    EXPECT_TRUE(desktop.boxes.empty());
    // A run without steps still leaves a record for today, with the count 0.
    EXPECT_EQ(ReadBytes(CountPath()), CountBytes(20240105, {0}));
}

TEST_F(Shutdown, CountFileErrorSaysTheUnrecordedStepsAndTheEndGoesOn) {
    const struct {
        const char *name;
        int steps;
        std::string text;
    } cases[] = {
        {"steps waiting", 2, SJ(" が見つからないので\n\n今回の Enter, ↓ の 2 回は記録できませんでした")},
        // Nothing left to lose: the file error alone, as any batch reports it.
        {"no steps", 0, SJ(" が見つかりませんでした。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        desktop.ClearBoxes();
        StartWithSteps(c.steps);
        view->Controls().SetChecked(Control::randomOrder, true);
        WriteBytes(dir.File("First.kat"), "x");
        std::filesystem::remove(CountPath());
        // Asked for before the close, which deletes the folder.
        const std::string workingFolder = view->Practice().WorkingFolder();
        Destroy();
        EXPECT_EQ(desktop.Texts(), std::vector<std::string>{CountPath() + c.text});
        // Options, working file and folder are checked after the count file error, to show that it
        // did not cut the closing short.
        EXPECT_EQ(OptionBytes(), std::string("\0\0\0\1", 4));
        EXPECT_FALSE(std::filesystem::exists(dir.File("First.kat")));
        EXPECT_FALSE(std::filesystem::exists(workingFolder));
        EXPECT_FALSE(std::filesystem::exists(CountPath())) << "no count file is made at the end";
        view.reset();
        // Gives the next case a count file with only its header to start from.
        WriteBytes(CountPath(), CountBytes(20240105, {}));
    }
}
