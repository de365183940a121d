#include "orders/auto_aim.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "combat/missile_attack.h"
#include "model/ship_counts.h"
#include "orders/auto_knowledge.h"

namespace velmora {
namespace {

constexpr int kTypesAimedAt = 5;  // carriers .. transports
// Share of the weapons the target's area defence is expected to stop: a
// carrier is covered by its whole screen at full strength, other ships by
// half of their own type's and the lighter types' defence.
constexpr double kScreenLossAtCarriers = 0.35;
constexpr double kScreenLossElsewhere = 0.15;
// A sunk carrier is worth three other ships: its aircraft sink ours.
constexpr double kCarrierWorth = 3.0;
// Anti-ground bombs do half their damage to ships.
constexpr double kBombsAgainstShips = 0.5;

double ScreenLoss(int type) {
    return type == kCarrier ? kScreenLossAtCarriers : kScreenLossElsewhere;
}

double Worth(int type) { return type == kCarrier ? kCarrierWorth : 1.0; }

// Ships of `type` the weapons are expected to sink, and the share of one
// such ship they destroy.
double ExpectedDamageShare(const AimFacts& facts, int type) {
    const double durability = facts.Durability[static_cast<std::size_t>(type)];
    if (durability <= 0) return 0;
    return facts.Weapons * (1.0 - ScreenLoss(type)) * facts.DamagePerWeapon / durability;
}

AttackAim AimAt(int group, int ships) {
    const int n = std::max(1, ships);
    return {group, {n, n, n}};
}

}  // namespace

AttackAim ChooseAttackAim(const AimFacts& facts) {
    std::array<int, 6> known = facts.Known;
    int known_ships = 0;
    for (int t = 1; t <= kTypesAimedAt; ++t) known_ships += known[static_cast<std::size_t>(t)];
    // Nothing known: most fleets have destroyers, the cheapest ships to sink.
    if (known_ships == 0) known[kDestroyer] = 2;

    std::optional<int> best_type;
    double best_value = 0;
    int best_sinks = 0;
    for (int t = 1; t <= kTypesAimedAt; ++t) {
        const int count = known[static_cast<std::size_t>(t)];
        if (count == 0) continue;
        const int sinks = std::min(count, static_cast<int>(ExpectedDamageShare(facts, t)));
        const double value = sinks * Worth(t);
        if (sinks > 0 && value > best_value) {
            best_type = t;
            best_value = value;
            best_sinks = sinks;
        }
    }
    if (best_type) return AimAt(*best_type, best_sinks);
    // Nothing can be sunk at once: damage the carriers (a hit deck cannot
    // launch), or else the ship it hurts most, which a later attack sinks.
    if (known[kCarrier] > 0) return AimAt(kCarrier, 1);
    std::optional<int> most;
    for (int t = 1; t <= kTypesAimedAt; ++t) {
        if (known[static_cast<std::size_t>(t)] == 0) continue;
        if (!most || ExpectedDamageShare(facts, t) > ExpectedDamageShare(facts, *most)) most = t;
    }
    return AimAt(most.value_or(kDestroyer), 1);
}

namespace {

struct AttackOf {
    const TFleet* Attacker = nullptr;
    const TFleet* Target = nullptr;
};

const TFleet* FleetOrNone(const GameState& state, int index) {
    if (index < 0 || index >= kFleetCount) return nullptr;
    return &state.FleetTable[static_cast<std::size_t>(index)];
}

// The fleet whose salvo or strike the record is, and the fleet it attacks:
// the fleet met in this encounter, or the strike's target.
AttackOf FindAttack(const GameState& state, const TAirUnit& attack) {
    for (const TFleet& fleet : state.FleetTable) {
        if (&attack == &fleet.MissileSalvo) return {&fleet, FleetOrNone(state, fleet.EngagedFleet)};
        for (const TAirUnit& unit : fleet.AirUnits) {
            if (&attack == &unit) return {&fleet, FleetOrNone(state, unit.StrikeTarget)};
        }
    }
    return {};
}

std::array<int, 6> KnownByType(const GameState& state, const TFleet& target) {
    const ShipTypeCounts c = KnownCounts(state, target);
    std::array<int, 6> known{};
    for (int t = 1; t <= kTypesAimedAt; ++t) known[static_cast<std::size_t>(t)] = c.Of(t);
    return known;
}

// The average class durability of each ship type: the unit data every
// player can read.
std::array<double, 6> DurabilityByType(const GameState& state) {
    std::array<double, 6> sum{};
    std::array<int, 6> classes{};
    for (const TShip& cls : state.ShipClassTable) {
        const int t = cls.ShipType();
        if (t < 1 || t > kTypesAimedAt || cls.Durability <= 0) continue;
        sum[static_cast<std::size_t>(t)] += cls.Durability;
        ++classes[static_cast<std::size_t>(t)];
    }
    for (std::size_t t = 0; t < sum.size(); ++t) {
        if (classes[t] > 0) sum[t] /= classes[t];
    }
    return sum;
}

// One weapon's expected damage: its power times its chance to hit.
double ExpectedDamage(const AircraftType& type) {
    return type.BombPower * std::clamp(type.BombAccuracy, 0, 100) / 100.0;
}

bool IsSalvo(const TFleet& attacker, const TAirUnit& attack) {
    return &attack == &attacker.MissileSalvo;
}

// The weapons that reach the target and what each does: a salvo's
// missiles, a strike's missiles (aircraft times their missiles), or an
// anti-ground strike's bombers, half as harmful to ships.
void CountWeapons(const GameState& state, const TFleet& attacker, const TAirUnit& attack,
                  AimFacts& facts) {
    if (IsSalvo(attacker, attack)) {
        const int type = FindAircraftType(state, attack.WeaponKey.str());
        facts.Weapons = std::max(0, attack.Counts[1]);
        facts.DamagePerWeapon = type >= 0 ? ExpectedDamage(state.AircraftTypeAt(type)) : 0;
        return;
    }
    double damage = 0;
    int weapons = 0;
    for (std::size_t slot = 0; slot < 2; ++slot) {
        const AircraftType& type = state.AircraftTypeAt(attack.AircraftTypes[slot]);
        const int aircraft = std::max(0, attack.Counts[slot]);
        const int n = attack.AttackKind == 0 ? aircraft * std::max(0, type.MissilesPerAircraft)
                                             : aircraft;
        weapons += n;
        damage += n * ExpectedDamage(type);
    }
    facts.Weapons = weapons;
    facts.DamagePerWeapon = weapons > 0 ? damage / weapons : 0;
    if (attack.AttackKind != 0) facts.DamagePerWeapon *= kBombsAgainstShips;
}

// An installation is aimed at directly, the one the load does full damage
// to first: anti-ship weapons the AA site (which holds no area defence
// either), anti-ground ones the ground base.
std::optional<AttackAim> AimAtInstallation(const GameState& state, const TFleet& target,
                                           int attack_kind) {
    const ShipTypeCounts c = CountShipsByType(state, target);
    const int first = attack_kind == 0 ? kAntiAircraftSite : kGroundBase;
    const int second = attack_kind == 0 ? kGroundBase : kAntiAircraftSite;
    if (c.Of(first) > 0) return AimAt(first, 1);
    if (c.Of(second) > 0) return AimAt(second, 1);
    return std::nullopt;
}

}  // namespace

void AimPlayersAttack(const GameState& state, TAirUnit& attack) {
    const AttackOf found = FindAttack(state, attack);
    if (found.Attacker == nullptr || found.Target == nullptr ||
        found.Attacker->Side != state.PlayerSide)
        return;
    AttackAim aim;
    if (auto at_base = AimAtInstallation(state, *found.Target, attack.AttackKind)) {
        aim = *at_base;
    } else {
        AimFacts facts;
        facts.Known = KnownByType(state, *found.Target);
        facts.Durability = DurabilityByType(state);
        CountWeapons(state, *found.Attacker, attack, facts);
        aim = ChooseAttackAim(facts);
    }
    attack.TargetGroup = aim.Group;
    for (std::size_t i = 0; i < aim.Requests.size(); ++i) attack.TargetRequest[i] = aim.Requests[i];
}

}  // namespace velmora
