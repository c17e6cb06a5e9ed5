// PracticeSequence's BuildPracticeSet and FindStartPosition on arbitrary dictionary lines under
// every option set. The first byte chooses the options and how often the lines repeat (to reach
// the 30,002-item limit); the rest are the lines. The sequence is compared with a plain reading of
// the line grammar and pairing rules, and a random build with a replay of the generator over the
// file-order pairs.
#include "FuzzSupport.h"

#include <cstdint>
#include <memory>

#include "drill/PracticeSequence.h"
#include "platform/Text.h"

namespace {
struct Options {
    int kind;       // 0 both, 1 words, 2 examples
    int markedOnly; // 1: asterisk lines only
    int direction;  // 1: Japanese asked
    int random;     // 1: random order
    int repeat;
};

Options Decode(std::uint8_t b) {
    static constexpr int repeats[8] = {1, 1, 1, 1, 2, 7, 300, 15001};
    return {(b & 3) == 3 ? 0 : b & 3, (b >> 2) & 1, (b >> 3) & 1, (b >> 4) & 1, repeats[(b >> 5) & 7]};
}

PracticeOptions ForBuild(const Options &o) {
    PracticeOptions p;
    p.kind = static_cast<ItemKind>(o.kind);
    p.markedOnly = o.markedOnly == 1;
    p.japaneseFirst = o.direction == 1;
    p.randomOrder = o.random == 1;
    return p;
}

struct Sequence {
    std::vector<std::string> items;
    std::vector<int> lines;
    std::vector<std::string> boxes;
};

// Shift-JIS: an ASCII space or the full-width space 81 40 is a blank; the Japanese part begins
// at the first lead byte that is no blank.
std::size_t BlankAt(const std::string &s, std::size_t i) {
    if (i < s.size() && s[i] == ' ')
        return 1;
    return i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0x81 &&
                   static_cast<unsigned char>(s[i + 1]) == 0x40
               ? 2
               : 0;
}

std::size_t JapaneseStart(const std::string &text) {
    std::size_t split = 0;
    while (split < text.size()) {
        const auto b = static_cast<unsigned char>(text[split]);
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && BlankAt(text, split) == 0)
            break;
        ++split;
    }
    return split;
}

std::vector<fuzz::Record> ReferenceRecords(const std::vector<std::string> &lines) {
    return fuzz::ReferenceRecords(lines, BlankAt, JapaneseStart);
}

// The second pass: pairs of records under the options; a record is readable when letter,
// space and text fit in 199 bytes.
Sequence ReferencePairs(const std::vector<fuzz::Record> &records, const Options &o) {
    Sequence s;
    std::size_t i = 0;
    while (i < records.size()) {
        if (s.items.size() > 30000) {
            s.boxes.push_back(Sjis(u8"行数が多すぎます"));
            break;
        }
        const fuzz::Record &a = records[i];
        if (a.text.size() + 2 > 199) {
            s.boxes.push_back(Sjis(u8"１行が長すぎます 2360"));
            break;
        }
        const bool skip = (a.letter != 'A' && a.letter != 'X') || (o.kind == 1 && a.letter != 'A') ||
                          (o.kind == 2 && a.letter != 'X') ||
                          (o.markedOnly && (a.text.empty() || a.text[0] != '*'));
        if (skip) {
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
        if (b.text.size() + 2 > 199) {
            s.boxes.push_back(Sjis(u8"１行が長すぎます 2362"));
            break;
        }
        const fuzz::Record &asked = o.direction ? b : a;
        const fuzz::Record &answered = o.direction ? a : b;
        s.items.push_back("1 " + asked.text);
        s.items.push_back("2 " + answered.text);
        s.lines.push_back(a.line);
        s.lines.push_back(b.line);
        i += 2;
    }
    return s;
}

// The generator of the program: state * 214013 + 2531011, yielding (state >> 16) & 0x7FFF.
int Draw(std::uint32_t &state) {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

// The generator drawn over the pairs: k = r mod q picks the k-th pair left.
Sequence ReferenceShuffle(const Sequence &fileOrder, std::uint32_t &state) {
    Sequence s;
    std::vector<std::size_t> left;
    for (std::size_t p = 0; p + 1 < fileOrder.items.size(); p += 2)
        left.push_back(p);
    while (!left.empty()) {
        const auto r = static_cast<std::size_t>(Draw(state));
        const std::size_t k = r % left.size();
        const std::size_t j = left[k];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
        for (std::size_t m = j; m < j + 2; ++m) {
            s.items.push_back(fileOrder.items[m]);
            s.lines.push_back(fileOrder.lines[m]);
        }
    }
    return s;
}

int ReferenceStart(const Sequence &s, int direction) {
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        const std::string &item = s.items[i];
        if (item.substr(2, 3).find('+') == std::string::npos)
            continue;
        if (direction == 0)
            return static_cast<int>(i);
        if (i > 0)
            return static_cast<int>(i) - 1;
    }
    return 0;
}

Sequence Built(const PracticeSequence &practice) {
    Sequence s;
    for (int i = 0; i < practice.Count(); ++i) {
        s.items.emplace_back(practice.Item(i));
        s.lines.push_back(practice.LineOf(i));
    }
    return s;
}

void CheckShape(const PracticeSequence &practice, int listLines) {
    using fuzz::Require;
    const int count = practice.Count();
    Require(count >= 0 && count <= kMaxPracticeItems, "the practice count stays within 0 to 30,002");
    Require(count % 2 == 0, "the practice count is even");
    for (int i = 0; i < count; ++i) {
        const std::string_view item = practice.Item(i);
        Require(item.rfind(i % 2 == 0 ? "1 " : "2 ", 0) == 0,
                "item 2k begins \"1 \" and item 2k+1 begins \"2 \"");
        Require(item.size() <= static_cast<std::size_t>(kMaxLineBytes), "an item holds at most 199 bytes");
        const int line = practice.LineOf(i);
        Require(line >= 0 && line < listLines, "an item's line number points into the list");
    }
    Require(!practice.IsStale(), "a build leaves the sequence fresh");
}

// A sequence as the program starts with it (the generator's state at 1), its working files in
// the scene's folder.
std::unique_ptr<PracticeSequence> NewSequence(const fuzz::Scene &scene) {
    auto practice = std::make_unique<PracticeSequence>();
    practice->SetWorkingFolder(scene.dir.Path().string());
    return practice;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using fuzz::Require;
    if (size == 0)
        return 0;
    const Options options = Decode(data[0]);
    const std::vector<std::string> lines =
        fuzz::Repeat(fuzz::SplitLines(fuzz::Bytes(data + 1, size - 1)), options.repeat);
    const int n = static_cast<int>(lines.size());

    fuzz::Scene &scene = fuzz::SharedScene();
    Options fileOrder = options;
    fileOrder.random = 0;

    const std::vector<fuzz::Record> records = ReferenceRecords(lines);
    const Sequence expected = ReferencePairs(records, options);
    const auto practice = NewSequence(scene);
    scene.Run([&] {
        practice->BuildPracticeSet(lines, ForBuild(fileOrder), scene.desktop);
        practice->FindStartPosition(options.direction == 1);
    });
    CheckShape(*practice, n);
    const Sequence built = Built(*practice);
    Require(built.items == expected.items, "the items are the pairs the lines give, in file order");
    Require(built.lines == expected.lines, "each item carries the line of its record");
    Require(scene.TakeBoxes() == expected.boxes, "the builder's messages");
    Require(practice->Position() == ReferenceStart(expected, options.direction),
            "practice starts at the first start-marked pair");
    std::string firstKat;
    for (const fuzz::Record &r : records)
        firstKat += std::string(1, r.letter) + " " + r.text + '\0';
    Require(ReadBytes(scene.dir.File("First.kat")) == firstKat,
            "First.kat holds every record with its zero byte");

    if (options.random) {
        // A sequence of its own, so that the generator starts from its first state.
        const auto randomPractice = NewSequence(scene);
        std::uint32_t state = 1;
        const Sequence shuffled = ReferenceShuffle(expected, state);
        scene.Run([&] {
            randomPractice->BuildPracticeSet(lines, ForBuild(options), scene.desktop);
            randomPractice->FindStartPosition(options.direction == 1);
        });
        CheckShape(*randomPractice, n);
        const Sequence random = Built(*randomPractice);
        Require(random.items == shuffled.items, "a random build reorders whole pairs as the generator draws");
        Require(random.lines == shuffled.lines, "line numbers travel with their items");
        // The generator goes on from where the build left it: one draw per pair.
        const int next = Draw(state);
        const int after = Draw(state);
        Require(randomPractice->DrawRandom() == next && randomPractice->DrawRandom() == after,
                "one draw per pair");
        Require(scene.TakeBoxes() == expected.boxes, "the random build's messages");
        Require(randomPractice->Position() == ReferenceStart(shuffled, options.direction),
                "a random build starts at its first start-marked pair");
        std::string tmpKat;
        for (const std::string &item : shuffled.items)
            tmpKat += item + '\0';
        Require(ReadBytes(scene.dir.File("tmp.kat")) == tmpKat,
                "tmp.kat holds the shuffled items with zero bytes");
    }
    return 0;
}
