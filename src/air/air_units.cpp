/*
 * Keeps the per-turn air arithmetic of fleets: a state machine that moves each air unit one step a
 * turn, and totals of aircraft by kind, of deck and hangar capacity and of launches still aloft.
 * Every sum is built in 64 bits and clamped into int32 by Saturated, so counts read from files or
 * saves cannot overflow. Ship loops stop at the fleet's ship count clamped to the slot array.
 * Aloft counts add the launch entries of the current turn and the two before it, skipping any turn
 * for which LaunchIndex gives a negative index.
 */
#include "air/air_units.h"

#include <algorithm>
#include <climits>

#include "model/fleet_ops.h"

namespace velmora {
namespace {

// Counts come from files and saves: sums are kept inside int32.
int Saturated(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Negative counts read as zero and counts above kShipSlots stop at the array's size, so the ship
// loops stay in bounds.
int ShipsIn(const TFleet& fleet) { return std::clamp(fleet.ShipCount, 0, kShipSlots); }

template <class Take>
int SumOverShips(const TFleet& fleet, Take take) {
    std::int64_t sum = 0;
    for (int i = 0; i < ShipsIn(fleet); ++i) sum += take(fleet.Ships[static_cast<std::size_t>(i)]);
    return Saturated(sum);
}

// Counts[k] of air units 0..4: the sixth unit is not part of the totals.
std::int64_t FirstFiveUnits(const TFleet& fleet, int k) {
    std::int64_t sum = 0;
    for (int u = 0; u < kAirUnitSlots - 1; ++u) {
        sum += fleet.AirUnits[static_cast<std::size_t>(u)].Counts[static_cast<std::size_t>(k)];
    }
    return sum;
}

// Rearming takes two turns (Rearming1, then Rearming2, then Ready); a strike is outbound for one
// turn and returning for the next before it goes idle. Any state not listed stays as it is.
void AdvanceUnit(TAirUnit& unit) {
    switch (unit.State) {
        case kAirServicing:
            // An empty unit waits: there is nothing to make ready.
            if (UnitAircraft(unit) > 0) unit.State = kAirReady;
            break;
        case kAirRearming1: unit.State = kAirRearming2; break;
        case kAirRearming2: unit.State = kAirReady; break;
        case kAirOutbound: unit.State = kAirReturning; break;
        case kAirReturning: unit.State = kAirIdle; break;
        default: break;
    }
}

}  // namespace

// Indices outside 0..kTableSize-1 come back as 255 instead of being cut down into a byte.
std::uint8_t AircraftTypeByte(int index) {
    if (index < 0 || index >= kTableSize) return 255;
    return static_cast<std::uint8_t>(index);
}

// A deck marked no-landing can still launch, and one marked no-take-off can still recover aircraft
// (see CanLand).
bool CanTakeOff(std::uint8_t deck_state) {
    return deck_state == kDeckNormal || deck_state == kDeckNoLanding;
}

bool CanLand(std::uint8_t deck_state) {
    return deck_state == kDeckNormal || deck_state == kDeckNoTakeOff;
}

// Null when LaunchIndex gives the turn no entry, so callers must check before writing through it.
std::int32_t* LaunchEntry(std::array<std::int32_t, kLaunchTurns>& launched, int turn) {
    const int k = LaunchIndex(turn);
    if (k < 0) return nullptr;
    return &launched[static_cast<std::size_t>(k)];
}

int AircraftAloft(const std::array<std::int32_t, kLaunchTurns>& launched, int turn) {
    std::int64_t sum = 0;
    // Counted by steps back, not up to `turn`: a loop to the largest int never ends.
    for (int back = 2; back >= 0; --back) {
        // For turn 10 the entries of turns 8, 9 and 10 are added, each only if LaunchIndex gives
        // it an index.
        const int k = LaunchIndex(turn - back);
        if (k >= 0) sum += launched[static_cast<std::size_t>(k)];
    }
    return Saturated(sum);
}

// Every fleet in the table is advanced, whether it is active or not.
void AdvanceAirUnits(GameState& state) {
    for (TFleet& fleet : state.FleetTable) {
        for (TAirUnit& unit : fleet.AirUnits) AdvanceUnit(unit);
    }
}

int UnitAircraft(const TAirUnit& unit) {
    // The three kinds are added in 64 bits, so three large counts cannot overflow.
    return Saturated(std::int64_t{unit.Counts[0]} + unit.Counts[1] + unit.Counts[2]);
}

// The shortest range among the kinds the unit carries, so a mixed unit strikes only as far as its
// shortest-ranged kind; an empty unit gets kNoStrikeRange.
int StrikeRange(const GameState& state, const TAirUnit& unit) {
    int radius = kNoStrikeRange;
    for (std::size_t k = 0; k < 3; ++k) {
        if (unit.Counts[k] <= 0) continue;
        radius = std::min(radius, state.AircraftTypeAt(unit.AircraftTypes[k]).Range);
    }
    return radius;
}

int DeckStandbyCapacity(const TFleet& fleet) {
    // The fleet numbered kFixedDeckFleet has a fixed capacity whatever its ships; the others add
    // the standby of ships whose deck can launch.
    if (fleet.Number == kFixedDeckFleet) return kFixedDeckCapacity;
    return SumOverShips(fleet, [](const TShip& s) {
        return CanTakeOff(s.DeckState) ? std::int64_t{s.DeckStandby} : 0;
    });
}

// Only ships whose decks accept landings count.
int LandingCapacity(const TFleet& fleet) {
    return SumOverShips(fleet, [](const TShip& s) {
        return CanLand(s.DeckState) ? std::int64_t{s.AircraftCapacity} : 0;
    });
}

// Unlike LandingCapacity, every ship counts whatever its deck state.
int HangarCapacity(const TFleet& fleet) {
    return SumOverShips(fleet, [](const TShip& s) { return std::int64_t{s.AircraftCapacity}; });
}

int AircraftOnDeck(const TFleet& fleet) {
    std::int64_t sum = std::int64_t{fleet.CapReady} + fleet.ScoutReady;
    for (const TAirUnit& unit : fleet.AirUnits) {
        // Units in states ordered below kAirOutbound are counted as aboard; outbound and returning
        // ones are not.
        if (unit.State < kAirOutbound) sum += UnitAircraft(unit);
    }
    return Saturated(sum);
}

int HangarTotal(const TFleet& fleet) {
    return Saturated(std::int64_t{fleet.HangarCounts[0]} + fleet.HangarCounts[1] +
                     fleet.HangarCounts[2]);
}

int FighterTotal(const GameState& state, const TFleet& fleet) {
    // Fighters in the first five units, in hangar slot 0, launched into CapLaunched over the last
    // three turns, and ready on deck.
    return Saturated(FirstFiveUnits(fleet, kFighters) + fleet.HangarCounts[0] +
                     AircraftAloft(fleet.CapLaunched, state.Turn) + fleet.CapReady);
}

int AttackerTotal(const GameState& state, const TFleet& fleet) {
    std::int64_t sum = FirstFiveUnits(fleet, kAttackers) + fleet.HangarCounts[1];
    // The computer's search aircraft are attack aircraft on search duty.
    if (fleet.Side == state.ComputerSide) {
        sum += std::int64_t{AircraftAloft(fleet.ScoutLaunched, state.Turn)} + fleet.ScoutReady;
    }
    return Saturated(sum);
}

int ScoutTotal(const GameState& state, const TFleet& fleet) {
    // For the computer's fleets the launched and ready scouts are counted here and in
    // AttackerTotal alike.
    return Saturated(FirstFiveUnits(fleet, kScouts) + fleet.HangarCounts[2] +
                     AircraftAloft(fleet.ScoutLaunched, state.Turn) + fleet.ScoutReady);
}

// Units still servicing count too, including empty ones that AdvanceUnit keeps waiting there.
int ReadyGroupCount(const TFleet& fleet) {
    return static_cast<int>(std::count_if(
        fleet.AirUnits.begin(), fleet.AirUnits.end(),
        [](const TAirUnit& u) { return u.State == kAirServicing || u.State == kAirReady; }));
}

}  // namespace velmora
