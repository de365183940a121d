#include "orders/auto_commander.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "chart/geometry.h"
#include "model/fleet_ops.h"
#include "model/ship_counts.h"
#include "orders/auto_aim.h"
#include "orders/auto_air.h"
#include "orders/auto_knowledge.h"
#include "orders/orders.h"
#include "orders/reorganisation_session.h"

namespace velmora {
namespace {

// Fleet indices of the player's submarine divisions.
constexpr int kFirstSubmarineDivision = 6;
constexpr int kLastSubmarineDivision = 11;
// The name a group of damaged ships sailing home is given.
constexpr const char* kDamagedShipsName = "損傷艦回航隊";
// Anti-ship missiles a ship of each type is expected to fire, for sizing
// up a found fleet the commander has identified (types 0..5).
constexpr std::array<int, 6> kExpectedMissiles{0, 8, 16, 12, 6, 0};
// Our salvo goes first: a group meets a fleet whose salvo is up to this
// much larger than its own.
constexpr double kSalvoOdds = 0.8;

Point StandOff(Point from, Point goal, double keep) {
    const double d = MapDistance(from, goal);
    if (d <= keep) return from;
    return StepToward(from.X, from.Y, goal.X, goal.Y, d - keep);
}

void SailTo(GameState& state, Point goal) {
    while (RemoveNewestWaypoint(state)) {
    }
    const TFleet* fleet = SelectedFleetRecord(state);
    if (fleet == nullptr || fleet->Position == goal) return;
    AddWaypoint(state, goal);
}

// A fleet stops short of its last waypoint, but one whose waypoints are all
// within a turn's reach ends on the newest: the goal given twice puts the
// fleet on it (a convoy lands only within 10 pixels of the base).
void SailOnto(GameState& state, Point goal) {
    SailTo(state, goal);
    const TFleet* fleet = SelectedFleetRecord(state);
    if (fleet != nullptr && fleet->RouteLength > 0) AddWaypoint(state, goal);
}

void SailHome(GameState& state, const TFleet& fleet) {
    if (const auto home = NearestHomeBase(state, fleet.Position))
        SailTo(state, FleetAt(state, *home).Position);
}

int OwnSalvo(const TFleet& fleet) {
    int missiles = 0;
    for (int i = 0; i < ShipsIn(fleet); ++i)
        missiles += std::max(0, fleet.Ships[static_cast<std::size_t>(i)].MissileLoad);
    return missiles;
}

// The salvo a found fleet is expected to fire, from what is known of it;
// a fleet not yet identified is taken for a strong one.
int ExpectedSalvo(const GameState& state, const TFleet& enemy) {
    const ShipTypeCounts c = KnownCounts(state, enemy);
    int identified = 0;
    int missiles = 0;
    for (int t = 1; t < static_cast<int>(kExpectedMissiles.size()); ++t) {
        identified += c.Of(t);
        missiles += c.Of(t) * kExpectedMissiles[static_cast<std::size_t>(t)];
    }
    return missiles + std::max(0, ShipsIn(enemy) - identified) * kExpectedMissiles[kBattleship];
}

bool CanOutmatch(const GameState& state, const TFleet& own, const TFleet& enemy) {
    return OwnSalvo(own) >= kSalvoOdds * ExpectedSalvo(state, enemy);
}

// The found enemy fleet at sea within `reach` that the fleet's salvo can
// outmatch, the most valuable to sink first.
std::optional<int> PreyFor(const GameState& state, const TFleet& own, double reach) {
    std::optional<int> best;
    double best_value = 0;
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& f = FleetAt(state, i);
        if (!IsFoundEnemyAtSea(state, f) || !CanOutmatch(state, own, f)) continue;
        if (MapDistance(own.Position, f.Position) > reach) continue;
        const double value = StrikeValue(state, f);
        if (!best || value > best_value) {
            best = i;
            best_value = value;
        }
    }
    return best;
}

// The nearest found enemy fleet at sea the fleet could not outmatch.
double DistanceToDanger(const GameState& state, const TFleet& own, Point p) {
    double nearest = 1e9;
    for (const TFleet& f : state.FleetTable) {
        if (!IsFoundEnemyAtSea(state, f) || CanOutmatch(state, own, f)) continue;
        nearest = std::min(nearest, MapDistance(p, f.Position));
    }
    return nearest;
}

// A goal that would bring the fleet near a fleet it cannot outmatch is
// given up for its own position, or home when the danger is upon it.
void SailClearOfDanger(GameState& state, const TFleet& fleet, Point goal) {
    if (DistanceToDanger(state, fleet, fleet.Position) < kAutoSurfaceSafety) {
        SailHome(state, fleet);
    } else if (DistanceToDanger(state, fleet, goal) < kAutoSurfaceSafety) {
        SailTo(state, fleet.Position);
    } else {
        SailTo(state, goal);
    }
}

// The loaded convoy a group escorts: the nearest one of ours at sea.
std::optional<int> ConvoyToEscort(const GameState& state, const TFleet& fleet) {
    std::optional<int> nearest;
    double best = 0;
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& f = FleetAt(state, i);
        if (!f.Active || f.Side != state.PlayerSide || &f == &fleet ||
            !CarriesLandingSupplies(state, f) || FleetHasInstallation(state, f))
            continue;
        const double d = MapDistance(fleet.Position, f.Position);
        if (!nearest || d < best) {
            nearest = i;
            best = d;
        }
    }
    return nearest;
}

// Landing at the base puts the supplies ashore as landing points; until a
// base is known the convoy waits under its escort.
void CommandConvoy(GameState& state, const TFleet& fleet) {
    const auto base = NearestEnemyBase(state, fleet.Position);
    if (!base) return;
    const Point goal = FleetAt(state, *base).Position;
    const double danger = std::min(DistanceToDanger(state, fleet, goal),
                                   DistanceToDanger(state, fleet, fleet.Position));
    if (danger < kAutoSurfaceSafety) {
        SailClearOfDanger(state, fleet, goal);
    } else {
        SailOnto(state, goal);
    }
}

// Carriers hold the most valuable found fleet within their strike range,
// out of reach of the enemy's salvoes; with nothing found they close with
// where the enemy is likely until their scouts can cover it.
void CommandCarrierGroup(GameState& state, const TFleet& fleet) {
    const double range = FleetStrikeRange(state, fleet);
    const std::optional<int> target = MostValuableTarget(state, fleet.Position, 1e9);
    Point goal = fleet.Position;
    if (target && !FleetHasInstallation(state, FleetAt(state, *target))) {
        goal = StandOff(fleet.Position, FleetAt(state, *target).Position,
                        range * kAutoStandOffShare);
    } else if (const auto likely = LikelyEnemy(state, fleet)) {
        goal = StandOff(fleet.Position, *likely, range);
    }
    SailClearOfDanger(state, fleet, goal);
}

// A surface group escorts a loaded convoy ahead of it to its base, hunts
// found fleets it can outmatch, and otherwise keeps by our carriers.
void CommandSurfaceGroup(GameState& state, const TFleet& fleet, double hunt_reach) {
    if (const auto convoy = ConvoyToEscort(state, fleet)) {
        const TFleet& escorted = FleetAt(state, *convoy);
        const auto base = NearestEnemyBase(state, escorted.Position);
        SailTo(state, base ? FleetAt(state, *base).Position : escorted.Position);
        return;
    }
    if (const auto prey = PreyFor(state, fleet, hunt_reach)) {
        SailTo(state, FleetAt(state, *prey).Position);
        return;
    }
    std::optional<Point> cover;
    for (const TFleet& f : state.FleetTable) {
        if (f.Active && f.Side == state.PlayerSide && &f != &fleet && HasCarriers(state, f) &&
            !FleetHasInstallation(state, f))
            cover = f.Position;
    }
    if (cover) {
        SailClearOfDanger(state, fleet, *cover);
    } else {
        SailHome(state, fleet);
    }
}

// The ships of the fleet below the retire share, by slot.
std::vector<int> DamagedShips(const GameState& state, const TFleet& fleet) {
    std::vector<int> rows;
    for (int i = 0; i < ShipsIn(fleet); ++i) {
        if (ShipDurabilityShare(state, fleet.Ships[static_cast<std::size_t>(i)]) < kAutoRetireShare)
            rows.push_back(i);
    }
    return rows;
}

// Damaged ships leave a fleet still fit to fight, as a group of their own
// that sails home (a ship repairs nothing at sea, and a damaged ship is the
// first to sink). True when a group was split off.
bool SplitOffDamagedShips(GameState& state, RecordingFrontend& ui, int index) {
    const std::vector<int> rows = DamagedShips(state, FleetAt(state, index));
    if (rows.empty() || static_cast<int>(rows.size()) >= ShipsIn(FleetAt(state, index)))
        return false;
    auto session = ReorganisationSession::Split(state);
    if (!session) return false;
    // From the last row, so that the rows still to move keep their places.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        session->PickLeft(*row);
        session->MoveRight(state);
    }
    ReorganisationNames names = session->OpeningNames(state, {});
    names.RightCommander = names.LeftCommander;
    names.RightName = kDamagedShipsName;
    session->Decide(state, names);
    session->Close(state, ui);
    if (SelectFleet(state, ui, session->RightFleet()))
        SailHome(state, FleetAt(state, session->RightFleet()));
    return SelectFleet(state, ui, index);
}

bool IsSubmarineDivision(int index) {
    return index >= kFirstSubmarineDivision && index <= kLastSubmarineDivision;
}

void CommandFleet(GameState& state, RecordingFrontend& ui, int index) {
    if (!SelectFleet(state, ui, index)) return;
    if (RoleOf(state, index) != FleetRole::kRetiring && !HasCarriers(state, FleetAt(state, index)))
        SplitOffDamagedShips(state, ui, index);
    CommandAirArm(state, ui, index);
    const TFleet& fleet = FleetAt(state, index);
    switch (RoleOf(state, index)) {
        case FleetRole::kBase:
            return;
        case FleetRole::kRetiring:
            SailHome(state, fleet);
            return;
        case FleetRole::kConvoy:
            CommandConvoy(state, fleet);
            return;
        case FleetRole::kCarrierGroup:
            CommandCarrierGroup(state, fleet);
            return;
        case FleetRole::kSubmarines:
            // Submarine divisions raid: they hunt over the whole map.
            CommandSurfaceGroup(state, fleet, 1e9);
            return;
        case FleetRole::kSurfaceGroup:
            CommandSurfaceGroup(state, fleet, kAutoHuntReach);
            return;
    }
}

// A damaged carrier takes its whole fleet home: its escorts' defence is
// what keeps it afloat.
bool CarrierIsDamaged(const GameState& state, const TFleet& fleet) {
    for (int i = 0; i < ShipsIn(fleet); ++i) {
        const TShip& ship = fleet.Ships[static_cast<std::size_t>(i)];
        if (state.ShipTypeOf(ship) == kCarrier && ShipDurabilityShare(state, ship) < kAutoRetireShare)
            return true;
    }
    return false;
}

}  // namespace

FleetRole RoleOf(const GameState& state, int index) {
    const TFleet& fleet = FleetAt(state, index);
    if (FleetHasInstallation(state, fleet)) return FleetRole::kBase;
    if (DurabilityShare(state, fleet) < kAutoRetireShare || CarrierIsDamaged(state, fleet))
        return FleetRole::kRetiring;
    if (CarriesLandingSupplies(state, fleet)) return FleetRole::kConvoy;
    if (HasCarriers(state, fleet)) return FleetRole::kCarrierGroup;
    if (IsSubmarineDivision(index)) return FleetRole::kSubmarines;
    return FleetRole::kSurfaceGroup;
}

void CommandPlayerFleets(GameState& state, RecordingFrontend& ui) {
    ui.AimUnansweredAttacksWith([&state](TAirUnit& attack) { AimPlayersAttack(state, attack); });
    const int selected = state.SelectedFleet;
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& fleet = FleetAt(state, i);
        if (fleet.Active && fleet.Side == state.PlayerSide) CommandFleet(state, ui, i);
    }
    if (selected < kFleetCount) SelectFleet(state, ui, selected);
}

}  // namespace velmora
