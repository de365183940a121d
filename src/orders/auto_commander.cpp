#include "orders/auto_commander.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "air/air_units.h"
#include "air/search.h"
#include "chart/geometry.h"
#include "model/fleet_ops.h"
#include "model/ship_counts.h"
#include "orders/formation_session.h"
#include "orders/orders.h"

namespace velmora {
namespace {

constexpr int kSectors = 8;
constexpr double kSectorProbe = 20.0;

int ShipsIn(const TFleet& fleet) {
    return std::clamp(fleet.ShipCount, 0, kShipSlots);
}

double DurabilityShare(const GameState& state, const TFleet& fleet) {
    long long now = 0;
    long long full = 0;
    for (int i = 0; i < ShipsIn(fleet); ++i) {
        const TShip& ship = fleet.Ships[static_cast<std::size_t>(i)];
        now += std::max(0, ship.Durability);
        full += std::max(0, state.ClassOf(ship).Durability);
    }
    return full > 0 ? static_cast<double>(now) / static_cast<double>(full) : 1.0;
}

long long TotalDurabilityOf(const TFleet& fleet) {
    long long total = 0;
    for (int i = 0; i < ShipsIn(fleet); ++i)
        total += std::max(0, fleet.Ships[static_cast<std::size_t>(i)].Durability);
    return total;
}

// The index of the record of `table` nearest to `from` that `wanted` accepts.
template <std::size_t N, typename Wanted>
std::optional<int> Nearest(const std::array<TFleet, N>& table, Point from, Wanted wanted) {
    std::optional<int> nearest;
    double best = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (!table[i].Active || !wanted(table[i])) continue;
        const double d = MapDistance(from, table[i].Position);
        if (!nearest || d < best) {
            nearest = static_cast<int>(i);
            best = d;
        }
    }
    return nearest;
}

std::optional<Point> PositionOf(const GameState& state, std::optional<int> fleet) {
    if (!fleet) return std::nullopt;
    return state.FleetTable[static_cast<std::size_t>(*fleet)].Position;
}

bool IsFoundEnemy(const GameState& state, const TFleet& f) {
    return f.Side != state.PlayerSide && f.DetectLevel > 0;
}

// The nearest computer fleet the player's side has found, if any.
std::optional<int> NearestSightedEnemy(const GameState& state, const TFleet& fleet) {
    return Nearest(state.FleetTable, fleet.Position,
                   [&](const TFleet& f) { return IsFoundEnemy(state, f); });
}

// The nearest contact marker on the player's map: where an enemy may be.
// Marker 0 is never used.
std::optional<Point> NearestMarker(const GameState& state, const TFleet& fleet) {
    const auto j = Nearest(state.ContactTable, fleet.Position,
                           [&](const TFleet& m) { return &m != &state.ContactTable[0]; });
    if (!j) return std::nullopt;
    return state.ContactTable[static_cast<std::size_t>(*j)].Position;
}

std::optional<Point> NearestHomeBase(const GameState& state, const TFleet& fleet) {
    return PositionOf(state, Nearest(state.FleetTable, fleet.Position, [&](const TFleet& f) {
                          return f.Side == state.PlayerSide && FleetHasInstallation(state, f);
                      }));
}

// The nearest base of the computer's that the player's side knows of and a
// landing can take: a fortress is left alone.
std::optional<Point> NearestEnemyBase(const GameState& state, const TFleet& fleet) {
    return PositionOf(state, Nearest(state.FleetTable, fleet.Position, [&](const TFleet& f) {
                          return IsFoundEnemy(state, f) && FleetHasInstallation(state, f) &&
                                 !FleetHasFortress(state, f);
                      }));
}

// A landing convoy: transports with supplies still aboard.
bool CarriesLandingSupplies(const GameState& state, const TFleet& fleet) {
    for (int i = 0; i < ShipsIn(fleet); ++i) {
        const TShip& ship = fleet.Ships[static_cast<std::size_t>(i)];
        if (state.ShipTypeOf(ship) == kTransport && ship.Supplies > 0) return true;
    }
    return false;
}

int CarrierStrikeRange(const GameState& state, const TFleet& fleet) {
    if (CountShipsByType(state, fleet).Of(kCarrier) == 0) return 0;
    int range = 0;
    for (std::size_t c = 0; c < 2; ++c) {
        const int type = fleet.AirTypes[c];
        if (type > 0) range = std::max(range, state.AircraftTypeAt(type).Range);
    }
    return range;
}

// The point short of `goal` that leaves `keep` pixels to it (the fleet's own
// position when it is that close already).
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

// Search the three sectors facing `towards`, and no others.
void SearchTowards(GameState& state, Point towards) {
    TFleet* fleet = SelectedFleetRecord(state);
    if (fleet == nullptr) return;
    const int facing = SectorOf(fleet->Position, towards, 1e9);
    MapOverlay overlay;
    for (int s = 0; s < kSectors; ++s) {
        const bool want = facing != kNoSector && (s == facing || s == (facing + 1) % kSectors ||
                                                  s == (facing + kSectors - 1) % kSectors);
        if ((fleet->SearchSectors[static_cast<std::size_t>(s)] != 0) == want) continue;
        const Point probe =
            PolarOffset(fleet->Position.X, fleet->Position.Y, 22.5 + 45.0 * s, kSectorProbe);
        ToggleSearchSector(state, probe, overlay);
    }
}

// Types `count` into a box of the formation window; the window holds it at
// its maximum and refuses what does not fit the deck.
void Enter(FormationSession& session, RecordingFrontend& ui, FormationBox box, int count,
           int g = 0) {
    if (count <= 0) return;
    ui.ClearAnswers();
    ui.Answer(std::to_string(count));
    session.EditCount(ui, box, g);
    ui.ClearAnswers();
}

int DeckRoom(const FormationSession& session) {
    int used = session.Patrol();
    for (int g = 0; g < kStrikeGroups; ++g) {
        if (session.InTheAir(g)) continue;
        for (int n : session.Group(g).Counts) used += n;
    }
    return session.DeckCapacity() - used;
}

bool GroupIsEmpty(const FormationSession& session, int g) {
    const auto& counts = session.Group(g).Counts;
    return !session.InTheAir(g) && counts[0] + counts[1] + counts[2] == 0;
}

// Patrol over the fleet, search aircraft out, and one new strike group from
// what the hangar and the deck still hold; loaded against ground when the
// enemy in sight is a base.
void FormAirGroups(GameState& state, RecordingFrontend& ui, int index, bool ground_target) {
    FormationSession session(state, index);
    if (session.DeckCapacity() <= 0) return;
    if (session.Patrol() == 0) {
        // Found by the enemy's search aircraft, a fleet can expect a raid.
        const bool found = state.FleetTable[static_cast<std::size_t>(index)].DetectLevel > 0;
        const double share = found ? kAutoFoundPatrolShare : kAutoPatrolShare;
        const int patrol = static_cast<int>(session.Hangar()[0] * share);
        Enter(session, ui, FormationBox::kPatrol, std::min(patrol, DeckRoom(session)));
    }
    if (session.Search() == 0) Enter(session, ui, FormationBox::kSearch, kAutoScouts);
    for (int g = 0; g < kStrikeGroups; ++g) {
        if (!GroupIsEmpty(session, g)) continue;
        const int room = DeckRoom(session);
        const int fighters = std::min(session.Hangar()[0], room / 3);
        Enter(session, ui, FormationBox::kFighters, fighters, g);
        Enter(session, ui, FormationBox::kAttackers, std::min(session.Hangar()[1], room - fighters), g);
        if (ground_target && !GroupIsEmpty(session, g)) {
            ui.Answer("yes");
            session.ChangeLoad(ui, g, 1);
            ui.ClearAnswers();
        }
        break;
    }
    session.Decide();
}

// What the player's side knows a found fleet holds, by type.
ShipTypeCounts KnownCounts(const GameState& state, const TFleet& f) {
    return CountShipsByType(state, f, f.DetectLevel);
}

// The closest of the player's bases and loaded convoys to a point.
double DistanceToWhatWeGuard(const GameState& state, Point p) {
    double nearest = 1e9;
    for (const TFleet& own : state.FleetTable) {
        if (!own.Active || own.Side != state.PlayerSide) continue;
        if (!FleetHasInstallation(state, own) && !CarriesLandingSupplies(state, own)) continue;
        nearest = std::min(nearest, MapDistance(own.Position, p));
    }
    return nearest;
}

// How much a found fleet at sea is worth striking: carriers far above all,
// then fleets closing on our bases and convoys, then the known ships.
double StrikeValue(const GameState& state, const TFleet& target) {
    const ShipTypeCounts c = KnownCounts(state, target);
    double value = 1000.0 * c.Of(kCarrier) + 30.0 * c.Of(kBattleship) + 20.0 * c.Of(kTransport) +
                   10.0 * c.Of(kCruiser) + 5.0 * c.Of(kDestroyer) + 1.0;
    if (DistanceToWhatWeGuard(state, target.Position) < kAutoThreatReach) value += 200.0;
    return value;
}

// The target for a weapon load among found enemies within `reach`: for the
// anti-ship load the most valuable fleet at sea, for the anti-ground load
// the nearest base. Fortresses are left alone.
std::optional<int> TargetFor(const GameState& state, const TFleet& fleet, int load, double reach) {
    std::optional<int> best;
    double best_value = 0;
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& f = state.FleetTable[static_cast<std::size_t>(i)];
        if (!f.Active || !IsFoundEnemy(state, f) || FleetHasFortress(state, f)) continue;
        if (FleetHasInstallation(state, f) != (load == 1) || TotalDurabilityOf(f) <= 0) continue;
        const double d = MapDistance(fleet.Position, f.Position);
        if (d > reach) continue;
        const double value = load == 1 ? 1000.0 - d : StrikeValue(state, f);
        if (!best || value > best_value) {
            best = i;
            best_value = value;
        }
    }
    return best;
}

int LongestStrikeRange(const GameState& state, const TFleet& own, int load) {
    int range = 0;
    for (const TAirUnit& unit : own.AirUnits) {
        if (unit.AttackKind == load) range = std::max(range, StrikeRange(state, unit));
    }
    return range + kPlayerRangeAllowance;
}

// By day, every ready group within reach of a target for its load takes off.
void LaunchStrikes(GameState& state, RecordingFrontend& ui, int index) {
    if (!IsLaunchHour(state.Hour)) return;
    const TFleet& own = state.FleetTable[static_cast<std::size_t>(index)];
    for (int load = 0; load <= 1; ++load) {
        const std::optional<int> target =
            TargetFor(state, own, load, LongestStrikeRange(state, own, load));
        if (!target) continue;
        const double d =
            MapDistance(own.Position, state.FleetTable[static_cast<std::size_t>(*target)].Position);
        LaunchSession launch(state, index);
        bool any = false;
        for (int g = 0; g < kStrikeGroups; ++g) {
            const TAirUnit& unit = own.AirUnits[static_cast<std::size_t>(g)];
            if (unit.AttackKind != load || !launch.CanSelect(g) ||
                d > StrikeRange(state, unit) + kPlayerRangeAllowance)
                continue;
            ui.ClearAnswers();
            ui.Answer("yes");
            any = launch.SelectGroup(ui, g) || any;
        }
        ui.ClearAnswers();
        if (any) {
            launch.Launch(ui, *target);
        } else {
            launch.Close();
        }
    }
}

bool IsSurfaceGroup(const GameState& state, const TFleet& fleet) {
    const ShipTypeCounts c = CountShipsByType(state, fleet);
    return c.Of(kCarrier) == 0 && c.Of(kBattleship) + c.Of(kCruiser) + c.Of(kDestroyer) > 0 &&
           !FleetHasInstallation(state, fleet);
}

// The loaded convoy a surface group escorts: the nearest one at sea.
std::optional<int> ConvoyToEscort(const GameState& state, const TFleet& fleet) {
    return Nearest(state.FleetTable, fleet.Position, [&](const TFleet& f) {
        return f.Side == state.PlayerSide && &f != &fleet && CarriesLandingSupplies(state, f) &&
               !FleetHasInstallation(state, f);
    });
}

void CommandFleet(GameState& state, RecordingFrontend& ui, int index) {
    if (!SelectFleet(state, ui, index)) return;
    const TFleet& fleet = state.FleetTable[static_cast<std::size_t>(index)];
    const Point centre{kMapWidth / 2, kMapHeight / 2};
    const std::optional<int> enemy = NearestSightedEnemy(state, fleet);
    const std::optional<Point> marker = NearestMarker(state, fleet);
    const Point look = enemy ? state.FleetTable[static_cast<std::size_t>(*enemy)].Position
                             : marker.value_or(centre);
    SearchTowards(state, look);
    const bool ground_target =
        enemy && FleetHasInstallation(state, state.FleetTable[static_cast<std::size_t>(*enemy)]);
    FormAirGroups(state, ui, index, ground_target);
    LaunchStrikes(state, ui, index);
    if (FleetHasInstallation(state, fleet)) return;

    if (DurabilityShare(state, fleet) < kAutoRetireShare) {
        if (const auto home = NearestHomeBase(state, fleet)) SailTo(state, *home);
        return;
    }
    if (CarriesLandingSupplies(state, fleet)) {
        // Landing at the base puts the supplies ashore as landing points;
        // until one is known the convoy waits under its escort.
        if (const auto base = NearestEnemyBase(state, fleet)) SailOnto(state, *base);
        return;
    }
    if (IsSurfaceGroup(state, fleet)) {
        // The escort keeps with the convoy and goes ahead of it to the base.
        if (const auto convoy = ConvoyToEscort(state, fleet)) {
            const TFleet& escorted = state.FleetTable[static_cast<std::size_t>(*convoy)];
            const auto base = NearestEnemyBase(state, escorted);
            SailTo(state, base ? *base : escorted.Position);
            return;
        }
    }
    const int strike_range = CarrierStrikeRange(state, fleet);
    if (enemy) {
        const double keep = strike_range > 0 ? strike_range * kAutoStandOffShare : 0.0;
        SailTo(state, StandOff(fleet.Position, look, keep));
        return;
    }
    if (marker) SailTo(state, StandOff(fleet.Position, *marker, strike_range * 0.5));
}

}  // namespace

void CommandPlayerFleets(GameState& state, RecordingFrontend& ui) {
    const int selected = state.SelectedFleet;
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& fleet = state.FleetTable[static_cast<std::size_t>(i)];
        if (fleet.Active && fleet.Side == state.PlayerSide) CommandFleet(state, ui, i);
    }
    if (selected < kFleetCount) SelectFleet(state, ui, selected);
}

}  // namespace velmora
