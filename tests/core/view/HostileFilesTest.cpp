/*
 * Starts views in a temporary folder where a file they use has been replaced by a FIFO or a
 * symbolic link, or where another view or process already holds the folder, then compares the
 * message boxes and the bytes on disk with what they should be. A scripted desktop records the
 * boxes, so a refusal is checked by its exact text. Closing takes two calls in order,
 * frame::OnClose and then OnClosed, and both can write files. A running view holds its folder, so
 * the fixture's view is ended and destroyed before the next start that is meant to succeed there.
 */
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/Text.h"
#include "settings/Settings.h"
#include "support/ViewFixture.h"
#include "view/Frame.h"

// Files the program reads or writes by name, replaced by what is no regular file: each is
// reported by its name, nothing waits, and nothing of it is moved or replaced.

namespace {
class HostileFiles : public ViewFixture {
protected:
    // The name appears in the message exactly as passed in, so a caller gives the full path or the
    // bare name, whichever the program reports.
    std::string Refused(const std::string &path) const {
        return path + SJ(" は通常のファイルではないので使えませんでした。");
    }
    bool Has(const std::string &text) const {
        const std::vector<std::string> texts = desktop.Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Every name in the start folder with its bytes (a folder or FIFO as a mark of its kind).
    std::map<std::string, std::string> Folder() const {
        // The map sorts by name, so two snapshots compare equal whatever order the directory is
        // listed in.
        std::map<std::string, std::string> out;
        for (const auto &entry : std::filesystem::directory_iterator(dir.Path())) {
            // symlink_status looks at the entry itself: a link is noted by its mark rather than by
            // its target's bytes, and a FIFO is not opened, which could block.
            const auto status = std::filesystem::symlink_status(entry.path());
            out[entry.path().filename().string()] =
                std::filesystem::is_regular_file(status) ? ReadBytes(entry.path()) : "<not a file>";
        }
        return out;
    }
};
} // namespace

TEST_F(HostileFiles, FifoAsTheStoredDictionaryIsReportedAndTheStartGoesOn) {
    const std::string path = PrepareDictionary("");
    // The settings still name this path, and the regular file has to go before the FIFO can take
    // its name.
    std::filesystem::remove(path);
    Fifo fifo(path, "apple x\r\n");
    ASSERT_TRUE(fifo.Ok());
    DrillView &v = Start();
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{Refused(path)});
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
    EXPECT_EQ(v.List().GetCount(), 0);
    // The refused dictionary does not cut the start short: the count file is still set up in the
    // start folder.
    EXPECT_EQ(v.Counter().Path(), dir.File("Pocopoco.cnt"));
    EXPECT_TRUE(fifo.StillThere());
    // The bytes put into the FIFO are all still there, so the refusal came from the kind of file
    // and not from reading it.
    EXPECT_EQ(fifo.Unread(), "apple x\r\n");
}

TEST_F(HostileFiles, FifoAsTheSettingsFileIsReportedAndNeverWritten) {
    // 1000 bytes is the length of a real settings file, so the content offers no reason for a
    // refusal; the kind of file has to be the reason.
    Fifo fifo(dir.File("Pocopoco.dat"), std::string(1000, '\0'));
    ASSERT_TRUE(fifo.Ok());
    DrillView &v = Start();
    ASSERT_FALSE(desktop.boxes.empty());
    EXPECT_EQ(desktop.boxes[0].text, Refused(dir.File("Pocopoco.dat")));
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
    EXPECT_FALSE(v.Settings().IsUsable());
    EXPECT_FALSE(frame::ProbePlacement());
    desktop.ClearBoxes();
    // An unusable settings file does not hold the window open: OnClose returns true although the
    // placement cannot be stored.
    EXPECT_TRUE(frame::OnClose(v, {10, 20, 710, 520}, {1000, 800}));
    Run([&] { v.OnClosed(); });
    EXPECT_TRUE(fifo.StillThere());
    // Unchanged content covers both directions: the start took nothing out and the close put
    // nothing in.
    EXPECT_EQ(fifo.Unread(), std::string(1000, '\0'));
}

TEST_F(HostileFiles, FifoAsTheManualIsReportedByName) {
    DrillView &v = Start();
    // Made after the start, so the command is the first to meet it.
    Fifo fifo(dir.File("Readme.txt"), "manual\r\n");
    ASSERT_TRUE(fifo.Ok());
    RunCommand(Command::showManual);
    // Here the message holds the bare file name, while the dictionary and the settings file are
    // reported with their full paths.
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{Refused("Readme.txt")});
    EXPECT_EQ(v.List().GetCount(), 0);
    EXPECT_EQ(fifo.Unread(), "manual\r\n");
}

TEST_F(HostileFiles, WorkingFilesLiveInTheRunsOwnFolderAndNamesLeftInTheStartFolderAreNeverFollowed) {
    // Links and a FIFO under the working files' names in the start folder (as another user, or
    // an earlier version, may have left them): the builds never touch them, and the end removes
    // the names without following a link.
    WriteBytes(dir.File("victim.txt"), "the learner's file");
    // Both links lead to an existing file, so a build that opened these names in the start folder
    // would overwrite it, and the last check would show that.
    std::filesystem::create_symlink(dir.File("victim.txt"), dir.File("First.kat"));
    std::filesystem::create_symlink(dir.File("victim.txt"), dir.File("tmp.kat"));
    Fifo fifo(dir.File("Henkan.kat"), "");
    ASSERT_TRUE(fifo.Ok());
    PrepareDictionary(CrLfLines({"apple " + SJ("りんご"), "dog " + SJ("犬")}));
    // The length has to be given because the bytes begin with a zero; built from the literal
    // alone, the string would be empty.
    settings::WriteField(dir.File("Pocopoco.dat"), settings::practiceOptions, std::string("\0\0\0\1", 4));
    DrillView &v = Start();
    EXPECT_TRUE(desktop.boxes.empty());
    // Two dictionary lines make four items, a question and an answer for each.
    EXPECT_EQ(v.Practice().Count(), 4);
    const std::string folder = v.Practice().WorkingFolder();
    for (const char *name : {"First.kat", "tmp.kat"}) {
        // The name in the start folder is still a link while the file of the same name in the
        // working folder has content, so the build wrote to the latter.
        EXPECT_TRUE(std::filesystem::is_symlink(dir.File(name))) << name;
        EXPECT_FALSE(ReadBytes(JoinPath(folder, name)).empty()) << name;
    }
    Run([&] { v.OnClosed(); });
    EXPECT_TRUE(desktop.boxes.empty());
    // The run's folder goes with everything in it, which is why its path was copied before the
    // end.
    EXPECT_FALSE(std::filesystem::exists(folder));
    // The check asks about the name itself and not about a link's target, so a leftover link would
    // count as existing. The FIFO's name is expected to go along with the two links.
    for (const char *name : {"First.kat", "tmp.kat", "Henkan.kat"})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.File(name)))) << name;
    // Intact bytes show that the clean-up removed the links and not the file behind them.
    EXPECT_EQ(ReadBytes(dir.File("victim.txt")), "the learner's file");
}

TEST_F(HostileFiles, SecondStartInAFolderInUseSaysSoAndWritesNothing) {
    PrepareDictionary(CrLfLines({"apple " + SJ("りんご")}));
    DrillView &first = Start();
    ASSERT_FALSE(first.IsStartRefused());
    first.Controls().SetChecked(Control::randomOrder, true);
    // Taken while the first program runs, so the files it made at its start are included and a
    // later difference can only come from the second one.
    const std::map<std::string, std::string> before = Folder();

    ScriptedDesktop secondDesktop;
    // Both views live in one process and the second must still be refused. A lock owned by the
    // process, such as a POSIX fcntl lock, would let it in.
    DrillView second(secondDesktop);
    second.OnStart();
    EXPECT_TRUE(second.IsStartRefused());
    ASSERT_EQ(secondDesktop.Texts(),
              std::vector<std::string>{SJ("フォルダ ") + dir.Path().string() +
                                       SJ(" では別の Pocopoco が動いています\n\n"
                                          "同じフォルダで動かせるのは１つだけなので終了します")});
    EXPECT_EQ(secondDesktop.boxes[0].icon, MessageIcon::exclamation);
    EXPECT_EQ(second.List().GetCount(), 0);
    // Its close and end write nothing either, though an option differs from the stored one.
    second.Controls().SetChecked(Control::japaneseFirst, true);
    EXPECT_TRUE(frame::OnClose(second, {10, 20, 710, 520}, {1000, 800}));
    DispatchCommand(secondDesktop, [&] { second.OnClosed(); });
    EXPECT_EQ(Folder(), before);
    // Still the one box from the start: closing a refused view adds no message.
    EXPECT_EQ(secondDesktop.boxes.size(), 1u);

    // Once the first program has ended, the folder is free again.
    Run([&] { first.OnClosed(); });
    // This frees the object that first refers to, so first must not be used below.
    view.reset();
    ScriptedDesktop thirdDesktop;
    DrillView third(thirdDesktop);
    third.OnStart();
    EXPECT_FALSE(third.IsStartRefused());
    // The stored dictionary's single line is listed, so the third start went all the way through
    // and was not merely let in.
    EXPECT_EQ(third.List().GetCount(), 1);
}

TEST_F(HostileFiles, SecondStartAsksTheRunningProgramToShowItsWindowAndSaysSoOnlyWhenItCannot) {
    PrepareDictionary(CrLfLines({"apple " + SJ("りんご")}));
    DrillView &first = Start();
    ASSERT_FALSE(first.IsStartRefused());
    EXPECT_FALSE(first.RaisedRunningWindow());
    // The program that takes the folder asks nobody.
    EXPECT_TRUE(desktop.raiseRequests.empty());
    const std::map<std::string, std::string> before = Folder();
    // The same text as for a plain refusal; here it is the fallback for when no window could be
    // raised.
    const std::string inUse = SJ("フォルダ ") + dir.Path().string() +
                              SJ(" では別の Pocopoco が動いています\n\n"
                                 "同じフォルダで動かせるのは１つだけなので終了します");
    // The two outcomes exclude each other: if the running program shows its window there is no
    // box, otherwise there is exactly the box above.
    const struct {
        const char *name;
        bool raises; // whether the running program answers (false: no session bus, no answer, an
                     // older build)
        std::vector<std::string> boxes;
    } cases[] = {
        {"the running program shows its window", true, {}},
        {"nobody answers", false, {inUse}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDesktop secondDesktop;
        // Has to be set before OnStart, because the request is made during the start.
        secondDesktop.runningWindowRaises = c.raises;
        DrillView second(secondDesktop);
        second.OnStart();
        EXPECT_TRUE(second.IsStartRefused());
        EXPECT_EQ(second.RaisedRunningWindow(), c.raises);
        // One request is made in both cases, and it names the start folder, which tells the
        // running program apart from those in other folders.
        EXPECT_EQ(secondDesktop.raiseRequests, std::vector<std::string>{dir.Path().string()});
        EXPECT_EQ(secondDesktop.Texts(), c.boxes);
        EXPECT_EQ(second.List().GetCount(), 0);
        // Its close and end write nothing, though an option differs from the stored one.
        second.Controls().SetChecked(Control::japaneseFirst, true);
        EXPECT_TRUE(frame::OnClose(second, {10, 20, 710, 520}, {1000, 800}));
        DispatchCommand(secondDesktop, [&] { second.OnClosed(); });
        EXPECT_EQ(Folder(), before);
        // Compared a second time because the close and the end came in between; neither may add a
        // box.
        EXPECT_EQ(secondDesktop.Texts(), c.boxes);
    }
    EXPECT_TRUE(desktop.boxes.empty());
}

// SIGKILL leaves the child no chance to clean up, so whether a folder is in use has to depend on a
// living process and not on a file left behind.
TEST_F(HostileFiles, FolderOfAKilledProgramIsFreeForTheNextStart) {
    PrepareDictionary(CrLfLines({"apple " + SJ("りんご")}));
    // The child reports through this pipe that its start is over.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The fork comes before a view is started here, so the child inherits no hold on the folder
    // and has to take it by itself.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another program started in the same folder, then killed while it runs; its run folder
        // is left in the test's folder, which goes.
        ::setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
        ScriptedDesktop otherDesktop;
        DrillView other(otherDesktop);
        other.OnStart();
        // 1 stands for a start that got the folder, 0 for a refused one.
        const char started = other.IsStartRefused() ? 0 : 1;
        [[maybe_unused]] const auto n = ::write(ready[1], &started, 1);
        ::pause();
        ::_exit(0);
    }
    char started = 0;
    // Blocks until the child has written its byte, which it does after OnStart. Without this wait
    // the parent could take the folder first and the roles would be swapped.
    ASSERT_EQ(::read(ready[0], &started, 1), 1);
    EXPECT_EQ(started, 1);
    // Taken after the child's start, so the child's own files do not count as changes made by the
    // refused view.
    const std::map<std::string, std::string> before = Folder();
    DrillView &refused = Start();
    EXPECT_TRUE(refused.IsStartRefused());
    EXPECT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(Folder(), before);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // waitpid has returned, so the killed process is gone along with whatever it held open. The
    // refused view is dropped too, so that the next start begins afresh.
    view.reset();
    desktop.ClearBoxes();
    DrillView &next = Start();
    EXPECT_FALSE(next.IsStartRefused());
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(next.List().GetCount(), 1);
}

TEST_F(HostileFiles, LinkAsTheSettingsFileIsReportedAndNothingIsWrittenThrough) {
    // A link to a file of the learner's, and a dangling one into a folder outside the start
    // folder: neither is read, written or followed to make a file; the run goes on with start
    // values and its close writes nothing either.
    std::filesystem::create_directory(dir.Path() / "outside");
    const std::string victim = dir.File("outside/victim.txt");
    // The target's folder exists, so writing through the dangling link would succeed in creating
    // this file; its absence later means that nobody tried.
    const std::string nowhere = dir.File("outside/nowhere.dat");
    const struct {
        const char *name;
        std::string target;
    } cases[] = {{"a file", victim}, {"nothing", nowhere}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // On the first pass there is nothing to remove, which is no error for remove. On the
        // second it takes away the link left by the first pass, not the link's target.
        std::filesystem::remove(dir.File("Pocopoco.dat"));
        // The victim has the length of a settings file, so reading it through the link would pass
        // a check of the size.
        WriteBytes(victim, std::string(1000, 'v'));
        std::filesystem::create_symlink(c.target, dir.File("Pocopoco.dat"));
        desktop.ClearBoxes();
        DrillView &v = Start();
        ASSERT_FALSE(desktop.boxes.empty());
        EXPECT_EQ(desktop.boxes[0].text, Refused(dir.File("Pocopoco.dat")));
        EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
        EXPECT_FALSE(v.Settings().IsUsable());
        // Had the victim been read, this byte would be 'v' instead of 0.
        EXPECT_EQ(v.Settings().StoredByte(settings::programVersion), 0) << "start values";
        EXPECT_FALSE(frame::ProbePlacement());
        // Changes an option so that the close would have something to store if it could.
        v.Controls().SetChecked(Control::randomOrder, true);
        EXPECT_TRUE(frame::OnClose(v, {10, 20, 710, 520}, {1000, 800}));
        Run([&] { v.OnClosed(); });
        // Frees the folder for the next pass; v is invalid from here on.
        view.reset();
        EXPECT_EQ(ReadBytes(victim), std::string(1000, 'v'));
        EXPECT_FALSE(std::filesystem::exists(nowhere));
        // The name is still a link, so it was not replaced by a new regular file either.
        EXPECT_TRUE(std::filesystem::is_symlink(dir.File("Pocopoco.dat")));
    }
}

TEST_F(HostileFiles, LinkPutInPlaceOfTheSettingsFileDuringTheRunIsNeverWrittenThrough) {
    PrepareDictionary(CrLfLines({"apple " + SJ("りんご")}));
    DrillView &v = Start();
    ASSERT_TRUE(desktop.boxes.empty());
    // The start has already accepted the real file, so the kind of file has to be looked at again
    // when writing and not just once at the start.
    WriteBytes(dir.File("victim.txt"), std::string(1000, 'v'));
    std::filesystem::remove(dir.File("Pocopoco.dat"));
    std::filesystem::create_symlink(dir.File("victim.txt"), dir.File("Pocopoco.dat"));

    v.Controls().SetChecked(Control::randomOrder, true);
    EXPECT_TRUE(frame::OnClose(v, {10, 20, 710, 520}, {1000, 800}));
    Run([&] { v.OnClosed(); });
    // The refusal appears twice over the two closing calls, and the first of them still returned
    // true: a settings file that cannot be written does not stop the close.
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{Refused(dir.File("Pocopoco.dat")),
                                                         Refused(dir.File("Pocopoco.dat"))}));
    EXPECT_EQ(ReadBytes(dir.File("victim.txt")), std::string(1000, 'v'));
}

TEST_F(HostileFiles, CloseStoresThePlacementInTheStartFolderAfterADialogMovedTheCurrentFolder) {
    PrepareDictionary(CrLfLines({"apple " + SJ("りんご")}));
    // Another folder with a settings file of its own (another start folder) and a dictionary.
    std::filesystem::create_directory(dir.Path() / "other");
    const std::string otherSettings = dir.File("other/Pocopoco.dat");
    // A filler unlike the start folder's settings, so a write to the wrong file would show.
    const std::string otherBytes(1000, 'o');
    WriteBytes(otherSettings, otherBytes);
    WriteBytes(dir.File("other/words.txt"), CrLfLines({"dog " + SJ("犬")}));
    DrillView &v = Start();
    desktop.fileDialogAnswers.push_back(dir.File("other/words.txt"));
    RunCommand(Command::chooseDictionary);
    // Choosing a file in another folder makes that folder current. This is the premise of the
    // test, hence ASSERT: without it the checks below would prove nothing.
    ASSERT_EQ(std::filesystem::current_path(), dir.Path() / "other");
    // Read after the choice, because choosing a dictionary stores its path in the settings; from
    // here on the placement is the one expected change.
    std::string expected = ReadBytes(dir.File("Pocopoco.dat"));

    const settings::Placement placement = settings::Placement::FromWindow({100, 80, 600, 480}, {1000, 800});
    EXPECT_TRUE(frame::OnClose(v, {100, 80, 600, 480}, {1000, 800}));
    EXPECT_TRUE(desktop.boxes.empty());
    // Putting the encoded placement into the earlier bytes and comparing the whole file also
    // proves that no other field was touched.
    expected.replace(settings::placement.offset, settings::placement.width, placement.Encode());
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")), expected);
    EXPECT_EQ(ReadBytes(otherSettings), otherBytes);
    // The current folder belongs to the whole process, so it is put back for whatever runs
    // afterwards.
    std::filesystem::current_path(dir.Path());
}
