// A loaded save played on: each input is sealed with its own size and
// checksum, loaded onto the demo as the game sets it up, and, when the
// loader takes it, played for three turn ends. Reaches the rules with every
// value a save can carry.
#include <cstdlib>
#include <memory>
#include <vector>

#include "frontend/recording_frontend.h"
#include "save_seal.h"
#include "scenario/bundled_scenarios.h"
#include "scenario/save_game.h"
#include "scenario/setup.h"
#include "turn/turn_sequence.h"

namespace {

constexpr int kTurnEnds = 3;

const velmora::GameState& DemoBase() {
    static const auto base = [] {
        auto state = std::make_unique<velmora::GameState>();
        velmora::RecordingFrontend frontend;
        // Without the demo every save would be played on an empty state.
        if (!velmora::SetupScenario(*state, frontend, velmora::DemoScenarioFile(), 1)) std::abort();
        return state;
    }();
    return *base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    if (!velmora::fuzz::Seal(bytes)) return 0;
    std::unique_ptr<velmora::GameState> loaded = velmora::DecodeSave(bytes, DemoBase());
    if (!loaded) return 0;
    velmora::RecordingFrontend frontend;
    for (int i = 0; i < kTurnEnds; ++i) velmora::EndTurn(*loaded, frontend);
    return 0;
}
