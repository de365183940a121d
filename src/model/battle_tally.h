// What the exchanges of the turn cost each side, for the after-action lines.
// The player's half holds true losses; the computer's half only what the
// reports already told the player. No rule reads it and it is not saved.
#pragma once

#include <array>
#include <cstdint>

#include "model/records.h"

namespace velmora {

struct SideLosses {
    std::int32_t Aircraft = 0;       // shot down or burnt aboard
    std::int32_t Sunk = 0;
    std::int32_t Damaged = 0;        // hit and still afloat
    std::int32_t Installations = 0;  // destroyed
    std::int32_t LandingPoints = 0;  // lost in ground combat
    std::int32_t BasesLost = 0;

    SideLosses& operator+=(const SideLosses& o) {
        Aircraft += o.Aircraft;
        Sunk += o.Sunk;
        Damaged += o.Damaged;
        Installations += o.Installations;
        LandingPoints += o.LandingPoints;
        BasesLost += o.BasesLost;
        return *this;
    }
    friend bool operator==(const SideLosses&, const SideLosses&) = default;
};

inline constexpr std::size_t kPlayersHalf = 0;
inline constexpr std::size_t kComputersHalf = 1;

struct BattleTally {
    std::array<SideLosses, 2> Exchange{};  // the exchange being resolved
    std::array<SideLosses, 2> Turn{};      // the exchanges closed this turn
    std::int64_t PlayerAircraftBefore = 0;  // the player's aircraft as the exchange began
    // Patrol aircraft each fleet lost in this turn end, and in the last one
    // (the status line says why a patrol is gone).
    std::array<std::int32_t, kFleetCount> PatrolLost{};
    std::array<std::int32_t, kFleetCount> PatrolLostLastTurn{};

    // The tally says nothing about the game itself.
    friend bool operator==(const BattleTally&, const BattleTally&) { return true; }
};

}  // namespace velmora
