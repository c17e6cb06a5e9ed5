// The review file reader (review::Reader) and its settling at start (ReviewLog::Open) on arbitrary
// bytes. Input: byte 0 the block size the reader is fed with (1 to 256), then the file. The reader
// must give the same result whatever the blocks; a file it reads writes back to bytes that read
// the same again; and on disk a file it did not understand is never rewritten: it stays as it was
// (a later version) or is set aside whole under ".bad-1", while a file it read takes a grade.
#include "FuzzSupport.h"

#include <filesystem>

#include "review/ReviewFile.h"
#include "review/ReviewLog.h"

namespace {
review::Fault Read(std::string_view bytes, std::size_t block, review::ReviewData &data) {
    review::Reader reader(data);
    for (std::size_t i = 0; i < bytes.size(); i += block)
        reader.Feed(bytes.substr(i, block));
    return reader.Finish();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string input = fuzz::Bytes(data, size);
    const std::size_t block = input.empty() ? 1 : static_cast<unsigned char>(input[0]) + 1;
    const std::string_view file = input.empty() ? std::string_view() : std::string_view(input).substr(1);

    review::ReviewData whole;
    review::ReviewData pieces;
    const review::Fault fault = Read(file, file.size() + 1, whole);
    fuzz::Require(Read(file, block, pieces) == fault, "the blocks fed do not change the result");
    if (fault == review::Fault::none) {
        const std::string written = review::Write(whole);
        fuzz::Require(review::Write(pieces) == written, "the blocks fed do not change what is read");
        review::ReviewData again;
        fuzz::Require(Read(written, 4096, again) == review::Fault::none, "what is written reads back");
        fuzz::Require(review::Write(again) == written, "what is written reads back the same");
    }

    TempDir dir;
    ClockScope clock({2024, 3, 1, 12, 0, 0});
    ScriptedDesktop desktop;
    const std::string path = dir.File("Pocopoco.rev");
    WriteBytes(path, file);
    ReviewLog log;
    log.Open(path, desktop);
    log.Record("/d.txt", "key", true, desktop);
    log.Flush(desktop, true);
    const std::string after = ReadBytes(path);
    if (fault == review::Fault::newer) {
        fuzz::Require(after == file, "a later version is left as it is");
        fuzz::Require(!log.CanRecord(), "nothing is recorded over a later version");
    } else {
        if (fault != review::Fault::none)
            fuzz::Require(ReadBytes(path + ".bad-1") == file, "a file not understood is set aside whole");
        review::ReviewData back;
        fuzz::Require(Read(after, 4096, back) == review::Fault::none, "the file written reads back");
        fuzz::Require(back.FindDictionary("/d.txt") >= 0 &&
                          back.FindPair(back.FindDictionary("/d.txt"), "key") >= 0,
                      "the grade is in the file");
    }
    return 0;
}
