/*
 * Converts between integers and little-endian bytes by shifting, so the result does not depend on
 * the host's byte order.
 */
#include "platform/LittleEndian.h"

std::uint32_t ReadLittleEndian(const void *bytes, std::size_t width) {
    const auto *p = static_cast<const unsigned char *>(bytes);
    std::uint32_t value = 0;
    // From the highest byte down: 34 12 gives 0x12, then 0x1234.
    for (std::size_t i = width; i > 0; --i)
        value = (value << 8) | p[i - 1];
    return value;
}

std::string LittleEndianBytes(std::uint32_t value, std::size_t width) {
    std::string out(width, '\0');
    for (std::size_t i = 0; i < width; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}
