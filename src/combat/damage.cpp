/*
 * Works out what hits do to a ship, then removes the losses from its fleet. ApplyHitEffects runs
 * after the caller has lowered a ship's Durability. It may suppress the ship, roll carrier
 * secondary explosions that burn aircraft across the fleet's air units and add to the damage,
 * disable a player carrier's flight deck, and then pass the damage to ApplySystemDamage as
 * severity. ResolveLosses runs once after an attack, using counts taken before it: it sinks ships
 * into the owner's loss list, marks installations destroyed where they stand, recomputes speed and
 * raises per-type suppression. ResolveFirstLoss handles only the first such unit. Every random
 * draw comes from state.Roll, so the order of the steps decides which draw each check gets.
 */
#include "combat/damage.h"

#include <algorithm>
#include <limits>

#include "combat/combat_report.h"
#include "model/fleet_ops.h"
#include "model/rounding.h"

namespace velmora {
namespace {

// The Suppression value RollSuppression writes when the resistance roll fails;
// RaiseTypeSuppression weighs a ship at this value as 1 and a ship at 1 as 0.5.
constexpr int kHeavySuppression = 2;
constexpr int kSecondChanceMalus = 20;  // a ship already shaken is easier to suppress
// Both dice feed SecondaryExplosions: an explosion needs Roll(kExplosionDie) + 1 below
// ExplosionThreshold, and each explosion adds Roll(kExplosionDamageDie) to the damage.
constexpr int kExplosionDie = 28;
constexpr int kExplosionDamageDie = 15;
constexpr int kAttackCategory = 1;  // Counts[1] / HangarCounts[1]: attack aircraft
// DeckState value of a ruined installation, shared with the flight-deck states 1 to 3 that
// RollFlightDeck sets on carriers.
constexpr std::uint8_t kInstallationDestroyed = 4;
// Added to the current turn to give a destroyed installation's CaptureTurn: turn 12 gives 14.
constexpr int kCaptureDelay = 2;
// Starting minimum for SlowestSpeed; an empty fleet returns its low byte, 10000 & 0xFF = 16.
constexpr int kEmptyFleetSpeed = 10000;  // stored as its low byte, as the record holds a byte

// Clamped to 0..kShipSlots, so every loop over Ships stays inside the array even when ShipCount is
// negative or too large.
int ShipsIn(const TFleet& fleet) {
    return std::clamp(fleet.ShipCount, 0, kShipSlots);
}

// Subtracts in 64 bits and saturates to the int32 range; a negative `by` raises the value, as in
// Lowered(turn, -2) for two turns ahead.
std::int32_t Lowered(std::int32_t value, std::int64_t by) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{value} - by, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

// The ship resists when Roll(100) is at or below its resistance, which drops by 20 once it is
// already suppressed: 60 becomes 40, so a roll of 45 now sets heavy suppression. Only the player
// is told.
void RollSuppression(GameState& state, Frontend& frontend, const TFleet& fleet, TShip& ship) {
    const int resistance = ship.Suppression == 0 ? ship.SuppressionResistance
                                                 : ship.SuppressionResistance - kSecondChanceMalus;
    if (state.Roll(100) <= resistance) return;
    ship.Suppression = kHeavySuppression;
    if (IsPlayersFleet(state, fleet))
        frontend.ShowBattleMessage(ship.Name + "が重制圧状態になりました。");
}

// Units in states 1 through 4 are the ones whose attack aircraft count toward the explosion
// threshold.
bool ServicedOrReady(const TAirUnit& unit) {
    return unit.State >= 1 && unit.State <= 4;
}

// Aircraft of every unit that is not destroyed: what an explosion can reach.
std::int64_t AircraftAboard(const TFleet& fleet) {
    std::int64_t total = 0;
    for (const TAirUnit& unit : fleet.AirUnits) {
        if (unit.State >= 6) continue;
        for (std::int32_t c : unit.Counts) total += c;
    }
    return total;
}

// k aircraft burn, spread over every slot in proportion to its count.
void BurnAircraft(GameState& state, Frontend& frontend, TFleet& fleet, std::int64_t total, int k) {
    // Each slot's share is taken from the k still left, so earlier burns shrink later shares:
    // total 40, k 10, slots of 12 and 28 burn 3 (k becomes 7), then 28/40*7 = 4.9, rounded to 5,
    // eight in all. The inner loop stops once k reaches 0.
    for (TAirUnit& unit : fleet.AirUnits) {
        for (std::size_t slot = 0; slot < unit.Counts.size() && k > 0; ++slot) {
            std::int32_t& count = unit.Counts[slot];
            std::int64_t n =
                RoundHalfEven(static_cast<double>(count) / static_cast<double>(total) * k);
            n = std::min<std::int64_t>(n, count);
            if (n > 0) {
                frontend.ShowBattleMessage(state.AircraftTypeAt(unit.AircraftTypes[slot]).Name +
                                           "が" + Num(n) + "機誘爆しました。");
            }
            count = Lowered(count, n);
            // Computer losses are noted on every slot visited, including slots where n is 0.
            if (!IsPlayersFleet(state, fleet)) NoteComputerAircraftReported(state, n);
            k -= static_cast<int>(n);
        }
    }
}

// The explosion threshold grows with the share of attack aircraft in the
// hangar among those the carrier may hold.
std::int64_t ExplosionThreshold(const GameState& state, const TFleet& fleet, const TShip& ship) {
    std::int64_t armed = 0;
    for (const TAirUnit& unit : fleet.AirUnits) {
        if (ServicedOrReady(unit)) armed += unit.Counts[kAttackCategory];
    }
    // With no armed attack aircraft the threshold is -1, which the roll check in
    // SecondaryExplosions never falls below, so nothing explodes.
    if (armed <= 0) return -1;
    const int carriers = CountShipsByType(state, fleet).Of(kCarrier);
    // Example: 40 armed over 2 carriers averages 20; capacity 30 keeps 20 aboard; a hangar of 10
    // gives 10/40*20 = 5, so an explosion needs Roll(28) + 1 below 5. With no carriers counted the
    // threshold is 0.
    const std::int64_t average = carriers > 0 ? armed / carriers : 0;
    const std::int64_t aboard = std::min<std::int64_t>(ship.AircraftCapacity, average);
    return static_cast<std::int64_t>(static_cast<double>(fleet.HangarCounts[kAttackCategory]) /
                                     static_cast<double>(armed) * static_cast<double>(aboard));
}

std::int64_t SecondaryExplosions(GameState& state, Frontend& frontend, TFleet& fleet,
                                 const TShip& ship, int hits) {
    std::int64_t extra = 0;
    const std::int64_t threshold = ExplosionThreshold(state, fleet, ship);
    for (int roll = 0; roll <= hits; ++roll) {
        if (state.Roll(kExplosionDie) + 1 >= threshold) continue;
        // The threshold stays fixed for all rolls, but the aircraft total is recounted before each
        // explosion because BurnAircraft lowers the counts it spreads against; with none left a
        // successful roll adds no damage.
        const std::int64_t total = AircraftAboard(fleet);
        if (total <= 0) continue;
        extra += state.Roll(kExplosionDamageDie);
        PlayCue(state, frontend, Cue::kImpact);
        frontend.ShowBattleMessage(ShipLabel(state, fleet, ship) + "誘爆発生");
        BurnAircraft(state, frontend, fleet, total, state.Roll(8) + 5);
    }
    return extra;
}

// x = Roll(10) + 2 picks the deck state: 3 to 5 sets 2, 6 to 8 sets 3, 9 and up sets 1, and
// anything below 3 leaves the deck as it was.
void RollFlightDeck(GameState& state, Frontend& frontend, TShip& ship) {
    const int x = state.Roll(10) + 2;
    if (x >= 3 && x <= 5) {
        ship.DeckState = 2;
        frontend.ShowBattleMessage(ship.Name + "が航空機の発艦不能になりました。");
    } else if (x >= 6 && x <= 8) {
        ship.DeckState = 3;
        frontend.ShowBattleMessage(ship.Name + "が航空機の発着艦不能になりました。");
    } else if (x >= 9) {
        ship.DeckState = 1;
        frontend.ShowBattleMessage(ship.Name + "が航空機の着艦不能になりました。");
    }
}

void AppendLoss(LostShipList& list, const TShip& ship) {
    // A full list keeps its first 201 ships; the fleet still loses the ship.
    if (list.Count < 0) list.Count = 0;
    if (list.Count >= kTableSize) return;
    list.Ships[static_cast<std::size_t>(list.Count)] = ship;
    ++list.Count;
}

void SinkShip(GameState& state, Frontend& frontend, TFleet& fleet, int slot) {
    const TShip& ship = fleet.Ships[static_cast<std::size_t>(slot)];
    PlayCue(state, frontend, Cue::kImpact);
    frontend.ShowBattleMessage(ShipLabel(state, fleet, ship) + "が沈没しました。");
    ++LossesOf(state, fleet).Sunk;
    // The copy goes to the loss list before RemoveShip, because `ship` refers to the slot that the
    // next ship moves into.
    AppendLoss(IsPlayersFleet(state, fleet) ? state.LostShipsPlayer : state.LostShipsComputer,
               ship);
    // Lowered with a negated amount adds, so each aircraft category the sunk ship carried raises
    // the fleet's loss tally.
    for (std::size_t c = 0; c < fleet.LossTallies.size(); ++c) {
        fleet.LossTallies[c] = Lowered(fleet.LossTallies[c], -std::int64_t{ship.AircraftAboard[c]});
    }
    RemoveShip(slot, fleet);
}

void DestroyInstallation(GameState& state, Frontend& frontend, const TFleet& fleet, TShip& ship) {
    PlayCue(state, frontend, Cue::kImpact);
    const std::string label = ShipLabel(state, fleet, ship);
    frontend.ShowBattleMessage(
        label + (IsPlayersFleet(state, fleet) ? "が破壊されました。" : "を破壊しました。"));
    // A later strike reports the ruin again; it was lost once.
    if (ship.DeckState != kInstallationDestroyed) ++LossesOf(state, fleet).Installations;
    ship.DeckState = kInstallationDestroyed;
    // CaptureTurn is set again on every destruction, so a ruin struck later moves its capture turn
    // forward.
    ship.CaptureTurn = Lowered(state.Turn, -kCaptureDelay);
}

std::uint8_t SlowestSpeed(const TFleet& fleet) {
    int lowest = kEmptyFleetSpeed;
    for (int i = 0; i < ShipsIn(fleet); ++i) {
        lowest = std::min<int>(lowest, fleet.Ships[static_cast<std::size_t>(i)].Speed);
    }
    return static_cast<std::uint8_t>(lowest & 0xFF);
}

// Weight per type is the sunk count plus 1 for each heavily and 0.5 for each lightly suppressed
// survivor, set against the pre-attack count. Example: 6 destroyers, 1 sunk and 1 heavily
// suppressed weigh 2; 6/3 = 2 is not below 2, but 6/4 = 1.5 is, so level 1.
void RaiseTypeSuppression(const GameState& state, TFleet& fleet, const ShipTypeCounts& before,
                          const std::array<double, 9>& sunk) {
    std::array<double, 9> weight = sunk;
    for (int i = 0; i < ShipsIn(fleet); ++i) {
        const TShip& ship = fleet.Ships[static_cast<std::size_t>(i)];
        const int type = state.ShipTypeOf(ship);
        if (type < kCarrier || type > kAntiAircraftSite) continue;
        if (ship.Suppression == 2) weight[static_cast<std::size_t>(type)] += 1.0;
        if (ship.Suppression == 1) weight[static_cast<std::size_t>(type)] += 0.5;
    }
    for (std::size_t t = 0; t < weight.size(); ++t) {
        const double count = before.Of(static_cast<int>(t));
        std::uint8_t level = 0;
        if (count / 3.0 < weight[t]) {
            level = 2;
        } else if (count / 4.0 < weight[t]) {
            level = 1;
        }
        // Levels only rise here; a lower result leaves the stored TypeSuppression as it was.
        fleet.TypeSuppression[t] = std::max(fleet.TypeSuppression[t], level);
    }
}

}  // namespace

std::int64_t ApplyHitEffects(GameState& state, Frontend& frontend, TFleet& fleet, TShip& ship,
                             int hits, std::int64_t damage) {
    const bool carrier = state.ShipTypeOf(ship) == kCarrier;
    // Suppression needs an actual hit; secondary explosions are rolled for carriers whatever the
    // hit count.
    if (hits > 0) RollSuppression(state, frontend, fleet, ship);
    if (carrier) damage += SecondaryExplosions(state, frontend, fleet, ship, hits);
    // The deck roll comes after the explosions, so their damage alone can trigger it. Only player
    // carriers roll.
    if (damage > 0 && carrier && IsPlayersFleet(state, fleet))
        RollFlightDeck(state, frontend, ship);
    // Severity is clamped to half the int range so that die plus severity in ApplySystemDamage
    // cannot overflow; the returned figure keeps the full value.
    const auto severity = static_cast<int>(std::clamp<std::int64_t>(
        damage, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
    ApplySystemDamage(state, frontend, ship, severity);
    if (IsPlayersFleet(state, fleet)) {
        frontend.ShowBattleMessage(ship.Name + "が" + Num(damage) + "のダメージを受けました。");
    }
    return damage;
}

void ApplySystemDamage(GameState& state, Frontend& frontend, TShip& ship, int severity) {
    // With severity s, the first check passes when Roll(8) + s exceeds 7 and the second when it
    // exceeds 10, so a larger damage figure passes more die results. A passing first check then
    // splits on Roll(100) > 50 between area and point defence.
    if (state.Roll(8) + severity > 7) {
        if (state.Roll(100) > 50) {
            PlayCue(state, frontend, Cue::kImpact);
            const int k = state.Roll(ship.AreaDefence) + 1;
            frontend.ShowBattleMessage("エリアディフェンスに" + Num(k) + "のダメージ");
            ship.AreaDefence = Lowered(ship.AreaDefence, k);
        } else {
            PlayCue(state, frontend, Cue::kImpact);
            const int k = state.Roll(ship.PointDefence) + 1;
            frontend.ShowBattleMessage("ポイントディフェンス" + Num(k) + "のダメージ");
            ship.PointDefence = Lowered(ship.PointDefence, k);
        }
    }
    // The roll comes first: it is drawn for carriers too.
    if (state.Roll(8) + severity > 10 && state.ShipTypeOf(ship) != kCarrier) {
        PlayCue(state, frontend, Cue::kImpact);
        // Fire control loses Roll of half its current value, plus one.
        const int k = state.Roll(ship.FireControl / 2) + 1;
        frontend.ShowBattleMessage("射撃指揮装置に被弾" + Num(k) + "のダメージ");
        ship.FireControl = Lowered(ship.FireControl, k);
    }
}

void ResolveLosses(GameState& state, Frontend& frontend, TFleet& fleet,
                   const ShipTypeCounts& before) {
    std::array<double, 9> sunk{};
    fleet.ShipCount = ShipsIn(fleet);
    // The loop rereads fleet.ShipCount on each pass and keeps slot in place after a sinking, since
    // later ships shift down.
    for (int slot = 0; slot < fleet.ShipCount;) {
        TShip& ship = fleet.Ships[static_cast<std::size_t>(slot)];
        if (ship.Durability > 0) {
            ++slot;
            continue;
        }
        const int type = state.ShipTypeOf(ship);
        // Installations stay in the fleet at Durability 0 or less and are destroyed again on every
        // later pass.
        if (type >= kGroundBase) {
            DestroyInstallation(state, frontend, fleet, ship);
            ++slot;
            continue;
        }
        // Only sinkings of types from kCarrier up (ground types have already branched off) add
        // weight for RaiseTypeSuppression.
        if (type >= kCarrier) sunk[static_cast<std::size_t>(type)] += 1.0;
        SinkShip(state, frontend, fleet, slot);  // the next ship moves into this slot
    }
    // Speed and suppression are settled once, after all removals, against the counts taken before
    // the attack.
    fleet.Speed = SlowestSpeed(fleet);
    RaiseTypeSuppression(state, fleet, before, sunk);
}

// Unlike ResolveLosses, it raises no type suppression and recomputes speed only after a sinking. A
// ruin left at Durability 0 or less is found again on each call, so the call returns true for it
// every time.
bool ResolveFirstLoss(GameState& state, Frontend& frontend, TFleet& fleet) {
    fleet.ShipCount = ShipsIn(fleet);
    for (int slot = 0; slot < fleet.ShipCount; ++slot) {
        TShip& ship = fleet.Ships[static_cast<std::size_t>(slot)];
        if (ship.Durability > 0) continue;
        if (state.ShipTypeOf(ship) >= kGroundBase) {
            DestroyInstallation(state, frontend, fleet, ship);
        } else {
            SinkShip(state, frontend, fleet, slot);
            fleet.Speed = SlowestSpeed(fleet);
        }
        return true;
    }
    return false;
}

}  // namespace velmora
