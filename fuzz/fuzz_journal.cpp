// The journal of an in-place rewrite (platform/Journal.h). Input: the bytes of a journal as found
// on the disk, read once as they are; then, from the same bytes, a journal for a dictionary made
// by the program (byte 0: the dictionary's state when the rewrite stopped, and whether a byte of
// the journal is damaged; bytes 1-2: which byte; the rest split into old and new content).
// Checks: a journal that parses writes back to the same bytes; a damaged journal is never
// applied (set aside, the dictionary untouched); a whole one leaves the dictionary holding its
// old or its complete new content, and is gone.
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>

#include "platform/Journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using fuzz::Require;
    const std::string input = fuzz::Bytes(data, size);

    // As found on the disk.
    if (const std::optional<JournalRecord> record = ParseJournal(input))
        Require(JournalBytes(*record) == input, "a journal that parses is written back byte for byte");

    // Made by the program for a dictionary, then possibly damaged.
    const auto at = [&](std::size_t i) { return i < size ? data[i] : std::uint8_t{0}; };
    TempDir dir;
    ::setenv("XDG_STATE_HOME", dir.File("state").c_str(), 1);
    const std::string body = size > 3 ? input.substr(3) : std::string();
    const std::string oldContent = body.substr(0, body.size() / 2);
    const std::string newContent = body.substr(body.size() / 2);
    const std::string path = dir.File("dict.txt");
    JournalRecord record;
    record.path = path;
    record.oldContent = oldContent;
    record.newLength = newContent.size();
    record.newChecksum = JournalChecksum(newContent);
    std::string journal = JournalBytes(record);
    const bool damage = (at(0) & 0x80) != 0;
    if (damage)
        journal[(at(1) | at(2) << 8) % journal.size()] ^= static_cast<char>(1 + (at(0) & 0x3F));
    const bool damaged = !ParseJournal(journal).has_value();
    Require(damage || !damaged, "a journal the program made parses");

    // Where the rewrite stopped: before any byte, halfway, written but not cut, complete.
    std::string now;
    switch (at(0) & 3) {
    case 0: now = oldContent; break;
    case 1:
        now = newContent.substr(0, newContent.size() / 2) +
              oldContent.substr(std::min(oldContent.size(), newContent.size() / 2));
        break;
    case 2: now = newContent + oldContent.substr(std::min(oldContent.size(), newContent.size())); break;
    default: now = newContent; break;
    }
    WriteBytes(path, now);
    std::filesystem::create_directories(JournalFolder());
    WriteBytes(JournalPathFor(path), journal);

    JournalRecovery recovery;
    bool failed = false;
    try {
        recovery = RecoverFromJournal(path);
    } catch (const FileError &) {
        failed = true;
    }
    Require(!failed, "a journal of a writable dictionary is always finished");
    Require(!std::filesystem::exists(JournalPathFor(path)), "no journal stays under its name");
    if (damaged) {
        Require(recovery.outcome == JournalOutcome::setAside, "a damaged journal is set aside");
        Require(ReadBytes(path) == now, "a damaged journal leaves the dictionary as it is");
        Require(ReadBytes(recovery.setAsidePath) == journal, "the set-aside journal keeps its bytes");
    } else {
        const std::string after = ReadBytes(path);
        Require(after == oldContent || after == newContent, "the dictionary holds a whole version");
        Require(recovery.outcome == (after == newContent && now == newContent ? JournalOutcome::keptNew
                                                                              : JournalOutcome::restoredOld),
                "the outcome says which version stays");
        Require(recovery.outcome == JournalOutcome::keptNew || after == oldContent,
                "the old content comes back whole");
        Require(now != newContent || after == newContent, "a complete new content is kept");
    }
    ::unsetenv("XDG_STATE_HOME");
    return 0;
}
