// Archives: the directory and the byte-pair decoder behind it.
#include <cstdint>
#include <string_view>

#include "view3d/pure/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        velmora::view3d::ReadArchiveEntry(bytes, "hull.bmp");
    } catch (const velmora::view3d::EZVAError&) {
    }
    // The decoder alone, past the 256-byte header.
    try {
        velmora::view3d::DecodeBytePairs(bytes.size() > 256 ? bytes.substr(256) : bytes, 1u << 20);
    } catch (const velmora::view3d::EZVAError&) {
    }
    return 0;
}
