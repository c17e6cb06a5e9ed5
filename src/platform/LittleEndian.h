#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Numbers as the program's files hold them: little-endian, in 1 to 4 bytes.

// The number in the first `width` bytes at `bytes`.
std::uint32_t ReadLittleEndian(const void *bytes, std::size_t width);
// The lowest `width` bytes of value, lowest first.
std::string LittleEndianBytes(std::uint32_t value, std::size_t width);
