#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Drawing.h"

// The 1000-byte settings file "Pocopoco.dat": fields at fixed offsets, patched one at a time.
// Numbers are little-endian; paths and face names are Shift-JIS, ended by a zero byte unless
// they fill their field.
//
// A path that Shift-JIS cannot hold exactly (a name with "ü" or "😀", bytes that are not UTF-8)
// is stored as the three bytes EF BB BF followed by the file system's own bytes of the path.
// No Shift-JIS path starts so (0xEF leads no assigned character, and stored paths begin with
// "/"), so files written before read as they always did. The width of a field limits the bytes
// stored, marker included.
namespace settings {

constexpr std::size_t kFileSize = 1000;

// Where a field stands in the file and how many bytes it holds.
struct Field {
    std::size_t offset;
    std::size_t width;
};

// The layout: every field of the file, in file order. Bytes no field names are left as found.
inline constexpr Field programVersion{100, 4}; // int32: the version times 100, written on creation
inline constexpr Field dictionaryPath{104, 100};
inline constexpr Field boxBackColor{204, 4}; // red, green, blue, 0
inline constexpr Field boxTextColor{208, 4};
inline constexpr Field boxFont{212, 36}; // a FontRecord
inline constexpr Field listBackColor{248, 4};
inline constexpr Field listTextColor{252, 4};
inline constexpr Field listFont{256, 36};
inline constexpr Field placement{292, 16}; // a Placement
inline constexpr Field countFilePath{308, 100};
inline constexpr Field itemKind{408, 1};        // 0 both, 1 words, 2 examples
inline constexpr Field markedOnly{409, 1};      // 1: asterisk lines only
inline constexpr Field japaneseFirst{410, 1};   // 1: the Japanese part is asked
inline constexpr Field randomOrder{411, 1};     // 1: random order
inline constexpr Field practiceOptions{408, 4}; // the four option bytes above, written together
// Testing oneself; 0 = on, so that every file written before these fields reads as on.
inline constexpr Field hideAnswers{412, 1}; // 1: the list shows the answers of the practice pairs
inline constexpr Field selfGrading{413, 1}; // 1: no ○/× is recorded
// Today's review: uint16, the number of new pairs a day plus one; 0 = the default (20).
inline constexpr Field newPerDay{414, 2};
inline constexpr Field calendarView{416, 1}; // 1: the practice calendar opens on the ○× view
// A path whose stored form does not fit its field of 100 bytes goes into a field of its own, and
// the field of 100 bytes is left empty; every path written before reads as it always did.
inline constexpr Field longDictionaryPath{420, 256};
inline constexpr Field longCountFilePath{676, 256};
// Reading aloud; a file written before these fields reads as off, English, normal speed.
inline constexpr Field speakAutomatically{960, 1}; // 1: each foreign part shown by a step is spoken
inline constexpr Field speechRate{962, 2};         // uint16: words per minute; 0 = normal speed
inline constexpr Field speechVoice{964,
                                   32}; // the voice's language ("en", "fr"), zero-padded; empty = English

constexpr std::size_t kPathFieldSize = dictionaryPath.width;
// The longest stored form of a path the file keeps (a long field always ends with a zero byte).
constexpr std::size_t kMaxPathBytes = 255;

// A path setting: its field of 100 bytes, and the field of its own for a longer path.
struct PathSetting {
    Field field;
    Field longField;
};
inline constexpr PathSetting dictionaryPathSetting{dictionaryPath, longDictionaryPath};
inline constexpr PathSetting countFilePathSetting{countFilePath, longCountFilePath};
// True when the file can keep the path (its stored form is at most kMaxPathBytes).
bool CanStorePath(std::string_view path);
constexpr std::size_t kFaceNameSize = 30;

using Buffer = std::array<std::uint8_t, kFileSize>;

// The stored description of a font: height and weight (uint16), italic, a copy of the face
// name's first byte, then the face name in 30 bytes.
struct FontRecord {
    std::uint16_t height = 0;
    std::uint16_t weight = 0;
    std::uint8_t italic = 0;
    std::string faceName; // at most 30 bytes; empty = no font stored

    std::string Encode() const;
    static FontRecord Decode(const Buffer &buffer, Field field);
};

// Window placement in 1/10000 of the maximized size: four int32.
struct Placement {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool IsValid() const;
    static Placement FromWindow(const Rect &window, Size maximized);
    Rect ToWindow(Size maximized) const;
    std::string Encode() const;
};

// Creates the file with its start values: 1000 zero bytes, then the program version. The three
// operations below and the probe refuse a symbolic link at the path (accessDenied), dangling or
// not, and anything but a regular file.
void Create(const std::string &path);
// Reads the whole file; bytes a short file lacks read as zero.
Buffer ReadAll(const std::string &path);
// Writes a field's bytes into an existing file (never created or truncated here).
void WriteField(const std::string &path, Field field, std::string_view bytes);

// A text field's bytes: the text, cut to the field's width, followed by zero bytes.
std::string TextFieldBytes(Field field, std::string_view text);
// The bytes a path field stores for a path: its Shift-JIS form when that names the same file,
// otherwise the marker EF BB BF and the path's own bytes.
std::string StoredPathForm(std::string_view path);
// A path field's 100 bytes: the stored form (at most 100 bytes) followed by zero bytes.
std::string PathFieldBytes(std::string_view path);
// The path a path field names: its bytes up to the first zero byte (at most 100), read back
// from the stored form.
std::string ReadPathField(const Buffer &buffer, Field field);
// The bytes of a text field up to its first zero byte.
std::string ReadTextField(const Buffer &buffer, Field field);

std::int32_t ReadInt32(const Buffer &buffer, Field field);
std::string Int32Bytes(std::int32_t value);
Rgb ReadColor(const Buffer &buffer, Field field);
std::string ColorBytes(Rgb color);

// The placement stored in the settings file `path` (the start-up probe): nullopt when the file
// is missing, is a directory, cannot be read or holds an invalid placement.
std::optional<Placement> ProbePlacement(const std::string &path);

} // namespace settings

// The settings file of a run: read once at start, then patched field by field. When it cannot
// be made or read at start, the run keeps start values in memory and leaves the file alone.
class SettingsFile {
public:
    // Reads the file at path, creating it with its start values when there is none. A file error
    // is thrown after the object has fallen back to start values and stopped writing.
    void Open(const std::string &path);

    const std::string &Path() const { return m_settingsPath; }
    // False when the file could not be made or read at start.
    bool IsUsable() const { return m_settingsUsable; }

    // Fields as read at start.
    std::string StoredPath(settings::Field field) const;
    // The path of a path setting: that of the field of 100 bytes, else that of the long field.
    std::string StoredPath(settings::PathSetting setting) const;
    std::string StoredText(settings::Field field) const;
    Rgb StoredColor(settings::Field field) const;
    settings::FontRecord StoredFont(settings::Field field) const;
    std::uint8_t StoredByte(settings::Field field) const;
    // A little-endian unsigned number of 1 to 4 bytes.
    std::uint32_t StoredNumber(settings::Field field) const;

    // Writes one field, unless the file was not usable at start.
    void Write(settings::Field field, std::string_view bytes);
    void WritePath(settings::Field field, std::string_view path);
    // Writes a path the file can keep (CanStorePath) into its field of 100 bytes when it fits,
    // else into the long field with the field of 100 bytes emptied. At every moment the two
    // name a path the learner chose.
    void WritePath(settings::PathSetting setting, std::string_view path);
    void WriteColor(settings::Field field, Rgb color);
    void WriteFont(settings::Field field, const settings::FontRecord &font);

private:
    std::string m_settingsPath;
    bool m_settingsUsable = true;
    settings::Buffer m_buffer{};
};
