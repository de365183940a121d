/*
 * Moves supplies from ships onto nearby bases as landing points, then fights ground combat at
 * bases where both sides hold points. LandingStep pairs every active fleet with every active base
 * fleet that has an installation within kLandingReach and calls LandSupplies, which unloads one
 * ship into the base's LandingPoints entry for the landing side. GroundCombatStep then takes each
 * base whose two entries are both positive and runs ResolveGroundCombat inside the battle window
 * and an exchange tally. A base falls when the attacker holds at least twice the defender's
 * remaining points; ownership passes and the attacker's points stay as the new owner's.
 */
#include "combat/landings.h"

#include <algorithm>
#include <climits>

#include "air/air_units.h"
#include "chart/geometry.h"
#include "combat/battle_summary.h"
#include "combat/fleet_totals.h"
#include "model/fleet_ops.h"
#include "model/labels.h"
#include "model/limits.h"

namespace velmora {
namespace {

// LandSupplies credits a ship's whole Supplies as points but deducts only this much from the ship,
// down to 0: 120 supplies add 120 points and leave 70.
constexpr int kSuppliesKeptBack = 50;

bool CarriesSupplies(const GameState& state, const TShip& ship) {
    const int type = state.ShipTypeOf(ship);
    return (type == kTransport || type == kDestroyer || type == kCruiser) && ship.Supplies > 0;
}

// The side indexes LandingPoints directly, clamped to the last entry so an out-of-range side
// cannot reach past the array.
std::int32_t& PointsOf(TFleet& base, std::uint8_t side) {
    return base.LandingPoints[std::min<std::size_t>(side, base.LandingPoints.size() - 1)];
}

std::int32_t AddClamped(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{a} + b, INT32_MIN, INT32_MAX));
}

// Landing points stay within their limit: ground combat rolls once per point.
std::int32_t AddLandingPoints(std::int32_t points, std::int32_t supplies) {
    return limits::kLandingPoints.Clamp(std::int64_t{points} + supplies);
}

// Hits of `points` rolls of Random(100) + 1 against a limit, in roll order.
int Hits(GameState& state, std::int32_t points, int limit) {
    int hits = 0;
    for (std::int32_t i = 0; i < points; ++i) {
        if (state.Roll(100) + 1 <= limit) ++hits;
    }
    return hits;
}

// Ground combat tells both sides' figures as they are.
SideLosses& LossesOfSide(GameState& state, std::uint8_t side) {
    return state.Tally.Exchange[side == state.PlayerSide ? kPlayersHalf : kComputersHalf];
}

// Integer division: 9 against 4 falls (9/4 = 2), while 7 against 4 holds. A defender at 0 falls to
// any attacker with points left.
bool Falls(std::int32_t attacker, std::int32_t defender) {
    if (defender <= 0) return attacker > 0;
    return attacker / defender >= 2;
}

}  // namespace

void LandingStep(GameState& state, Frontend& ui) {
    // Each active fleet is tried against every base in reach, its own fleet included when that
    // fleet holds an installation, so one fleet can land at several bases in one step.
    for (int a = 0; a < kFleetCount; ++a) {
        if (state.Fleet(a).Active == 0) continue;
        for (int b = 0; b < kFleetCount; ++b) {
            const TFleet& base = state.Fleet(b);
            if (base.Active == 0 || !FleetHasInstallation(state, base)) continue;
            if (MapDistance(base.Position, state.Fleet(a).Position) > kLandingReach) continue;
            LandSupplies(state, ui, a, b);
        }
    }
}

void LandSupplies(GameState& state, Frontend& ui, int landing, int base) {
    TFleet& fleet = state.Fleet(landing);
    const int ships = std::clamp(fleet.ShipCount, 0, kShipSlots);
    for (int i = 0; i < ships; ++i) {
        TShip& ship = fleet.Ships[static_cast<std::size_t>(i)];
        // Only the first ship carrying supplies unloads per call; the return below ends the
        // landing.
        if (!CarriesSupplies(state, ship)) continue;
        std::int32_t& points = PointsOf(state.Fleet(base), fleet.Side);
        points = AddLandingPoints(points, ship.Supplies);
        ship.Supplies = ship.Supplies > kSuppliesKeptBack ? ship.Supplies - kSuppliesKeptBack : 0;
        // The coast watchers report the enemy landing on one of our bases; the
        // computer supplying its own base is no landing to report.
        if (fleet.Side == state.ComputerSide && state.Fleet(base).Side != state.ComputerSide) {
            ui.MessageOk("物資揚陸", "沿岸監視員からの報告によると\r敵軍が揚陸を開始しております");
        }
        // Landing exposes the fleet: its detection level is set and it receives a fresh
        // designation.
        fleet.DetectLevel = 1;
        fleet.Designation = TakeDesignation(state);
        return;
    }
}

void GroundCombatStep(GameState& state, Frontend& ui) {
    for (int b = 0; b < kFleetCount; ++b) {
        const TFleet& base = state.Fleet(b);
        if (base.Active == 0 || !FleetHasInstallation(state, base)) continue;
        // Combat needs points on both sides. After a capture the old owner's entry is 0, so
        // fighting resumes only once that side lands again.
        if (base.LandingPoints[0] <= 0 || base.LandingPoints[1] <= 0) continue;
        ui.BattleWindowShow();
        BeginExchange(state);
        ResolveGroundCombat(state, ui, b);
        CloseExchange(state, ui);
        ui.BattleWindowClose();
    }
}

void ResolveGroundCombat(GameState& state, Frontend& ui, int b) {
    TFleet& base = state.Fleet(b);
    const std::uint8_t defender_side = base.Side;
    const std::uint8_t attacker_side = OtherSide(state, defender_side);
    std::int32_t& attacker = PointsOf(base, attacker_side);
    std::int32_t& defender = PointsOf(base, defender_side);

    ui.BattleSayText("地上戦解決");
    base.DetectLevel = 4;
    // Both sides fire from their starting strength: the attacker's rolls use attacker_start, not
    // what is left after the defender's hits.
    const std::int32_t attacker_start = attacker;
    // Each defending point rolls against defence + 10, where defence is a quarter of the hangar
    // total plus a quarter of durability: hangar 40 and durability 120 give a limit of 50.
    // Attacking points roll against 10. Hits are capped at the other side's points.
    const int defence = HangarTotal(base) / 4 + TotalDurability(base) / 4;

    const int defender_hits = std::min(Hits(state, defender, defence + 10), attacker_start);
    attacker = std::max(0, attacker - defender_hits);
    ui.BattleSayText("侵攻側揚陸ポイントに" + std::to_string(defender_hits) + "のダメ－ジ" +
                     "残り" + std::to_string(attacker));

    LossesOfSide(state, attacker_side).LandingPoints += defender_hits;

    const int attacker_hits = std::min(Hits(state, attacker_start, 10), defender);
    defender = std::max(0, defender - attacker_hits);
    ui.BattleSayText("防御側揚陸ポイントに" + std::to_string(attacker_hits) + "のダメ－ジ" +
                     "残り" + std::to_string(defender));
    LossesOfSide(state, defender_side).LandingPoints += attacker_hits;

    if (!Falls(attacker, defender)) return;
    const std::string name = base.ShipCount > 0 ? base.Ships[0].Name.str() : base.Name.str();
    ui.BattleSayText(name + "が陥落しました。");
    ++LossesOfSide(state, defender_side).BasesLost;
    if (attacker_side == state.PlayerSide) {
        state.PlayerScore = AddClamped(state.PlayerScore, kGroundCapturePoints);
    } else {
        state.ComputerScore = AddClamped(state.ComputerScore, kGroundCapturePoints);
    }
    // On capture the defender's entry is emptied and Side flips, so the attacker's remaining
    // points stay in their entry and now defend the base.
    defender = 0;
    base.Side = attacker_side;
}

}  // namespace velmora
