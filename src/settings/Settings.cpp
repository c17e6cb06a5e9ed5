#include "settings/Settings.h"

#include <algorithm>
#include <cstring>

#include "dictionary/PathKind.h"
#include "platform/File.h"

namespace settings {

namespace {
std::uint16_t ReadUint16(const Buffer &b, std::size_t offset) {
    return static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8));
}
std::string Uint16Bytes(std::uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
} // namespace

std::string FontRecord::Encode() const {
    std::string out = Uint16Bytes(height) + Uint16Bytes(weight);
    out += static_cast<char>(italic);
    out += faceName.empty() ? '\0' : faceName[0];
    std::string face = faceName.substr(0, kFaceNameSize);
    face.resize(kFaceNameSize, '\0');
    out += face;
    return out;
}

FontRecord FontRecord::Decode(const Buffer &buffer, std::size_t offset) {
    FontRecord r;
    r.height = ReadUint16(buffer, offset);
    r.weight = ReadUint16(buffer, offset + 2);
    r.italic = buffer[offset + 4];
    const auto *face = reinterpret_cast<const char *>(buffer.data() + offset + 6);
    r.faceName.assign(face, strnlen(face, kFaceNameSize));
    return r;
}

void Create(const std::string &path) {
    CFile file(path, CFile::Mode::createWrite);
    const std::string zeros(100, '\0');
    for (int i = 0; i < 10; ++i)
        file.Write(zeros);
    file.Seek(programVersion);
    file.Write(Int32Bytes(125));
    file.Close();
}

Buffer ReadAll(const std::string &path) {
    Buffer buffer{};
    CFile file(path, CFile::Mode::read);
    file.Seek(0);
    file.Read(buffer.data(), buffer.size());
    file.Close();
    return buffer;
}

void WriteField(const std::string &path, std::size_t offset, std::string_view bytes) {
    CFile file(path, CFile::Mode::write);
    file.Seek(offset);
    file.Write(bytes);
    file.Close();
}

std::string PathFieldBytes(std::string_view path) {
    std::string out(path.substr(0, kPathFieldSize));
    out.resize(kPathFieldSize, '\0');
    return out;
}

std::string ReadPathField(const Buffer &buffer, std::size_t offset) {
    const auto *p = reinterpret_cast<const char *>(buffer.data() + offset);
    return std::string(p, strnlen(p, kPathFieldSize));
}

std::int32_t ReadInt32(const Buffer &b, std::size_t offset) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[offset]) | (static_cast<std::uint32_t>(b[offset + 1]) << 8) |
                                     (static_cast<std::uint32_t>(b[offset + 2]) << 16) |
                                     (static_cast<std::uint32_t>(b[offset + 3]) << 24));
}

std::string Int32Bytes(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
            static_cast<char>(v >> 24)};
}

COLORREF ReadColor(const Buffer &buffer, std::size_t offset) {
    return RGB(buffer[offset], buffer[offset + 1], buffer[offset + 2]);
}

std::string ColorBytes(COLORREF color) {
    return {static_cast<char>(GetRValue(color)), static_cast<char>(GetGValue(color)),
            static_cast<char>(GetBValue(color)), '\0'};
}

bool Placement::IsValid() const {
    if (left > 9000 || top > 9000 || width < 2000 || height < 2000)
        return false;
    return !(width >= 10000 && height >= 10000);
}

Placement Placement::FromWindow(const CRect &w, CSize m) {
    if (m.cx <= 0 || m.cy <= 0)
        return {};
    return {static_cast<std::int32_t>(static_cast<long long>(w.left) * 10000 / m.cx),
            static_cast<std::int32_t>(static_cast<long long>(w.top) * 10000 / m.cy),
            static_cast<std::int32_t>(static_cast<long long>(w.Width()) * 10000 / m.cx),
            static_cast<std::int32_t>(static_cast<long long>(w.Height()) * 10000 / m.cy)};
}

CRect Placement::ToWindow(CSize m) const {
    const int x = static_cast<int>(static_cast<long long>(m.cx) * left / 10000);
    const int y = static_cast<int>(static_cast<long long>(m.cy) * top / 10000);
    const int w = static_cast<int>(static_cast<long long>(m.cx) * width / 10000);
    const int h = static_cast<int>(static_cast<long long>(m.cy) * height / 10000);
    return {x, y, x + w, y + h};
}

std::string Placement::Encode() const { return Int32Bytes(left) + Int32Bytes(top) + Int32Bytes(width) + Int32Bytes(height); }

std::optional<Placement> ProbePlacement(const std::string &path) {
    if (GetPathKind(path.c_str()) != 1)
        return std::nullopt;
    Buffer buffer{};
    try {
        CFile file(path, CFile::Mode::read);
        file.Seek(frameLeft);
        file.Read(buffer.data() + frameLeft, 16);
    } catch (const CFileException &) {
        return std::nullopt; // the window then opens maximized, as for a missing file
    }
    Placement p{ReadInt32(buffer, frameLeft), ReadInt32(buffer, frameTop), ReadInt32(buffer, frameWidth),
                ReadInt32(buffer, frameHeight)};
    if (!p.IsValid())
        return std::nullopt;
    return p;
}

} // namespace settings
