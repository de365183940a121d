// Fuzz inputs that stand for saves: sealed with their own size and checksum
// so that mutations reach the records behind the header.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::fuzz {

inline constexpr std::size_t kSizeField = 12;
inline constexpr std::size_t kChecksumBytes = 4;

inline void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// False when the input is too short to hold a size field and a checksum.
inline bool Seal(std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < kSizeField + 4 + kChecksumBytes) return false;
    PutU32(bytes, kSizeField, static_cast<std::uint32_t>(bytes.size()));
    std::size_t body = bytes.size() - kChecksumBytes;
    auto crc = static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(body)));
    PutU32(bytes, body, crc);
    return true;
}

}  // namespace velmora::fuzz
