/*
 * Answers the automatic commander's questions from the player's view of the fleet table: its own
 * fleets, the enemy fleets it has found and the contact markers. The nearest-record searches all
 * share one linear scan over a fixed table. Durability shares compare current ship durability with
 * class durability, counting negative values as zero. KnownCounts hides ship counts according to
 * the fleet's detection level.
 */
#include "orders/auto_knowledge.h"

#include <algorithm>

#include "air/search.h"
#include "chart/geometry.h"
#include "model/fleet_ops.h"

namespace velmora {
namespace {

// Detection level at which every type count of a found fleet is known; level 2 reveals only the
// carrier count.
constexpr int kTypesKnownLevel = 3;
constexpr int kCarriersKnownLevel = 2;

// The index of the record of `table` nearest to `from` that `wanted` accepts.
template <std::size_t N, typename Wanted>
std::optional<int> Nearest(const std::array<TFleet, N>& table, Point from, Wanted wanted) {
    // Stays empty until the first accepted record; because the test is a strict "<", a tie keeps
    // the lower index.
    std::optional<int> nearest;
    double best = 0;
    for (std::size_t i = 0; i < N; ++i) {
        // Inactive records are skipped before the predicate ever sees them.
        if (!table[i].Active || !wanted(table[i])) continue;
        const double d = MapDistance(from, table[i].Position);
        if (!nearest || d < best) {
            nearest = static_cast<int>(i);
            best = d;
        }
    }
    return nearest;
}

// Sums current durability over the first ShipsIn slots, with a negative durability counted as
// zero.
long long DurabilityOf(const TFleet& fleet) {
    long long total = 0;
    for (int i = 0; i < ShipsIn(fleet); ++i)
        total += std::max(0, fleet.Ships[static_cast<std::size_t>(i)].Durability);
    return total;
}

}  // namespace

// Negative counts give zero ships, and counts above kShipSlots never read past the slot array.
int ShipsIn(const TFleet& fleet) { return std::clamp(fleet.ShipCount, 0, kShipSlots); }

const TFleet& FleetAt(const GameState& state, int index) {
    // An out-of-range index is clamped to the first or last fleet rather than failing; for
    // example, -3 reads fleet 0.
    return state.FleetTable[static_cast<std::size_t>(std::clamp(index, 0, kFleetCount - 1))];
}

double DurabilityShare(const GameState& state, const TFleet& fleet) {
    long long full = 0;
    for (int i = 0; i < ShipsIn(fleet); ++i)
        full += std::max(0, state.ClassOf(fleet.Ships[static_cast<std::size_t>(i)]).Durability);
    // A fleet with no ships, or with zero class durability, reads as 1.0 (undamaged); for example,
    // 30+20 left of 60+40 gives 0.5.
    return full > 0 ? static_cast<double>(DurabilityOf(fleet)) / static_cast<double>(full) : 1.0;
}

double ShipDurabilityShare(const GameState& state, const TShip& ship) {
    const int full = state.ClassOf(ship).Durability;
    // Returns 1.0 when the class durability is zero or less, so the division is never by zero.
    return full > 0 ? static_cast<double>(std::max(0, ship.Durability)) / full : 1.0;
}

bool IsFoundEnemy(const GameState& state, const TFleet& fleet) {
    return fleet.Active && fleet.Side != state.PlayerSide && fleet.DetectLevel > 0;
}

bool IsFoundEnemyAtSea(const GameState& state, const TFleet& fleet) {
    // A fleet whose ships all sit at zero durability or below is not counted as at sea.
    return IsFoundEnemy(state, fleet) && !FleetHasInstallation(state, fleet) &&
           DurabilityOf(fleet) > 0;
}

ShipTypeCounts KnownCounts(const GameState& state, const TFleet& fleet) {
    ShipTypeCounts known = CountShipsByType(state, fleet, fleet.DetectLevel);
    // Below level 3 every count is cleared; level 2 keeps the carrier count, and level 1 reports
    // zero carriers even when some are present. For example, at level 2 a fleet of 2 carriers and
    // 3 destroyers reads as 2 carriers and nothing else.
    if (fleet.DetectLevel >= kTypesKnownLevel) return known;
    const int carriers = fleet.DetectLevel >= kCarriersKnownLevel ? known.Of(kCarrier) : 0;
    known.ByType = {};
    known.ByType[kCarrier] = carriers;
    return known;
}

bool CarriesLandingSupplies(const GameState& state, const TFleet& fleet) {
    for (int i = 0; i < ShipsIn(fleet); ++i) {
        const TShip& ship = fleet.Ships[static_cast<std::size_t>(i)];
        // One transport with any supplies aboard is enough.
        if (state.ShipTypeOf(ship) == kTransport && ship.Supplies > 0) return true;
    }
    return false;
}

bool HasCarriers(const GameState& state, const TFleet& fleet) {
    return CountShipsByType(state, fleet).Of(kCarrier) > 0;
}

std::optional<int> NearestHomeBase(const GameState& state, Point from) {
    return Nearest(state.FleetTable, from, [&](const TFleet& f) {
        return f.Side == state.PlayerSide && FleetHasInstallation(state, f);
    });
}

std::optional<int> NearestEnemyBase(const GameState& state, Point from) {
    return Nearest(state.FleetTable, from, [&](const TFleet& f) {
        // Only found enemy bases qualify, and fortresses are left out.
        return IsFoundEnemy(state, f) && FleetHasInstallation(state, f) &&
               !FleetHasFortress(state, f);
    });
}

std::optional<Point> NearestMarker(const GameState& state, Point from) {
    // Marker 0 is never used.
    const auto j = Nearest(state.ContactTable, from,
                           [&](const TFleet& m) { return &m != &state.ContactTable[0]; });
    if (!j) return std::nullopt;
    return state.ContactTable[static_cast<std::size_t>(*j)].Position;
}

}  // namespace velmora
