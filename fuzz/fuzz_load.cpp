// LoadListFile on arbitrary file bytes, checked line by line against a plain reading of the
// line rules; then the save of what was loaded, which must lose no line of the file.
#include "FuzzSupport.h"

#include <filesystem>

#include "platform/Text.h"

namespace {
struct Reading {
    std::vector<std::string> lines;
    std::vector<std::string> boxes;
    int incomplete = 0;
};

// Lines end at CR LF, a lone LF or a lone CR; a last line without an end counts. A line over 199
// bytes stops the reading before it; the 30,001st line is the last one read.
Reading ReferenceRead(const std::string &bytes) {
    Reading r;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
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
    fuzz::Scene &scene = fuzz::SharedScene();
    CPocopocoView &view = *scene.view;
    const std::string path = scene.dir.File("dict.txt");
    const std::string backup = scene.dir.File("dict.tx0");
    WriteBytes(path, bytes);
    std::filesystem::remove(backup);
    scene.TakeBoxes();

    scene.Run([&] { view.LoadListFile(path); });
    const Reading expected = ReferenceRead(bytes);
    const std::vector<std::string> &lines = view.m_dictList.Items();
    for (const std::string &line : lines) {
        Require(line.size() <= static_cast<std::size_t>(kMaxLineBytes),
                "a loaded line holds at most 199 bytes");
        Require(line.find_first_of("\r\n") == std::string::npos, "a loaded line holds no line end");
    }
    Require(lines.size() <= static_cast<std::size_t>(kMaxListLines), "the list holds at most 30,001 lines");
    Require(lines == expected.lines, "the list holds the file's lines in order");
    Require(scene.TakeBoxes() == expected.boxes, "the loader's messages");
    Require(view.m_loadIncomplete == expected.incomplete, "the flag of a load that stopped early");
    Require(view.Form().GetDlgItemText(IDC_STATUS_LABEL) ==
                Sjis(u8"辞書ファイルを下のリストに表示しています"),
            "the status label after a load");

    // Saving the loaded list writes its lines back, or refuses when lines of the file are missing.
    view.m_dictPath = path;
    view.m_listContent = 1;
    view.m_dictModified = 1;
    scene.Run([&] { view.SaveDictionary(); });
    if (expected.incomplete) {
        Require(ReadBytes(path) == bytes, "a partly loaded dictionary is never saved over its file");
        Require(!std::filesystem::exists(backup), "a refused save makes no backup");
        Require(scene.TakeBoxes() ==
                    std::vector<std::string>{Sjis(u8"辞書ファイルは途中までしか読みこまれていないので\n\n"
                                                  u8"保存すると残りの行が失われます\n\n"
                                                  u8"このため変更は保存しません")},
                "the refusal to save a partly loaded dictionary");
        return 0;
    }
    Require(ReadBytes(path) == Joined(expected.lines), "the save writes every line with CR LF");
    Require(ReadBytes(backup) == bytes, "the backup holds the file as it was");
    Require(scene.TakeBoxes() ==
                std::vector<std::string>{
                    Sjis(u8"辞書ファイルが変更されています\n\n保存しますか\n\n"),
                    Format(Sjis(u8"従来の辞書は %s の名前で保存されます").c_str(), backup.c_str())},
            "the save's question and backup message");
    Require(view.m_dictModified == 0, "a save clears the modified flag");

    // What was saved loads back as the same lines.
    const std::vector<std::string> saved = lines;
    scene.Run([&] { view.LoadListFile(path); });
    Require(view.m_dictList.Items() == saved, "a saved dictionary loads back unchanged");
    Require(view.m_loadIncomplete == 0, "a saved dictionary loads whole");
    Require(scene.TakeBoxes() == ReferenceRead(Joined(saved)).boxes,
            "the messages of loading a saved dictionary");
    return 0;
}
