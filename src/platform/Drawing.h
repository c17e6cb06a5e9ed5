/*
 * Holds the plain value types for colours, fonts and rectangles that the desktop interface passes
 * around. They do little beyond packing, subtracting and comparing their fields.
 */
#pragma once

#include <cstdint>
#include <string>

// A colour as 0x00BBGGRR; stored in files as the bytes red, green, blue, 0.
using Rgb = std::uint32_t;

// Each component is cut to its low 8 bits, so 256 becomes 0 instead of spilling into the next one.
// MakeRgb(255, 128, 0) gives 0x000080FF.
constexpr Rgb MakeRgb(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr unsigned RedOf(Rgb c) { return c & 0xFF; }
constexpr unsigned GreenOf(Rgb c) { return (c >> 8) & 0xFF; }
constexpr unsigned BlueOf(Rgb c) { return (c >> 16) & 0xFF; }

constexpr int kDefaultCharSet = 1;
constexpr int kNormalWeight = 400;

// A font description; the face name is Shift-JIS bytes (at most 31).
struct FontSpec {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;

    // Compares every field, the face name byte for byte, so a difference in letter case counts.
    bool operator==(const FontSpec &) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The right edge is exclusive: left 10 and right 30 give 20.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect &) const = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    bool operator==(const Size &) const = default;
};
