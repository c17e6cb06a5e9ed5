#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/ScriptedDesktop.h"
#include "support/TestSupport.h"
#include "view/DrillView.h"

// Pieces shared by the fuzz targets. Each input runs in a world of its own: a fresh start
// directory that is the current directory, a fixed day, a scripted desktop that answers every
// box (so nothing blocks), and a drill view initialised there.
namespace fuzz {

// Stops the process with the broken invariant, so that the fuzzer keeps the input.
void Require(bool holds, const char *invariant);

// The input as bytes.
std::string Bytes(const std::uint8_t *data, std::size_t size);

// Splits bytes at LF into lines; each line is cut to the 199 bytes a dictionary line can hold.
std::vector<std::string> SplitLines(std::string_view bytes);

// Repeats the lines `times` times, keeping at most the 30,001 lines a list can hold.
std::vector<std::string> Repeat(const std::vector<std::string> &lines, int times);

class Scene {
public:
    explicit Scene(LocalTime today = {2024, 3, 1, 12, 0, 0});
    ~Scene();
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;

    // Constructs the view and runs its initialisation (through the command dispatch).
    DrillView &Start();
    // Shows the lines in the list as the dictionary at `path`: they are written there as a file,
    // which is chosen through the file dialog. False (and nothing done) for lines a Shift-JIS
    // file cannot hold as they are.
    bool ShowAsDictionary(const std::vector<std::string> &lines, const std::string &path);
    // Runs a command as the front end does: a file error becomes the stop-icon box.
    template <class F> void Run(F &&f) { DispatchCommand(desktop, std::forward<F>(f)); }
    // The texts of the boxes shown since the last call, and forgets them.
    std::vector<std::string> TakeBoxes();

    // Clears what one input leaves behind in a scene that serves many: boxes and dialog answers.
    // The view keeps what the commands left in it (its search, its dictionary).
    void Reset();

    TempDir dir;
    ClockScope clock;
    ScriptedDesktop desktop;
    std::unique_ptr<DrillView> view;
};

// One started scene for the whole process, for the targets whose inputs only fill the list:
// building a view costs far more than what they test. Each input begins with Reset.
Scene &SharedScene();

// A list box of its own, for a subsystem run without the view (on the scene's desktop).
struct LoneList {
    LoneList() : list(form.Add<LineList>(Control::dictionaryList)) {}
    LoneList(const LoneList &) = delete;
    LoneList &operator=(const LoneList &) = delete;

    Form form;
    LineList &list;
};

// A record of the builder's first pass, as the references state it: letter, text, line number.
struct Record {
    char letter;
    std::string text;
    int line;
};

// The first pass of a reference reading: the lines after a "~~~" line up to a "^^^" line give
// their records; a word line gives the pair A/B, an example line (one that starts with a blank)
// X and Y, X alone, or Y alone after an X alone. The encoding's rules: `blankAt(s, i)` is the
// length of the blank at i (0 for none), `japaneseStart(text)` where the Japanese part begins.
std::vector<Record>
ReferenceRecords(const std::vector<std::string> &lines,
                 const std::function<std::size_t(const std::string &, std::size_t)> &blankAt,
                 const std::function<std::size_t(const std::string &)> &japaneseStart);

} // namespace fuzz
