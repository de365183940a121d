/*
 * Supports the player's fleet reorganisation: finding a free fleet slot to split into, listing and
 * picking nearby fleets to join, and moving a ship between fleets together with its aircraft.
 * Before a carrier is transferred it takes a share of the fleet's hangar aboard in
 * AircraftAboardAtStart, and StowAircraft afterwards returns every ship's share into the hangar
 * counts, so between moves the aircraft live in HangarCounts. SplitFleet and JoinFleets only name
 * a pair of fleets; they change no state.
 */
#include "air/fleet_reorganisation.h"

#include <algorithm>
#include <cmath>

#include "air/air_units.h"
#include "chart/geometry.h"
#include "model/fleet_ops.h"
#include "model/ship_counts.h"

namespace velmora {
namespace {

constexpr std::string_view kChoiceCaption = "目標";

bool IsFleetIndex(int f) { return f >= 0 && f < kFleetCount; }

int ShipsOf(const TFleet& fleet) { return std::clamp(fleet.ShipCount, 0, kShipSlots); }

// Any nonzero Active value counts as in play.
bool InPlayForPlayer(const GameState& state, const TFleet& fleet) {
    return fleet.Active != 0 && fleet.Side == state.PlayerSide;
}

// Trunc toward zero of a real share.
std::int32_t Trunc(double value) { return static_cast<std::int32_t>(std::trunc(value)); }

}  // namespace

// Pairs the player's active fleet f with the first inactive player fleet in table order; nullopt
// when f is out of range, not in play for the player, or no slot is free.
std::optional<ReorganisationPair> SplitFleet(const GameState& state, int f) {
    if (!IsFleetIndex(f) || !InPlayForPlayer(state, state.Fleet(f))) return std::nullopt;
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& candidate = state.Fleet(i);
        if (i != f && candidate.Active == 0 && candidate.Side == state.PlayerSide)
            return ReorganisationPair{f, i};
    }
    return std::nullopt;
}

// Empty when f is out of range or the asker already has kJoinAskerShipLimit ships or more;
// otherwise every other active player fleet with at least one ship and fewer than
// kJoinPartnerShipLimit, within kJoinReach on the map, in table order.
std::vector<int> JoinCandidates(const GameState& state, int f) {
    std::vector<int> result;
    if (!IsFleetIndex(f)) return result;
    const TFleet& asker = state.Fleet(f);
    if (asker.ShipCount >= kJoinAskerShipLimit) return result;
    for (int q = 0; q < kFleetCount; ++q) {
        const TFleet& partner = state.Fleet(q);
        if (q == f || !InPlayForPlayer(state, partner)) continue;
        // A fleet whose last ship sank stays active until the turn's clean-up.
        if (partner.ShipCount <= 0 || partner.ShipCount >= kJoinPartnerShipLimit) continue;
        if (MapDistance(asker.Position, partner.Position) > kJoinReach) continue;
        result.push_back(q);
    }
    return result;
}

// Labels fleet q by its one-based number, so index 0 shows as 1.
std::string JoinCandidateName(int q) { return "第" + std::to_string(q + 1) + "艦隊"; }

std::optional<ReorganisationPair> JoinFleets(const GameState& state, Frontend& ui, int f) {
    const std::vector<int> candidates = JoinCandidates(state, f);
    if (candidates.empty()) return std::nullopt;
    std::vector<std::string> names;
    for (int q : candidates) names.push_back(JoinCandidateName(q));
    const int picked = ui.PickTarget(kChoiceCaption, names);
    // The frontend answers an index into names; a negative or too large answer yields nullopt.
    if (picked < 0 || picked >= static_cast<int>(candidates.size())) return std::nullopt;
    return ReorganisationPair{f, candidates[static_cast<std::size_t>(picked)]};
}

// The slot must hold a ship of the source, and the destination may now have at most
// kMaxShipsAfterMove ships and kMaxCarriersAfterMove carriers, both counted before the move.
bool CanMoveShip(const GameState& state, const TFleet& source, int slot,
                 const TFleet& destination) {
    if (slot < 0 || slot >= ShipsOf(source)) return false;
    if (destination.ShipCount > kMaxShipsAfterMove) return false;
    return CountShipsByType(state, destination).Of(kCarrier) <= kMaxCarriersAfterMove;
}

bool MoveShipWithAircraft(GameState& state, int slot, int source, int destination) {
    if (!IsFleetIndex(source) || !IsFleetIndex(destination) || source == destination)
        return false;
    TFleet& from = state.Fleet(source);
    TFleet& into = state.Fleet(destination);
    if (slot < 0 || slot >= ShipsOf(from)) return false;
    // Shared before the transfer so that a moved carrier takes its aircraft along; whatever the
    // outcome, stowing then puts the shares back into hangar counts.
    ShareCarrierAircraft(state, from, slot);
    if (!TransferShip(state, slot, destination, from, into)) {
        // The destination was full: the carrier's share goes back.
        StowAircraft(from);
        return false;
    }
    StowAircraft(into);
    StowAircraft(from);
    return true;
}

// A lone carrier takes the whole hangar. When the hangar exactly fills the landing decks, each
// kind gets its proportion of the carrier's capacity plus one, trimmed back. Otherwise the carrier
// takes an equal per-carrier share, capped at its capacity and split by kind.
void ShareCarrierAircraft(GameState& state, TFleet& fleet, int slot) {
    if (slot < 0 || slot >= ShipsOf(fleet)) return;
    TShip& ship = fleet.Ships[static_cast<std::size_t>(slot)];
    if (state.ShipTypeOf(ship) != kCarrier) return;
    const int landing = LandingCapacity(fleet);
    const int hangar = HangarTotal(fleet);
    // An empty hangar also keeps the divisions below from dividing by zero.
    if (hangar == 0) return;
    const int carriers = CountShipsByType(state, fleet).Of(kCarrier);
    const int capacity = ship.AircraftCapacity;

    std::array<std::int32_t, 3> share{};
    if (carriers < 2) {
        for (std::size_t j = 0; j < 3; ++j) share[j] = fleet.HangarCounts[j];
    } else if (hangar == landing) {
        for (std::size_t j = 0; j < 3; ++j)
            share[j] = Trunc(static_cast<double>(fleet.HangarCounts[j]) / hangar * capacity + 1);
        const int total = share[0] + share[1] + share[2];
        if (total > capacity) {
            const int excess = total - capacity;
            for (std::size_t j = 0; j < 3; ++j) {
                // The whole excess comes off the first kind that can bear it: with 7, 4, 3 and an
                // excess of 2 the first kind drops to 5.
                if (share[j] >= excess) {
                    share[j] -= excess;
                    break;
                }
            }
        }
    } else {
        // A hangar of 30 over 3 carriers of capacity 12 gives min(10, 12) = 10, split by kind and
        // truncated, so the shares can add up to less than 10.
        const int carried = std::min(hangar / carriers, capacity);
        for (std::size_t j = 0; j < 3; ++j)
            share[j] = Trunc(static_cast<double>(fleet.HangarCounts[j]) / hangar * carried);
    }
    for (std::size_t j = 0; j < 3; ++j) {
        // The "+ 1" of the full-hangar share can ask for more of a kind than
        // the hangar holds: the carrier takes at most what is there.
        share[j] = std::clamp(share[j], 0, std::max(fleet.HangarCounts[j], 0));
        ship.AircraftAboardAtStart[j] = share[j];
        fleet.HangarCounts[j] -= share[j];
    }
}

// Empties every ship's AircraftAboardAtStart into the fleet's hangar; the shares are zeroed, so a
// second run adds nothing.
void StowAircraft(TFleet& fleet) {
    for (int i = 0; i < ShipsOf(fleet); ++i) {
        TShip& ship = fleet.Ships[static_cast<std::size_t>(i)];
        for (std::size_t j = 0; j < 3; ++j) {
            fleet.HangarCounts[j] += ship.AircraftAboardAtStart[j];
            ship.AircraftAboardAtStart[j] = 0;
        }
    }
}

// True only when every air unit's state value is below 2.
bool AirUnitsIdle(const TFleet& fleet) {
    return std::all_of(fleet.AirUnits.begin(), fleet.AirUnits.end(),
                       [](const TAirUnit& unit) { return unit.State < 2; });
}

}  // namespace velmora
