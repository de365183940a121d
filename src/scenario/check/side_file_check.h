// The side files j0.dat..j11.dat and a0.dat..a11.dat of one scenario
// folder, and what the script check needs to know of the fleets they fill.
#pragma once

#include <array>
#include <cstddef>

#include "model/game_state.h"
#include "scenario/check/check_run.h"

namespace velmora::check {

// The aircraft type word that means "none".
constexpr int kNoAircraftType = 255;

enum class Side { kPlayer, kComputer };

inline char SideLetter(Side side) {
    return side == Side::kPlayer ? 'j' : 'a';
}

inline int FirstFleetOf(Side side) {
    return side == Side::kPlayer ? 0 : kPlayerFleetLast + 1;
}

inline int LastFleetOf(Side side) {
    return side == Side::kPlayer ? kPlayerFleetLast : kFleetCount - 1;
}

inline Side SideOfFleet(int fleet) {
    return fleet <= kPlayerFleetLast ? Side::kPlayer : Side::kComputer;
}

// What the script check needs to know of a fleet that a side file fills.
struct FleetFacts {
    bool Filled = false;
    bool IsBase = false;
    int FirstLine = 0;
};

struct SideFileFacts {
    bool Read = false;
    fs::path File;
    std::array<FleetFacts, kFleetCount> Fleets{};
};


// [side][variant]
using SideFileSet = std::array<std::array<SideFileFacts, kOrderOfBattleVariants>, 2>;

inline std::size_t SideSlot(Side side) {
    return side == Side::kPlayer ? 0 : 1;
}


SideFileSet CheckSideFiles(CheckRun& run, GameState& state, const fs::path& snr_folder);

}  // namespace velmora::check
