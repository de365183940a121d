/*
 * Makes the computer side's air decisions for each active non-player fleet, in a fixed order. It
 * launches ready groups at the fleet's target, stocks search and patrol aircraft, then forms new
 * strike groups from the hangar. Every step draws aircraft from HangarCounts (index 0 fighters, 1
 * attackers, 2 scouts) through TakeFromHangar and is limited by free deck places, which are
 * standby capacity minus aircraft on deck. Random choices use GameState's rolls.
 */
#include "enemy/air_operations.h"

#include <algorithm>
#include <cmath>

#include "air/air_units.h"
#include "air/search.h"
#include "chart/geometry.h"
#include "combat/attack_targets.h"
#include "enemy/enemy_turn.h"
#include "model/fleet_ops.h"
#include "model/ship_counts.h"

namespace velmora {
namespace {

constexpr int kMaxGroupsForming = 2;
constexpr int kMinFreeDeckPlaces = 5;  // a group needs more than this
constexpr int kFighterSweepMinimum = 11;
constexpr int kAssaultStance = 3;

TFleet& FleetAt(GameState& state, int index) {
    return state.FleetTable[static_cast<std::size_t>(index)];
}

// The result is negative when more aircraft are on deck than standby capacity allows; callers
// treat anything at or below their threshold as no room.
int FreeDeckPlaces(const TFleet& fleet) {
    return DeckStandbyCapacity(fleet) - AircraftOnDeck(fleet);
}

int Trunc(double v) {
    return static_cast<int>(std::trunc(v));
}

// Moves up to `want` aircraft of a category out of the hangar; returns how
// many moved (never below 0).
int TakeFromHangar(TFleet& fleet, std::size_t category, int want) {
    // Clamping to the hangar count and to 0 means a negative want or an empty hangar moves
    // nothing. For example, asking for 7 with 4 in the hangar moves 4 and leaves 0.
    const int moved = std::max(0, std::min(want, fleet.HangarCounts[category]));
    fleet.HangarCounts[category] -= moved;
    return moved;
}

bool TargetOpenToStrikes(const GameState& state, int target) {
    // An index outside the table, such as -1 for no target, counts as closed.
    if (target < 0 || target >= kFleetCount) return false;
    const TFleet& fleet = state.FleetTable[static_cast<std::size_t>(target)];
    return fleet.Active && fleet.DetectLevel > 0 && !FleetHasFortress(state, fleet);
}

// A barely seen target is found only by luck, better if the enemy has
// already seen us (the strike can follow his search aircraft home).
bool LaunchesAtBarelySeen(GameState& state, const TFleet& fleet) {
    // The first roll can launch on its own; the second is rolled only when this fleet's own
    // DetectLevel is above 0.
    if (state.Roll(100) < 30) return true;
    return fleet.DetectLevel > 0 && state.Roll(100) < 70;
}

int MissilesPerAircraft(const GameState& state, const TFleet& fleet, std::size_t category) {
    return state.AircraftTypeAt(fleet.AirTypes[category]).MissilesPerAircraft;
}

// Fighters for a new group; false when the slot ends without any.
bool AddGroupFighters(GameState& state, TFleet& fleet, TAirUnit& unit, bool first_group) {
    // Only the first group takes fighters, 0.8 of the fighter total under assault stance and 0.7
    // otherwise, capped by free deck places. For example, 20 fighters under assault give 16, and
    // with 10 free places only 10. Later groups take no fighters, so they return false unless the
    // unit already held some.
    if (first_group) {
        const double share = fleet.Stance == kAssaultStance ? 0.8 : 0.7;
        int fighters = Trunc(FighterTotal(state, fleet) * share);
        fighters = std::min(fighters, FreeDeckPlaces(fleet));
        unit.Counts[0] += TakeFromHangar(fleet, 0, fighters);
    }
    return unit.Counts[0] > 0;
}

// Patrol and search aircraft already launched are subtracted from deck capacity when sizing a
// group.
int LaunchedNearStart(const TFleet& fleet) {
    return fleet.CapLaunched[0] + fleet.CapLaunched[1] + fleet.ScoutLaunched[0] +
           fleet.ScoutLaunched[1];
}

void FormGroup(GameState& state, TFleet& fleet, TAirUnit& unit, bool first_group) {
    if (!AddGroupFighters(state, fleet, unit, first_group)) return;

    const int launched = LaunchedNearStart(fleet);
    int cap = DeckStandbyCapacity(fleet);
    int room = std::max(0, cap - AircraftOnDeck(fleet));
    const int attackers = AttackerTotal(state, fleet);
    const int scouts = ScoutTotal(state, fleet);
    // w is the attackers' share of the capacity left after the group's fighters and launched
    // aircraft. For example, cap 30, 10 fighters and 4 launched allow 16; with 12 attackers and 4
    // scouts, min(12,16)=12 becomes trunc(12*12/16)=9. The divisor of 1 avoids dividing by zero
    // when there are neither attackers nor scouts.
    int w = std::min(attackers, cap - unit.Counts[0] - launched);
    const int divisor = attackers + scouts == 0 ? 1 : attackers + scouts;
    w = std::max(0, Trunc(static_cast<double>(attackers) * w / divisor));
    int m = std::min(w, room);
    // When the hangar holds fewer attackers than w and w fits the room, the hangar count is used
    // as the candidate number instead.
    if (fleet.HangarCounts[1] < w && w <= room) m = fleet.HangarCounts[1];

    double factor = 1.0;
    ChooseAttackTargets(state, fleet, unit, factor, MissilesPerAircraft(state, fleet, 1) * m,
                        MissilesPerAircraft(state, fleet, 0) * w);
    // ChooseAttackTargets may change factor, and the attackers actually taken are the candidates
    // scaled by it and capped by the hangar. For example, 9 candidates with factor 0.5 take 4.
    const int n = std::min(Trunc(m * factor), fleet.HangarCounts[1]);
    unit.Counts[1] += TakeFromHangar(fleet, 1, n);

    // Scouts join only when the factor stayed at 1.0. Capacity and room are read again after the
    // attackers have left the hangar.
    if (factor == 1.0) {
        cap = DeckStandbyCapacity(fleet);
        room = std::max(0, cap - AircraftOnDeck(fleet));
        const int want = std::min(scouts, cap - unit.Counts[0] - std::min(w, room) - launched);
        unit.Counts[2] += TakeFromHangar(fleet, 2, std::min(want, room));
    }

    // A group with fewer than 11 fighters and no attackers or scouts is dissolved, and its
    // fighters return to the hangar; the unit keeps its state.
    if (unit.Counts[0] < kFighterSweepMinimum && unit.Counts[1] == 0 && unit.Counts[2] == 0) {
        fleet.HangarCounts[0] += unit.Counts[0];
        unit.Counts[0] = 0;
        return;
    }
    // As the player's formation does: a fleet made by a split or a merge
    // flies the types it has now, not those its slot held at the start.
    for (std::size_t k = 0; k < 3; ++k) unit.AircraftTypes[k] = AircraftTypeByte(fleet.AirTypes[k]);
    unit.State = 1;
}

}  // namespace

// Each ready unit within strike range of the target launches. Against a barely seen target
// (DetectLevel 1), a unit launches only when LaunchesAtBarelySeen allows it, and it goes astray
// when a roll exceeds Hour*10. For example, at hour 3 any roll above 30 sends it astray.
void LaunchComputerStrikes(GameState& state, int f) {
    TFleet& fleet = FleetAt(state, f);
    const int target = fleet.TargetFleet;
    if (!TargetOpenToStrikes(state, target)) return;
    const TFleet& enemy = FleetAt(state, target);
    for (TAirUnit& unit : fleet.AirUnits) {
        if (unit.State != kAirReady) continue;
        if (MapDistance(fleet.Position, enemy.Position) > StrikeRange(state, unit)) continue;
        if (enemy.DetectLevel == 1) {
            if (!LaunchesAtBarelySeen(state, fleet)) continue;
            unit.StrikeTarget = static_cast<std::uint8_t>(target);
            unit.State = kAirOutbound;
            if (state.Roll(100) > state.Hour * 10) unit.StrikeTarget = kAstrayStrike;
            continue;
        }
        unit.StrikeTarget = static_cast<std::uint8_t>(target);
        unit.State = kAirOutbound;
    }
}

void AssignComputerSearch(GameState& state, int f) {
    TFleet& fleet = FleetAt(state, f);
    // Search aircraft are stocked only when none are ready.
    if (fleet.ScoutReady != 0) return;
    const int room = FreeDeckPlaces(fleet);
    if (room <= 0 || HangarTotal(fleet) <= 0) return;
    const int scouts = ScoutTotal(state, fleet);
    // n is 5 per carrier, but with fewer than 6 scouts it is 30% of them: 5 scouts give 1 and 3
    // give 0.
    int n = 5;
    if (scouts < 6) n = Trunc(scouts * 0.3);
    n = std::min(n, 5);
    const ShipTypeCounts counts = CountShipsByType(state, fleet);
    int want = 0;
    // A fleet without an installation wants at most n scouts when it is short of carriers*n, and
    // otherwise carriers*n capped at 5. For example, 2 carriers with 20 scouts want 5.
    if (!FleetHasInstallation(state, fleet)) {
        const int carriers = counts.Of(kCarrier);
        if (scouts < carriers * n) {
            want = scouts < n ? scouts : n;
        } else {
            want = std::min(carriers * n, 5);
        }
    } else if (scouts < n) {
        want = scouts;
    } else {
        // A fleet with an installation wants n per ground base, up to 20.
        want = std::min(counts.Of(kGroundBase) * n, 20);
    }
    fleet.ScoutReady += TakeFromHangar(fleet, 2, std::min(want, room));
}

void AssignComputerPatrol(GameState& state, int f) {
    TFleet& fleet = FleetAt(state, f);
    if (fleet.CapReady != 0) return;
    const int room = FreeDeckPlaces(fleet);
    if (room <= 0 || HangarTotal(fleet) <= 0) return;
    // Under assault stance no patrol is kept, because a share of 0 makes want 0. Otherwise a
    // quarter of the fighters is kept, for example 4 of 18.
    const double share = fleet.Stance == kAssaultStance ? 0.0 : 0.25;
    const int want = Trunc(FighterTotal(state, fleet) * share);
    if (want == 0) return;
    fleet.CapReady += TakeFromHangar(fleet, 0, std::min(want, room));
}

void FormComputerGroups(GameState& state, int f) {
    TFleet& fleet = FleetAt(state, f);
    for (TAirUnit& unit : fleet.AirUnits) {
        // ReadyGroupCount is read again for each unit, so a group formed earlier in this loop
        // counts. The first group is the one formed while none is forming.
        const int forming = ReadyGroupCount(fleet);
        if (forming >= kMaxGroupsForming || FreeDeckPlaces(fleet) <= kMinFreeDeckPlaces) continue;
        if (unit.State != kAirIdle || HangarTotal(fleet) <= 0) continue;
        FormGroup(state, fleet, unit, forming == 0);
    }
}

void ComputerAirOperations(GameState& state, Frontend&) {
    // Player fleets and inactive fleets are skipped; for each other fleet the four steps run in
    // this order.
    for (int f = 0; f < kFleetCount; ++f) {
        const TFleet& fleet = FleetAt(state, f);
        if (!fleet.Active || fleet.Side == state.PlayerSide) continue;
        LaunchComputerStrikes(state, f);
        AssignComputerSearch(state, f);
        AssignComputerPatrol(state, f);
        FormComputerGroups(state, f);
    }
}

}  // namespace velmora
