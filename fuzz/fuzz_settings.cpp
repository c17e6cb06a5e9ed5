// Start-up on an arbitrary settings file "Pocopoco.dat", then the view's shutdown. The start
// directory also holds a dictionary, a count file, a count file too short for its header, a
// folder with a count file in it, a FIFO, and links to a device, to the FIFO, to the count file
// and to nothing, so that the stored paths can name each of them. A stored path may hold '/'
// anywhere but at its start, and no "..": every path stays inside the start directory (the
// fuzzer runs as whoever starts it, and must not name the machine's own files). Whatever the
// file holds, start-up must give a usable view and must not hang, the dictionary must not be
// touched, nothing but a regular file is renamed or written, and the settings file may only
// change in the fields start-up and shutdown write.
#include "FuzzSupport.h"

#include <filesystem>

#include <sys/stat.h>

#include "platform/Text.h"
#include "settings/Settings.h"

namespace {
bool InField(std::size_t i, settings::Field field) {
    return i >= field.offset && i < field.offset + field.width;
}

bool InPathField(std::size_t i) {
    return InField(i, settings::dictionaryPath) || InField(i, settings::countFilePath);
}

std::uint8_t At(const std::string &bytes, std::size_t i) {
    return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using fuzz::Require;
    std::string stored = fuzz::Bytes(data, std::min<std::size_t>(size, 1100));
    for (const settings::Field field : {settings::dictionaryPath, settings::countFilePath}) {
        if (field.offset < stored.size() && stored[field.offset] == '/')
            stored[field.offset] = '_';
    }
    for (std::size_t i = 0; i + 1 < stored.size(); ++i) {
        if (InPathField(i) && InPathField(i + 1) && stored[i] == '.' && stored[i + 1] == '.')
            stored[i + 1] = '_';
    }

    fuzz::Scene scene;
    const std::string dictionary = CrLfLines({"~~~ head", "apple " + Sjis(u8"りんご"),
                                              "  I run. " + Sjis(u8"私は走る。"), "+ go " + Sjis(u8"行く")});
    const std::string counts =
        std::string("\x45\xd6\x34\x01", 4) + std::string("\x05\x00\x00\x00\x07\x00", 6);
    const std::string tiny = "\x01\x02";
    WriteBytes(scene.dir.File("Pocopoco.dat"), stored);
    WriteBytes(scene.dir.File("d.txt"), dictionary);
    WriteBytes(scene.dir.File("c.cnt"), counts);
    WriteBytes(scene.dir.File("tiny.cnt"), tiny);
    std::filesystem::create_directory(scene.dir.File("sub"));
    WriteBytes(scene.dir.File("sub/c.cnt"), counts);
    const std::string fifo = scene.dir.File("p");
    Require(::mkfifo(fifo.c_str(), 0644) == 0, "a FIFO in the start directory");
    std::filesystem::create_symlink("/dev/zero", scene.dir.File("zero"));
    std::filesystem::create_symlink("p", scene.dir.File("lp"));
    std::filesystem::create_symlink("c.cnt", scene.dir.File("lc"));
    std::filesystem::create_symlink("none", scene.dir.File("ln"));

    // What the stored count path names before the start: a file (or any entry but a folder) that
    // is no count file is left alone, and so is its path in the settings file.
    settings::Buffer storedBuffer{};
    for (std::size_t i = 0; i < storedBuffer.size() && i < stored.size(); ++i)
        storedBuffer[i] = static_cast<std::uint8_t>(stored[i]);
    const std::string storedCountBefore = settings::ReadPathField(storedBuffer, settings::countFilePath);
    std::error_code ec;
    const auto storedCountStatus = std::filesystem::status(storedCountBefore, ec);
    const bool storedCountNamesEntry = !storedCountBefore.empty() &&
                                       std::filesystem::exists(storedCountStatus) &&
                                       !std::filesystem::is_directory(storedCountStatus);

    scene.Run([&] { scene.Start(); });
    Require(scene.view != nullptr, "start-up gives a view");
    DrillView &view = *scene.view;
    const std::string defaultCount = scene.dir.File("Pocopoco.cnt");
    for (const std::string &line : view.List().Items())
        Require(line.size() <= static_cast<std::size_t>(kMaxLineBytes),
                "no list line over 199 bytes after a load");
    Require(view.Practice().Count() % 2 == 0 && view.Practice().Count() <= kMaxPracticeItems,
            "the practice count after start");
    settings::Buffer buffer{};
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = At(stored, i);
    const std::string storedDict = settings::ReadPathField(buffer, settings::dictionaryPath);
    const std::string storedCount = settings::ReadPathField(buffer, settings::countFilePath);
    const std::string &dictPath = view.GetDictionary().Path();
    const std::string &countPath = view.Counter().Path();
    Require(dictPath.empty() || dictPath == storedDict, "the dictionary path is the stored one or none");
    if (dictPath == "d.txt")
        Require(view.GetDictionary().Content() == ListContent::dictionary && view.List().GetCount() == 4,
                "the stored dictionary is loaded");
    Require(countPath == storedCount || countPath == defaultCount,
            "the count file is the stored one or the default one");
    const std::uint8_t kind = At(stored, settings::itemKind.offset);
    Require(view.Controls().IsChecked(kind == 1   ? Control::kindWords
                                      : kind == 2 ? Control::kindExamples
                                                  : Control::kindBoth) == true,
            "the stored kind option");
    const bool countDefault = countPath == defaultCount;

    scene.Run([&] { view.OnClosed(); });

    Require(ReadBytes(scene.dir.File("d.txt")) == dictionary,
            "start-up and shutdown never write the dictionary");
    // What is not a regular file keeps its place and its kind.
    Require(std::filesystem::is_fifo(std::filesystem::symlink_status(fifo)) &&
                std::filesystem::is_symlink(std::filesystem::symlink_status(scene.dir.File("zero"))) &&
                std::filesystem::is_symlink(std::filesystem::symlink_status(scene.dir.File("lp"))) &&
                std::filesystem::is_symlink(std::filesystem::symlink_status(scene.dir.File("ln"))),
            "nothing but a regular file is renamed or replaced");
    for (const char *name : {"p.bad-1", "zero.bad-1", "lp.bad-1", "ln.bad-1", "sub.bad-1", "none"})
        Require(!std::filesystem::exists(std::filesystem::symlink_status(scene.dir.File(name))),
                "nothing is set aside or made in place of what is not a regular file");
    Require(ReadBytes(scene.dir.File("sub/c.cnt")).compare(0, counts.size(), counts) == 0,
            "a count file in a folder keeps its records");
    Require(!std::filesystem::exists(scene.dir.File("First.kat")) &&
                !std::filesystem::exists(scene.dir.File("tmp.kat")),
            "shutdown deletes the working files");
    // The count files keep every record they had; only the one in use may grow, by whole records.
    for (const auto &[name, before] :
         {std::pair<std::string, std::string>{"c.cnt", counts}, {"tiny.cnt", tiny}}) {
        const std::string path = scene.dir.File(name);
        if (std::filesystem::equivalent(countPath, path, ec) && !ec) {
            const std::string after = ReadBytes(path);
            if (before.size() < 4) {
                Require(ReadBytes(path + ".bad-1") == before,
                        "a count file too short for its header is set aside whole");
                continue;
            }
            Require(after.compare(0, before.size(), before) == 0 && (after.size() - 4) % 2 == 0,
                    "the count file in use only grows by whole records");
        } else {
            Require(ReadBytes(path) == before, "a count file not in use is left alone");
        }
    }

    std::string expected = stored;
    const std::size_t optionsEnd = settings::practiceOptions.offset + settings::practiceOptions.width;
    if (expected.size() < optionsEnd)
        expected.resize(optionsEnd, '\0');
    const bool storedNamesDefault = std::filesystem::equivalent(storedCountBefore, defaultCount, ec) && !ec;
    if (countDefault && (!storedCountNamesEntry || storedNamesDefault))
        expected.replace(settings::countFilePath.offset, settings::countFilePath.width,
                         settings::PathFieldBytes(defaultCount));
    expected[settings::itemKind.offset] = static_cast<char>(kind == 1 || kind == 2 ? kind : 0);
    for (const settings::Field field : {settings::markedOnly, settings::japaneseFirst, settings::randomOrder})
        expected[field.offset] = static_cast<char>(At(stored, field.offset) == 1 ? 1 : 0);
    Require(ReadBytes(scene.dir.File("Pocopoco.dat")) == expected,
            "the settings file changes only in the count path and the options");
    return 0;
}
