/*
 * Plain value types and constants under the Win32 GDI names: a packed colour with its channel
 * accessors, a font description, a rectangle and a size. They own no system resource, so they can
 * be copied and compared freely.
 */
#pragma once

#include <cstdint>
#include <string>

// A colour as 0x00BBGGRR; stored in files as the bytes red, green, blue, 0.
using COLORREF = std::uint32_t;

// Each channel is cut to its low 8 bits so it cannot spill into its neighbour: RGB(255, 128, 0)
// gives 0x000080FF, and 256 becomes 0.
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr unsigned GetRValue(COLORREF c) { return c & 0xFF; }
constexpr unsigned GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr unsigned GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

constexpr int DEFAULT_CHARSET = 1;
constexpr int FW_NORMAL = 400;

// A font description; the face name is Shift-JIS bytes (at most 31).
struct LOGFONT {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName;

    bool operator==(const LOGFONT &) const = default;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // Right and bottom are exclusive: left 10 and right 30 give 20. Swapped edges give a negative
    // result.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CRect &) const = default;
};

struct CSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const CSize &) const = default;
};
