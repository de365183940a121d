// The save decoder, over a base state as a running game has one. Each input
// is decoded as given, then sealed with its own size and checksum so that
// mutations reach the records behind the header.
#include <memory>
#include <vector>

#include "save_seal.h"
#include "scenario/save_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto base = std::make_unique<velmora::GameState>();
    std::vector<std::uint8_t> bytes(data, data + size);
    velmora::DecodeSave(bytes, *base);
    if (velmora::fuzz::Seal(bytes)) velmora::DecodeSave(bytes, *base);
    return 0;
}
