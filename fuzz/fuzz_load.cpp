// Dictionary::LoadListFile on arbitrary file bytes read as Shift-JIS (fuzz_utf8 takes
// the files read as UTF-8): a file in the documented format is checked
// line by line against the manual's rules, any other file against what every reading of it must
// keep; then the save of what was loaded, which must lose no line of the file; then
// the same file chosen in the view, whose list and labels show what was loaded.
#include "FuzzSupport.h"

#include <algorithm>
#include <filesystem>

#include "platform/Text.h"

namespace {
struct Reading {
    std::vector<std::string> lines;
    std::vector<std::string> boxes;
    int incomplete = 0;
};

// The documented format, as the manual states it: every line ends with CR LF, holds at most 199
// bytes, and a file holds at most 30,000 lines (the loader keeps the 30,001st and stops there).
// A last line without CR LF is loaded as a line. A line over 199 bytes stops the reading before
// it. Only for files whose every CR is followed by LF and every LF preceded by CR.
Reading DocumentedRead(const std::string &bytes) {
    Reading r;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find("\r\n", pos);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 2;
        if (end == std::string::npos)
            end = bytes.size();
        if (end - pos > 199) {
            r.boxes.push_back(Sjis(u8"１行が長すぎるので途中で読みこみを中止します"));
            r.incomplete = 1;
            return r;
        }
        r.lines.push_back(bytes.substr(pos, end - pos));
        pos = next;
        if (r.lines.size() > 30000) {
            r.boxes.push_back(Sjis(u8"30,000 行を越えたので途中で読みこみを中止します"));
            r.incomplete = pos < bytes.size() ? 1 : 0;
            return r;
        }
    }
    return r;
}

bool OnlyCrLf(const std::string &bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return false;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
    }
    return true;
}

// Every lone CR or LF becomes CR LF, so that most inputs follow the documented format.
std::string WithCrLf(const std::string &bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out += "\r\n";
            ++i;
        } else if (bytes[i] == '\r' || bytes[i] == '\n') {
            out += "\r\n";
        } else {
            out += bytes[i];
        }
    }
    return out;
}

std::string WithoutLineEnds(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        if (c != '\r' && c != '\n')
            out += c;
    }
    return out;
}

// What any reading of a file outside the documented format must keep: no line holds a CR, no
// byte but CR and LF is lost, added or moved up to where the reading stopped, lines of a file
// without any CR end at its LFs, and the limits and messages of the format hold.
void CheckAnyReading(const std::string &bytes, const std::vector<std::string> &lines,
                     const std::vector<std::string> &boxes, bool incomplete) {
    using fuzz::Require;
    std::string joined;
    for (const std::string &line : lines) {
        Require(line.find('\r') == std::string::npos, "a loaded line holds no CR");
        joined += line;
    }
    const std::string kept = WithoutLineEnds(joined);
    const std::string all = WithoutLineEnds(bytes);
    if (incomplete || lines.size() > 30000)
        Require(all.compare(0, kept.size(), kept) == 0, "the lines read are the file's bytes in order");
    else
        Require(kept == all, "every byte of the file but its line ends is in the list, in order");
    if (bytes.find('\r') == std::string::npos && !incomplete && lines.size() <= 30000) {
        std::string lf;
        for (const std::string &line : lines)
            lf += line + "\n";
        Require(lf == bytes || lf == bytes + "\n", "a file without CR is read as lines ended by LF");
    }
    if (lines.size() > 30000)
        Require(boxes == std::vector<std::string>{Sjis(u8"30,000 行を越えたので途中で読みこみを中止します")},
                "the line-count message");
    else if (incomplete)
        Require(boxes == std::vector<std::string>{Sjis(u8"１行が長すぎるので途中で読みこみを中止します")},
                "the line-length message");
    else
        Require(boxes.empty(), "a whole load shows no message");
}

std::string Joined(const std::vector<std::string> &lines) {
    std::string out;
    for (const std::string &line : lines)
        out += line + "\r\n";
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using fuzz::Require;
    // The first byte chooses whether lone line ends become CR LF (most inputs) or stay.
    const std::string input = size > 0 ? fuzz::Bytes(data + 1, size - 1) : std::string();
    const std::string bytes = size > 0 && data[0] % 4 == 3 ? input : WithCrLf(input);
    if (DetectEncoding(bytes) != TextEncoding::shiftJis)
        return 0;
    const bool documented = OnlyCrLf(bytes);
    fuzz::Scene &scene = fuzz::SharedScene();
    const std::string path = scene.dir.File("dict.txt");
    const std::string backup = scene.dir.File("dict.tx0");
    WriteBytes(path, bytes);
    std::filesystem::remove(backup);
    scene.TakeBoxes();

    fuzz::LoneList lone;
    Dictionary dictionary(scene.desktop, lone.list);
    dictionary.SetPath(path);
    scene.Run([&] { dictionary.LoadListFile(path); });
    const std::vector<std::string> &lines = lone.list.Items();
    const std::vector<std::string> loadBoxes = scene.TakeBoxes();
    Reading expected{lines, loadBoxes, dictionary.IsLoadIncomplete() ? 1 : 0};
    if (documented) {
        expected = DocumentedRead(bytes);
        Require(lines == expected.lines, "the list holds the file's CR LF lines in order");
        Require(loadBoxes == expected.boxes, "the loader's messages");
        Require(dictionary.IsLoadIncomplete() == (expected.incomplete == 1),
                "the flag of a load that stopped early");
    } else {
        CheckAnyReading(bytes, lines, loadBoxes, dictionary.IsLoadIncomplete());
    }
    for (const std::string &line : lines) {
        Require(line.size() <= static_cast<std::size_t>(kMaxLineBytes),
                "a loaded line holds at most 199 bytes");
        Require(line.find('\r') == std::string::npos, "a loaded line holds no CR");
    }
    Require(lines.size() <= static_cast<std::size_t>(kMaxListLines), "the list holds at most 30,001 lines");

    // Saving the loaded list writes its lines back, or refuses when lines of the file are missing.
    // An edit that leaves the first line as it was leaves nothing to save.
    dictionary.SetContent(ListContent::dictionary);
    if (!lines.empty()) {
        lone.list.Select(0);
        const std::string first = lines.front();
        Require(dictionary.CommitLineEdit(first) && !dictionary.IsModified() &&
                    lone.list.Items() == expected.lines,
                "an edit to the same text changes no line and leaves nothing to save");
        scene.TakeBoxes();
    }
    scene.Run([&] { dictionary.SaveDictionary(); });
    if (expected.incomplete) {
        Require(ReadBytes(path) == bytes, "a partly loaded dictionary is never saved over its file");
        Require(!std::filesystem::exists(backup), "a refused save makes no backup");
        Require(scene.TakeBoxes() ==
                    std::vector<std::string>{Sjis(u8"辞書ファイルは途中までしか読みこまれていないので\n\n"
                                                  u8"保存すると残りの行が失われます\n\n"
                                                  u8"このため変更は保存しません")},
                "the refusal to save a partly loaded dictionary");
    } else {
        Require(ReadBytes(path) == Joined(expected.lines), "the save writes every line with CR LF");
        Require(ReadBytes(backup) == bytes, "the backup holds the file as it was");
        Require(scene.TakeBoxes() ==
                    std::vector<std::string>{
                        Sjis(u8"辞書ファイルが変更されています\n\n保存しますか\n\n"),
                        Format(Sjis(u8"従来の辞書は %s の名前で保存されます").c_str(), backup.c_str())},
                "the save's question and backup message");
        Require(!dictionary.IsModified(), "a save clears the modified flag");

        // What was saved loads back as the same lines.
        const std::vector<std::string> saved = lines;
        scene.Run([&] { dictionary.LoadListFile(path); });
        Require(lone.list.Items() == saved, "a saved dictionary loads back unchanged");
        Require(!dictionary.IsLoadIncomplete(), "a saved dictionary loads whole");
        Require(scene.TakeBoxes() == DocumentedRead(Joined(saved)).boxes,
                "the messages of loading a saved dictionary");
    }

    // The file chosen in the view: its list holds what the loader read (the practice build that
    // follows may add its own messages), and the labels say that the list shows it.
    const std::string onDisk = ReadBytes(path);
    // A file the save wrote holds lines of at most 199 bytes, each ended by CR LF: the documented
    // reading applies; an unsaved file reads as it did at first.
    const Reading chosen = onDisk == bytes ? expected : DocumentedRead(onDisk);
    DrillView &view = *scene.view;
    std::vector<std::string> firstBoxes;
    if (view.GetDictionary().Path().empty()) {
        firstBoxes.push_back(Sjis(u8"まだ一度も辞書が登録されていません\n\n"
                                  u8"まだ自作の辞書を作成していなかったら\n\n"
                                  u8"Sample.txt を選択してください\n\n"));
    }
    firstBoxes.insert(firstBoxes.end(), chosen.boxes.begin(), chosen.boxes.end());
    scene.desktop.fileDialogAnswers = {path};
    scene.Run([&] { view.OnChooseDictionary(); });
    Require(view.List().Items() == chosen.lines, "the view's list holds the chosen file's lines");
    Require(view.GetDictionary().IsLoadIncomplete() == (chosen.incomplete == 1),
            "the view's flag of a load that stopped early");
    Require(view.GetDictionary().Content() == ListContent::dictionary && view.GetDictionary().Path() == path,
            "the view shows the chosen dictionary");
    const std::vector<std::string> boxes = scene.TakeBoxes();
    Require(boxes.size() >= firstBoxes.size() &&
                std::equal(firstBoxes.begin(), firstBoxes.end(), boxes.begin()),
            "the loader's messages come first");
    Require(view.Controls().TextOf(Control::statusLabel) ==
                Sjis(u8"辞書ファイルを下のリストに表示しています"),
            "the status label after a load");
    Require(view.Controls().TextOf(Control::dictionaryField) == " " + path,
            "the dictionary field names the file");
    return 0;
}
