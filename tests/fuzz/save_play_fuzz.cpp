// A loaded save played on: each input is sealed with its own size and
// checksum, loaded onto the demo as the game sets it up, and, when the
// loader takes it, played for three turn ends. Reaches the rules with every
// value a save can carry.
#include <zlib.h>

#include <memory>
#include <vector>

#include "frontend/recording_frontend.h"
#include "scenario/bundled_scenarios.h"
#include "scenario/save_game.h"
#include "scenario/setup.h"
#include "turn/turn_sequence.h"

namespace {

constexpr std::size_t kSizeField = 12;
constexpr std::size_t kChecksumBytes = 4;
constexpr int kTurnEnds = 3;

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void Seal(std::vector<std::uint8_t>& bytes) {
    PutU32(bytes, kSizeField, static_cast<std::uint32_t>(bytes.size()));
    std::size_t body = bytes.size() - kChecksumBytes;
    auto crc = static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(body)));
    PutU32(bytes, body, crc);
}

const velmora::GameState& DemoBase() {
    static const auto base = [] {
        auto state = std::make_unique<velmora::GameState>();
        velmora::RecordingFrontend frontend;
        velmora::SetupScenario(*state, frontend, velmora::DemoScenarioFile(), 1);
        return state;
    }();
    return *base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() < kSizeField + 4 + kChecksumBytes) return 0;
    Seal(bytes);
    std::unique_ptr<velmora::GameState> loaded = velmora::DecodeSave(bytes, DemoBase());
    if (!loaded) return 0;
    velmora::RecordingFrontend frontend;
    for (int i = 0; i < kTurnEnds; ++i) velmora::EndTurn(*loaded, frontend);
    return 0;
}
