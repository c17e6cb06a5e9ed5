#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Gdi.h"

// The 1000-byte settings file "Pocopoco.dat": fields at fixed offsets, patched one at a time.
namespace settings {

constexpr std::size_t kFileSize = 1000;
constexpr std::size_t kPathFieldSize = 100;

enum Offset : std::size_t {
    programVersion = 100,
    dictionaryPath = 104,
    boxBackColor = 204,
    boxTextColor = 208,
    boxFont = 212,
    listBackColor = 248,
    listTextColor = 252,
    listFont = 256,
    frameLeft = 292,
    frameTop = 296,
    frameWidth = 300,
    frameHeight = 304,
    countFilePath = 308,
    itemKind = 408,
    markedOnly = 409,
    japaneseFirst = 410,
    randomOrder = 411,
};

constexpr std::size_t kFontRecordSize = 36;
constexpr std::size_t kFaceNameSize = 30;

using Buffer = std::array<std::uint8_t, kFileSize>;

// The stored description of a font.
struct FontRecord {
    std::uint16_t height = 0;
    std::uint16_t weight = 0;
    std::uint8_t italic = 0;
    std::string faceName; // at most 30 bytes; empty = no font stored

    // The 36 bytes as stored (faceLead is a copy of the first byte of the face name).
    std::string Encode() const;
    static FontRecord Decode(const Buffer &buffer, std::size_t offset);
};

// Creates the file with its start values: 1000 zero bytes, then 125 at offset 100.
void Create(const std::string &path);
// Reads the whole file; bytes a short file lacks read as zero.
Buffer ReadAll(const std::string &path);
// Writes bytes at offset of an existing file (never created or truncated here).
void WriteField(const std::string &path, std::size_t offset, std::string_view bytes);

// A path field's 100 bytes: the path (at most 100 bytes) followed by zero bytes.
std::string PathFieldBytes(std::string_view path);
// The text of a path field: up to its first zero byte, at most 100 bytes.
std::string ReadPathField(const Buffer &buffer, std::size_t offset);

std::int32_t ReadInt32(const Buffer &buffer, std::size_t offset);
std::string Int32Bytes(std::int32_t value);
COLORREF ReadColor(const Buffer &buffer, std::size_t offset);
std::string ColorBytes(COLORREF color);

// Window placement in 1/10000 of the maximized size.
struct Placement {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool IsValid() const;
    static Placement FromWindow(const CRect &window, CSize maximized);
    CRect ToWindow(CSize maximized) const;
    std::string Encode() const;
};

// The placement stored in the settings file `path` (the start-up probe): nullopt when the file
// is missing, is a directory, cannot be read or holds an invalid placement.
std::optional<Placement> ProbePlacement(const std::string &path);

} // namespace settings
