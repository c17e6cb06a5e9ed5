/*
 * Gives fuzz targets their shared tools: a check that aborts, ways to turn raw input into lines, a
 * scripted world around one view, and a plain reading of dictionary lines to compare results with.
 * Input bytes usually pass through SplitLines and perhaps Repeat, then go into the view through
 * ShowAsDictionary, which needs a view that Start has made. SharedScene keeps one started scene
 * for the life of the process, so list contents and other view state carry over from one input to
 * the next.
 */
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Require(bool holds, const char *invariant) {
    if (holds)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
}

std::string Bytes(const std::uint8_t *data, std::size_t size) {
    return std::string(reinterpret_cast<const char *>(data), size);
}

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        // With no LF left, find gives npos and min turns it into the rest of the input. "a\nb"
        // gives "a" and "b"; "a\n" gives only "a", with no empty line after it.
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        lines.emplace_back(bytes.substr(0, std::min<std::size_t>(end, kMaxLineBytes)));
        // The whole line goes, including bytes past the cut, so an overlong line never continues
        // as a second one. The clamp matters for a last line without LF, where end + 1 would pass
        // the end.
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    return lines;
}

std::vector<std::string> Repeat(const std::vector<std::string> &lines, int times) {
    std::vector<std::string> out;
    for (int t = 0; t < times && out.size() < static_cast<std::size_t>(kMaxListLines); ++t) {
        for (const std::string &line : lines) {
            // The outer test runs only between rounds; this one stops a round midway at the limit.
            if (out.size() == static_cast<std::size_t>(kMaxListLines))
                break;
            out.push_back(line);
        }
    }
    return out;
}

Scene::Scene(LocalTime today) : clock(today) {}

Scene::~Scene() { view.reset(); }

DrillView &Scene::Start() {
    view = std::make_unique<DrillView>(desktop);
    view->OnStart();
    return *view;
}

bool Scene::ShowAsDictionary(const std::vector<std::string> &lines, const std::string &path) {
    std::string bytes;
    for (const std::string &line : lines) {
        // A CR would end the line where it stands, and a file that reads as UTF-8 would give
        // the lines another encoding: such lines cannot come from a Shift-JIS file.
        if (line.find('\r') != std::string::npos)
            return false;
        bytes += line + "\r\n";
    }
    if (DetectEncoding(bytes) != TextEncoding::shiftJis)
        return false;
    WriteBytes(path, bytes);
    // The answer must be queued before the command runs, since the command asks for the file.
    desktop.fileDialogAnswers = {path};
    Run([&] { view->OnChooseDictionary(); });
    Require(view->GetDictionary().IsShown() && view->GetDictionary().Path() == path &&
                view->List().Items() == lines,
            "the chosen file is the dictionary shown, line for line");
    return true;
}

void Scene::Reset() {
    desktop.ClearBoxes();
    desktop.answers.clear();
    desktop.fileDialogAnswers.clear();
    desktop.searchAnswers.clear();
    desktop.numberPromptAnswers.clear();
}

Scene &SharedScene() {
    static Scene scene;
    if (!scene.view)
        scene.Start();
    // Runs after Start too, so boxes from the first initialisation don't reach the first input.
    scene.Reset();
    return scene;
}

std::vector<std::string> Scene::TakeBoxes() {
    std::vector<std::string> texts = desktop.Texts();
    desktop.ClearBoxes();
    return texts;
}

std::vector<Record>
ReferenceRecords(const std::vector<std::string> &lines,
                 const std::function<std::size_t(const std::string &, std::size_t)> &blankAt,
                 const std::function<std::size_t(const std::string &)> &japaneseStart) {
    // Ends only when `blankAt` returns 0, which it must also do at the end of the string.
    const auto pastBlanks = [&](const std::string &s, std::size_t i) {
        while (const std::size_t n = blankAt(s, i))
            i += n;
        return i;
    };
    // Without a "~~~" line, reading starts at the first line.
    std::size_t first = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("~~~", 0) == 0) {
            first = i + 1;
            break;
        }
    }
    std::vector<Record> records;
    char last = 0;
    for (std::size_t i = first; i < lines.size(); ++i) {
        // A zero byte ends a record, so it ends the text of its line.
        const std::string line = lines[i].substr(0, lines[i].find('\0'));
        const int n = static_cast<int>(i);
        const bool example = blankAt(line, 0) != 0;
        const std::string text = line.substr(pastBlanks(line, 0));
        if (text.empty() || text[0] == '/')
            continue;
        // Tested after leading blanks are skipped, so an indented "^^^" ends the reading as well,
        // while "~~~" counts only at the line's very start.
        if (text.rfind("^^^", 0) == 0)
            break;
        const std::size_t split = japaneseStart(text);
        std::string foreign = text.substr(0, split);
        const std::string japanese = text.substr(split);
        // Leaves exactly one space after the star: "*abc" and "*   abc" both become "* abc".
        if (!foreign.empty() && foreign[0] == '*')
            foreign = "* " + foreign.substr(pastBlanks(foreign, 1));
        // A word line gives both records even when one part is empty.
        if (!example) {
            records.push_back({'A', foreign, n});
            records.push_back({'B', japanese, n});
            last = 'B';
        } else if (!foreign.empty() && !japanese.empty()) {
            records.push_back({'X', foreign, n});
            records.push_back({'Y', japanese, n});
            last = 'Y';
        } else if (!foreign.empty()) {
            records.push_back({'X', foreign, n});
            // Skipped lines leave `last` alone, so a Japanese-only example still pairs with this
            // one across empty or "/" lines.
            last = 'X';
        } else if (!japanese.empty() && last == 'X') {
            records.push_back({'Y', japanese, n});
            last = 'Y';
        }
    }
    return records;
}

} // namespace fuzz
