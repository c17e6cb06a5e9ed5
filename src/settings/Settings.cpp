/*
 * Converts settings to and from the fixed-width bytes of a 1000-byte file. SettingsFile::Open
 * comes first: it remembers the path and fills m_buffer through ReadAll, creating the file when
 * needed. The Stored functions then decode from that buffer alone, while the Write functions
 * encode a value and patch the file through WriteField without touching the buffer. A value
 * written during the run is therefore not seen by a later Stored call until Open runs again.
 */
#include "settings/Settings.h"

#include <cassert>
#include <cstring>

#include "Version.h"
#include "platform/File.h"
#include "platform/LittleEndian.h"
#include "platform/PathKind.h"
#include "platform/Text.h"

namespace settings {

std::string FontRecord::Encode() const {
    // Two numbers of 2 bytes, italic, the copied first byte and 30 bytes of name make 36, the
    // exact width of boxFont and listFont.
    std::string out = LittleEndianBytes(height, 2) + LittleEndianBytes(weight, 2);
    out += static_cast<char>(italic);
    out += faceName.empty() ? '\0' : faceName[0];
    std::string face = faceName.substr(0, kFaceNameSize);
    face.resize(kFaceNameSize, '\0');
    out += face;
    return out;
}

FontRecord FontRecord::Decode(const Buffer &buffer, Field field) {
    const std::uint8_t *p = buffer.data() + field.offset;
    FontRecord r;
    r.height = static_cast<std::uint16_t>(ReadLittleEndian(p, 2));
    r.weight = static_cast<std::uint16_t>(ReadLittleEndian(p + 2, 2));
    r.italic = p[4];
    // The name starts at byte 6; byte 5 only repeats its first byte and is not read back. A
    // 30-byte name has no ending zero, hence strnlen.
    const auto *face = reinterpret_cast<const char *>(p + 6);
    r.faceName.assign(face, strnlen(face, kFaceNameSize));
    return r;
}

// The settings file is never opened through a link: one put in its place would turn the field
// writes onto whatever file it names, or make a file outside the start folder.
void Create(const std::string &path) {
    File file(path, File::Mode::createWrite, File::Links::refuse);
    const std::string zeros(100, '\0');
    // Ten blocks of 100 zeros fill kFileSize; the version is then laid over bytes 100 to 103.
    for (int i = 0; i < 10; ++i)
        file.Write(zeros);
    file.Seek(programVersion.offset);
    file.Write(Int32Bytes(kProgramVersion));
    file.Close();
}

Buffer ReadAll(const std::string &path) {
    Buffer buffer{};
    File file(path, File::Mode::read, File::Links::refuse);
    file.Seek(0);
    file.Read(buffer.data(), buffer.size());
    file.Close();
    return buffer;
}

void WriteField(const std::string &path, Field field, std::string_view bytes) {
    // More bytes would run into the next field; fewer leave the old tail of this one in place,
    // which is why text is padded before it gets here.
    assert(bytes.size() <= field.width);
    File file(path, File::Mode::write, File::Links::refuse);
    file.Seek(field.offset);
    file.Write(bytes);
    file.Close();
}

namespace {
constexpr std::string_view kFileSystemPathMarker = "\xEF\xBB\xBF";
}

std::string TextFieldBytes(Field field, std::string_view text) {
    std::string out(text.substr(0, field.width));
    // Without the zeros, "/a" written over "/abc" would read back as "/abc".
    out.resize(field.width, '\0');
    return out;
}

std::string StoredPathForm(std::string_view path) {
    // A successful conversion is not enough: the bytes must also come back unchanged, or the
    // stored path could name another file.
    if (auto sjis = Utf8ToCp932(path); sjis && Cp932ToUtf8(*sjis) == path)
        return *sjis;
    return std::string(kFileSystemPathMarker) + std::string(path);
}

// The marker counts too, so a path that needs it may have at most 252 bytes of its own.
bool CanStorePath(std::string_view path) { return StoredPathForm(path).size() <= kMaxPathBytes; }

std::string PathFieldBytes(std::string_view path) {
    return TextFieldBytes(dictionaryPath, StoredPathForm(path));
}

std::string ReadTextField(const Buffer &buffer, Field field) {
    const auto *p = reinterpret_cast<const char *>(buffer.data() + field.offset);
    return std::string(p, strnlen(p, field.width));
}

std::string ReadPathField(const Buffer &buffer, Field field) {
    const std::string stored = ReadTextField(buffer, field);
    // Marked bytes are returned as they are, since converting them from Shift-JIS would garble
    // them.
    if (stored.starts_with(kFileSystemPathMarker))
        return stored.substr(kFileSystemPathMarker.size());
    return Cp932ToUtf8(stored);
}

std::int32_t ReadInt32(const Buffer &buffer, Field field) {
    return static_cast<std::int32_t>(ReadLittleEndian(buffer.data() + field.offset, 4));
}

std::string Int32Bytes(std::int32_t value) { return LittleEndianBytes(static_cast<std::uint32_t>(value), 4); }

Rgb ReadColor(const Buffer &buffer, Field field) {
    const std::uint8_t *p = buffer.data() + field.offset;
    return MakeRgb(p[0], p[1], p[2]);
}

std::string ColorBytes(Rgb color) {
    return {static_cast<char>(RedOf(color)), static_cast<char>(GreenOf(color)),
            static_cast<char>(BlueOf(color)), '\0'};
}

bool Placement::IsValid() const {
    // All zeros, as in a newly created file, fail here on the width. Negative left and top values
    // pass.
    if (left > 9000 || top > 9000 || width < 2000 || height < 2000)
        return false;
    // One dimension may reach the maximized size, such as 10000 by 6000, but not both.
    return !(width >= 10000 && height >= 10000);
}

Placement Placement::FromWindow(const Rect &w, Size m) {
    // Guards the divisions below; the all-zero result is one that IsValid rejects.
    if (m.cx <= 0 || m.cy <= 0)
        return {};
    // Left 480 on a maximized width of 1920 gives 2500. The product is taken in 64 bits because a
    // large coordinate times 10000 can overflow int.
    return {static_cast<std::int32_t>(static_cast<long long>(w.left) * 10000 / m.cx),
            static_cast<std::int32_t>(static_cast<long long>(w.top) * 10000 / m.cy),
            static_cast<std::int32_t>(static_cast<long long>(w.Width()) * 10000 / m.cx),
            static_cast<std::int32_t>(static_cast<long long>(w.Height()) * 10000 / m.cy)};
}

Rect Placement::ToWindow(Size m) const {
    // Both directions truncate, so a round trip may lose a pixel: 100 of 1920 is stored as 520 and
    // comes back as 99.
    const int x = static_cast<int>(static_cast<long long>(m.cx) * left / 10000);
    const int y = static_cast<int>(static_cast<long long>(m.cy) * top / 10000);
    const int w = static_cast<int>(static_cast<long long>(m.cx) * width / 10000);
    const int h = static_cast<int>(static_cast<long long>(m.cy) * height / 10000);
    return {x, y, x + w, y + h};
}

std::string Placement::Encode() const {
    return Int32Bytes(left) + Int32Bytes(top) + Int32Bytes(width) + Int32Bytes(height);
}

std::optional<Placement> ProbePlacement(const std::string &path) {
    if (!IsFile(path))
        return std::nullopt;
    // A whole buffer is used though only 16 bytes are read, so that ReadInt32 can apply the file's
    // own offsets.
    Buffer buffer{};
    try {
        File file(path, File::Mode::read, File::Links::refuse);
        file.Seek(placement.offset);
        file.Read(buffer.data() + placement.offset, placement.width);
    } catch (const FileError &) {
        return std::nullopt; // the window then opens maximized, as for a missing file
    }
    const Placement p{ReadInt32(buffer, {placement.offset, 4}), ReadInt32(buffer, {placement.offset + 4, 4}),
                      ReadInt32(buffer, {placement.offset + 8, 4}),
                      ReadInt32(buffer, {placement.offset + 12, 4})};
    if (!p.IsValid())
        return std::nullopt;
    return p;
}

} // namespace settings

void SettingsFile::Open(const std::string &path) {
    m_settingsPath = path;
    m_settingsUsable = true;
    try {
        if (!IsFile(path))
            settings::Create(path);
        m_buffer = settings::ReadAll(path);
    } catch (const FileError &) {
        m_settingsUsable = false;
        // Zeros replace any values of an earlier Open, so the Stored functions fall back to start
        // values.
        m_buffer = {};
        throw;
    }
}

std::string SettingsFile::StoredPath(settings::Field field) const {
    return settings::ReadPathField(m_buffer, field);
}

std::string SettingsFile::StoredPath(settings::PathSetting setting) const {
    std::string path = StoredPath(setting.field);
    return path.empty() ? StoredPath(setting.longField) : path;
}

std::string SettingsFile::StoredText(settings::Field field) const {
    return settings::ReadTextField(m_buffer, field);
}

Rgb SettingsFile::StoredColor(settings::Field field) const { return settings::ReadColor(m_buffer, field); }

settings::FontRecord SettingsFile::StoredFont(settings::Field field) const {
    return settings::FontRecord::Decode(m_buffer, field);
}

std::uint8_t SettingsFile::StoredByte(settings::Field field) const { return m_buffer[field.offset]; }

std::uint32_t SettingsFile::StoredNumber(settings::Field field) const {
    return ReadLittleEndian(m_buffer.data() + field.offset, field.width);
}

void SettingsFile::Write(settings::Field field, std::string_view bytes) {
    if (m_settingsUsable)
        settings::WriteField(m_settingsPath, field, bytes);
}

void SettingsFile::WritePath(settings::Field field, std::string_view path) {
    Write(field, settings::PathFieldBytes(path));
}

void SettingsFile::WritePath(settings::PathSetting setting, std::string_view path) {
    // The length is judged on the stored form, not on the UTF-8: 40 kana take 120 bytes in UTF-8
    // but 80 in Shift-JIS, and so fit.
    const std::string stored = settings::StoredPathForm(path);
    // The field of 100 bytes is read first: a path that fits goes there alone (a long field left
    // behind is never read then). A longer one is written before that field is emptied, so that
    // a kill in between leaves the path chosen before.
    if (stored.size() <= setting.field.width) {
        Write(setting.field, settings::TextFieldBytes(setting.field, stored));
        return;
    }
    Write(setting.longField, settings::TextFieldBytes(setting.longField, stored));
    // An empty text becomes 100 zero bytes, which sends StoredPath on to the long field.
    Write(setting.field, settings::TextFieldBytes(setting.field, std::string()));
}

void SettingsFile::WriteColor(settings::Field field, Rgb color) { Write(field, settings::ColorBytes(color)); }

void SettingsFile::WriteFont(settings::Field field, const settings::FontRecord &font) {
    Write(field, font.Encode());
}
