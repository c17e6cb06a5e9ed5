// A UTF-8 dictionary: Dictionary::LoadListFile on arbitrary bytes, read as UTF-8 (the first byte
// chooses whether the byte-order mark comes first and the practice options), checked line by line
// against a plain reading of the line rules by columns; then the save, which must write every
// line back byte for byte with the mark; then BuildPracticeSet on the lines, checked against a
// plain reading of the grammar by characters.
#include "FuzzSupport.h"

#include <algorithm>
#include <filesystem>

#include "drill/PracticeSequence.h"
#include "platform/Text.h"

namespace {
// One character of the file: its bytes and columns. A byte that is no well-formed UTF-8 is a
// narrow character of its own.
struct Char {
    std::size_t length;
    char32_t code; // 0xFFFFFFFF for a stray byte
};

Char CharAt(const std::string &s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    char32_t c = 0;
    if (b < 0x80)
        return {1, b};
    if (b >= 0xC2 && b <= 0xDF)
        n = 2, c = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF)
        n = 3, c = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4)
        n = 4, c = b & 0x07;
    else
        return {1, 0xFFFFFFFF};
    if (i + n > s.size())
        return {1, 0xFFFFFFFF};
    for (std::size_t k = 1; k < n; ++k) {
        const auto t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80)
            return {1, 0xFFFFFFFF};
        c = (c << 6) | (t & 0x3F);
    }
    const char32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {1, 0xFFFFFFFF};
    return {n, c};
}

bool Wide(const Char &c) { return c.code != 0xFFFFFFFF && IsWideCodePoint(c.code); }

std::size_t Columns(const std::string &s) {
    std::size_t w = 0;
    for (std::size_t i = 0; i < s.size(); i += CharAt(s, i).length)
        w += Wide(CharAt(s, i)) ? 2 : 1;
    return w;
}

struct Reading {
    std::vector<std::string> lines;
    std::vector<std::string> boxes;
    bool incomplete = false;
};

// A line ends at its CR (CR LF or a lone CR); a lone LF ends it only where no CR lies within the
// line's 199 columns and the byte after them. A line over 199 columns stops the reading before
// it; the 30,001st line is the last one read.
Reading ReferenceRead(const std::string &bytes, std::size_t start) {
    Reading r;
    std::size_t pos = start;
    while (pos < bytes.size()) {
        std::size_t reach = pos;
        for (std::size_t w = 0; reach < bytes.size();) {
            const Char c = CharAt(bytes, reach);
            w += Wide(c) ? 2 : 1;
            if (w > 199)
                break;
            reach += c.length;
        }
        reach = std::min(bytes.size(), reach + 1);
        std::size_t end = bytes.find('\r', pos);
        if (end >= reach)
            end = bytes.find('\n', pos);
        if (end >= reach)
            end = bytes.size();
        const std::string line = bytes.substr(pos, end - pos);
        if (Columns(line) > 199) {
            r.boxes.push_back(Sjis(u8"１行が長すぎるので途中で読みこみを中止します"));
            r.incomplete = true;
            return r;
        }
        r.lines.push_back(line);
        pos = end;
        if (pos < bytes.size())
            pos += bytes.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
        if (r.lines.size() > 30000) {
            r.boxes.push_back(Sjis(u8"30,000 行を越えたので途中で読みこみを中止します"));
            r.incomplete = pos < bytes.size();
            return r;
        }
    }
    return r;
}

std::size_t Blank(const std::string &s, std::size_t i) {
    if (i < s.size() && s[i] == ' ')
        return 1;
    return s.compare(i, 3, "\xE3\x80\x80") == 0 ? 3 : 0;
}

// The first pass by characters: the foreign part runs up to the first wide character that is not
// U+3000.
std::vector<fuzz::Record> ReferenceRecords(const std::vector<std::string> &lines) {
    return fuzz::ReferenceRecords(lines, Blank, [](const std::string &text) {
        std::size_t split = 0;
        while (split < text.size() && !(Wide(CharAt(text, split)) && Blank(text, split) == 0))
            split += CharAt(text, split).length;
        return split;
    });
}

// The second pass in file order: a record is readable when letter, space and text keep within
// 199 columns.
std::vector<std::string> ReferenceItems(const std::vector<fuzz::Record> &records, bool japaneseFirst,
                                        std::vector<std::string> &boxes) {
    std::vector<std::string> items;
    std::size_t i = 0;
    while (i < records.size()) {
        if (items.size() > 30000) {
            boxes.push_back(Sjis(u8"行数が多すぎます"));
            break;
        }
        const fuzz::Record &a = records[i];
        if (Columns(a.text) + 2 > 199) {
            boxes.push_back(Sjis(u8"１行が長すぎます 2360"));
            break;
        }
        if (a.letter != 'A' && a.letter != 'X') {
            ++i;
            continue;
        }
        if (i + 1 >= records.size())
            break;
        const fuzz::Record &b = records[i + 1];
        if (b.letter != (a.letter == 'A' ? 'B' : 'Y')) {
            ++i;
            continue;
        }
        if (Columns(b.text) + 2 > 199) {
            boxes.push_back(Sjis(u8"１行が長すぎます 2362"));
            break;
        }
        items.push_back("1 " + (japaneseFirst ? b : a).text);
        items.push_back("2 " + (japaneseFirst ? a : b).text);
        i += 2;
    }
    return items;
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
    if (size == 0)
        return 0;
    const bool mark = (data[0] & 1) != 0;
    const bool japaneseFirst = (data[0] & 2) != 0;
    const std::string body = fuzz::Bytes(data + 1, size - 1);
    const std::string bytes = (mark ? std::string(kUtf8Bom) : std::string()) + body;
    const TextEncoding encoding = DetectEncoding(bytes);
    const bool high =
        std::any_of(body.begin(), body.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
    // The body may bring a mark of its own.
    const bool hasMark = bytes.starts_with(kUtf8Bom);
    Require(encoding ==
                (hasMark || (high && IsValidUtf8(body)) ? TextEncoding::utf8 : TextEncoding::shiftJis),
            "the file is UTF-8 with the mark, or valid UTF-8 with a byte above 0x7F");
    if (encoding != TextEncoding::utf8)
        return 0; // fuzz_load reads Shift-JIS

    fuzz::Scene &scene = fuzz::SharedScene();
    const std::string path = scene.dir.File("utf8.txt");
    const std::string backup = scene.dir.File("utf8.tx0");
    WriteBytes(path, bytes);
    std::filesystem::remove(backup);
    scene.TakeBoxes();

    fuzz::LoneList lone;
    Dictionary dictionary(scene.desktop, lone.list);
    dictionary.SetPath(path);
    scene.Run([&] { dictionary.LoadListFile(path); });
    const Reading expected = ReferenceRead(bytes, hasMark ? kUtf8Bom.size() : 0);
    const std::vector<std::string> lines = lone.list.Items();
    Require(dictionary.Encoding() == TextEncoding::utf8 && dictionary.HasByteOrderMark() == hasMark,
            "the dictionary is UTF-8, with the mark it had");
    Require(lone.list.GetTextEncoding() == TextEncoding::utf8, "the list shows UTF-8 lines");
    for (const std::string &line : lines)
        Require(Columns(line) <= static_cast<std::size_t>(kMaxLineBytes),
                "a loaded line holds at most 199 columns");
    Require(lines == expected.lines, "the list holds the file's lines in order");
    Require(scene.TakeBoxes() == expected.boxes, "the loader's messages");
    Require(dictionary.IsLoadIncomplete() == expected.incomplete, "the flag of a load that stopped early");

    // The save writes every line back byte for byte, the mark first.
    dictionary.SetContent(ListContent::dictionary);
    if (!lines.empty()) {
        lone.list.Select(0);
        Require(dictionary.CommitLineEdit(ToUtf8(lines.front(), TextEncoding::utf8)) &&
                    lone.list.Items() == lines,
                "an edit to the same text changes no line");
        scene.TakeBoxes();
    }
    scene.Run([&] { dictionary.SaveDictionary(); });
    if (expected.incomplete) {
        Require(ReadBytes(path) == bytes, "a partly loaded dictionary is never saved over its file");
    } else {
        const std::string saved = ReadBytes(path);
        Require(saved == (hasMark ? std::string(kUtf8Bom) : std::string()) + Joined(lines),
                "the save writes the mark and every line with CR LF");
        Require(ReadBytes(backup) == bytes, "the backup holds the file as it was");
        scene.TakeBoxes();
        scene.Run([&] { dictionary.LoadListFile(path); });
        Require(lone.list.Items() == lines && dictionary.Encoding() == TextEncoding::utf8,
                "a saved dictionary loads back unchanged, as UTF-8");
        scene.TakeBoxes();
    }

    scene.TakeBoxes();

    // The grammar by characters, in file order.
    PracticeSequence practice;
    practice.SetWorkingFolder(scene.dir.Path().string());
    PracticeOptions options;
    options.japaneseFirst = japaneseFirst;
    scene.Run([&] { practice.BuildPracticeSet(lines, options, scene.desktop, TextEncoding::utf8); });
    std::vector<std::string> boxes;
    const std::vector<std::string> items = ReferenceItems(ReferenceRecords(lines), japaneseFirst, boxes);
    std::vector<std::string> built;
    for (int i = 0; i < practice.Count(); ++i)
        built.emplace_back(practice.Item(i));
    Require(built == items, "the items are the pairs the lines give, split at the first wide character");
    Require(scene.TakeBoxes() == boxes, "the builder's messages");
    Require(practice.Encoding() == TextEncoding::utf8, "the items are UTF-8");
    return 0;
}
