// Dictionary::LoadListFile on arbitrary file bytes read as Shift-JIS (fuzz_utf8 takes the files
// read as UTF-8), checked line by line against a plain reading of the line rules; then the save of what was
// loaded, which must lose no line of the file; then the same file chosen in the view, whose list and labels
// show what was loaded.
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

// A line ends at its CR (CR LF or a lone CR); a lone LF ends it only where no CR lies within the
// line's 199 bytes and its end. A last line without an end counts. A line over 199 bytes stops
// the reading before it; the 30,001st line is the last one read.
Reading ReferenceRead(const std::string &bytes) {
    Reading r;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t reach = std::min(bytes.size(), pos + 200);
        std::size_t end = bytes.find('\r', pos);
        if (end >= reach)
            end = bytes.find('\n', pos);
        if (end >= reach)
            end = bytes.size();
        if (end - pos > 199) {
            r.boxes.push_back(Sjis(u8"１行が長すぎるので途中で読みこみを中止します"));
            r.incomplete = 1;
            return r;
        }
        r.lines.push_back(bytes.substr(pos, end - pos));
        pos = end;
        if (pos < bytes.size())
            pos += bytes.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
        if (r.lines.size() > 30000) {
            r.boxes.push_back(Sjis(u8"30,000 行を越えたので途中で読みこみを中止します"));
            r.incomplete = pos < bytes.size() ? 1 : 0;
            return r;
        }
    }
    return r;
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
    const std::string bytes = fuzz::Bytes(data, size);
    if (DetectEncoding(bytes) != TextEncoding::shiftJis)
        return 0;
    fuzz::Scene &scene = fuzz::SharedScene();
    const std::string path = scene.dir.File("dict.txt");
    const std::string backup = scene.dir.File("dict.tx0");
    WriteBytes(path, bytes);
    std::filesystem::remove(backup);
    scene.TakeBoxes();

    fuzz::LoneList lone;
    Dictionary dictionary(lone.list, scene.desktop);
    dictionary.SetPath(path);
    scene.Run([&] { dictionary.LoadListFile(path); });
    const Reading expected = ReferenceRead(bytes);
    const std::vector<std::string> &lines = lone.list.Items();
    for (const std::string &line : lines) {
        Require(line.size() <= static_cast<std::size_t>(kMaxLineBytes),
                "a loaded line holds at most 199 bytes");
        Require(line.find('\r') == std::string::npos, "a loaded line holds no CR");
    }
    Require(lines.size() <= static_cast<std::size_t>(kMaxListLines), "the list holds at most 30,001 lines");
    Require(lines == expected.lines, "the list holds the file's lines in order");
    Require(scene.TakeBoxes() == expected.boxes, "the loader's messages");
    Require(dictionary.IsLoadIncomplete() == (expected.incomplete == 1),
            "the flag of a load that stopped early");

    // Saving the loaded list writes its lines back, or refuses when lines of the file are missing.
    // An edit that leaves the first line as it was marks the dictionary changed.
    dictionary.SetContent(ListContent::dictionary);
    if (!lines.empty()) {
        lone.list.SetCurSel(0);
        const std::string first = lines.front();
        Require(dictionary.CommitLineEdit(first) && dictionary.IsModified() &&
                    lone.list.Items() == expected.lines,
                "an edit to the same text changes no line and marks the dictionary changed");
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
        Require(scene.TakeBoxes() == ReferenceRead(Joined(saved)).boxes,
                "the messages of loading a saved dictionary");
    }

    // The file chosen in the view: its list holds what the loader read (the practice build that
    // follows may add its own messages), and the labels say that the list shows it.
    const std::string onDisk = ReadBytes(path);
    const Reading chosen = ReferenceRead(onDisk);
    CPocopocoView &view = *scene.view;
    std::vector<std::string> firstBoxes;
    if (view.GetDictionary().Path().empty()) {
        firstBoxes.push_back(Sjis(u8"まだ一度も辞書が登録されていません\n\n"
                                  u8"まだ自作の辞書を作成していなかったら\n\n"
                                  u8"Sample.txt を選択してください\n\n"));
    }
    firstBoxes.insert(firstBoxes.end(), chosen.boxes.begin(), chosen.boxes.end());
    scene.desktop.fileDialogAnswers = {path};
    scene.Run([&] { view.OnChooseDictionary(); });
    Require(view.DictList().Items() == chosen.lines, "the view's list holds the chosen file's lines");
    Require(view.GetDictionary().IsLoadIncomplete() == (chosen.incomplete == 1),
            "the view's flag of a load that stopped early");
    Require(view.GetDictionary().Content() == ListContent::dictionary && view.GetDictionary().Path() == path,
            "the view shows the chosen dictionary");
    const std::vector<std::string> boxes = scene.TakeBoxes();
    Require(boxes.size() >= firstBoxes.size() &&
                std::equal(firstBoxes.begin(), firstBoxes.end(), boxes.begin()),
            "the loader's messages come first");
    Require(view.Form().GetDlgItemText(IDC_STATUS_LABEL) ==
                Sjis(u8"辞書ファイルを下のリストに表示しています"),
            "the status label after a load");
    Require(view.Form().GetDlgItemText(IDC_DICT_FIELD) == " " + path, "the dictionary field names the file");
    return 0;
}
