/*
 * Plans the computer side's fleets each turn. ComputerFleetOrders clears stale plans in the small
 * hours, orders each computer fleet in play through OrderOneFleet, and after nightfall sends
 * carrier and fortress fleets to the south edge. OrderOneFleet scuttles crippled ships and replans
 * a fleet without a route. It then applies the night and carrier rules, splits off slow ships and
 * escorts, merges fleets, picks a target in sight and routes transports. Finally it restores the
 * old course if the new one would turn back. PlanComputerFleet sets the aim point (LastSighting)
 * through ChooseComputerTarget and then a destination by fleet make-up, and the split_now flags
 * keep fleets split this turn out of merges.
 */
#include "enemy/fleet_planning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "air/air_units.h"
#include "air/search.h"
#include "chart/geometry.h"
#include "enemy/enemy_turn.h"
#include "enemy/route_search.h"
#include "model/fleet_ops.h"
#include "model/scuttle.h"
#include "model/ship_counts.h"

namespace velmora {
namespace {

constexpr int kNightHour = 18;
constexpr int kDuskHour = 19;
constexpr int kFirstComputerFleet = kPlayerFleetLast + 1;
// Transports look for a supply base only among fleets up to this index.
constexpr int kLastSupplyBaseIndex = 20;
constexpr int kAimStampAfterSighting = 5;
constexpr int kFarSouthAimY = 800;
constexpr int kMaxMergedShips = 21;
constexpr int kScatterTries = 10;

TFleet& FleetAt(GameState& state, int index) {
    return state.FleetTable[static_cast<std::size_t>(index)];
}

int ShipsIn(const TFleet& fleet) {
    return std::clamp(fleet.ShipCount, 0, kShipSlots);
}

bool InPlayOfSide(const TFleet& fleet, std::uint8_t side) {
    return fleet.Active && fleet.Side == side;
}
bool IsComputerFleetInPlay(const GameState& state, const TFleet& fleet) {
    return InPlayOfSide(fleet, state.ComputerSide);
}

int CountOf(const GameState& state, const TFleet& fleet, int type) {
    return CountShipsByType(state, fleet).Of(type);
}

// A fleet without ships has no supplies.
bool FleetHasSupplies(const TFleet& fleet) {
    for (int i = 0; i < ShipsIn(fleet); ++i) {
        if (fleet.Ships[static_cast<std::size_t>(i)].Supplies > 0) return true;
    }
    return false;
}

// Carriers per ship manoeuvring (Manoeuvre not 0); 0 when none manoeuvres.
double CarrierShare(const GameState& state, const TFleet& fleet) {
    // Carriers are counted over all ships but divided by the manoeuvring ones, so the share can
    // exceed 1. For example, 2 carriers with 1 manoeuvring ship give 2.0, and 3 carriers among 4
    // manoeuvring ships give 0.75, below the south threshold.
    int manoeuvring = 0;
    for (int i = 0; i < ShipsIn(fleet); ++i) {
        if (fleet.Ships[static_cast<std::size_t>(i)].Manoeuvre != 0) ++manoeuvring;
    }
    if (manoeuvring == 0) return 0.0;
    return static_cast<double>(CountOf(state, fleet, kCarrier)) / manoeuvring;
}
constexpr double kCarrierShareForSouth = 0.8;

// The goal becomes both destination and first waypoint; route_length 0 leaves it as destination
// only, and 1 keeps it as a waypoint.
void SetSingleWaypoint(TFleet& fleet, Point goal, int route_length) {
    fleet.Destination = goal;
    fleet.Route[0] = goal;
    fleet.RouteLength = route_length;
}

// The last fleet (highest index) of the side in play that holds an
// installation; -1 when none does.
int LastBaseOfSide(const GameState& state, std::uint8_t side) {
    // Later matches overwrite earlier ones, so the highest index wins.
    int base = -1;
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& fleet = state.FleetTable[static_cast<std::size_t>(i)];
        if (InPlayOfSide(fleet, side) && FleetHasInstallation(state, fleet)) base = i;
    }
    return base;
}
// This returns the lowest matching index up to last_index, skipping except.
int FirstBaseOfSide(const GameState& state, std::uint8_t side, int last_index, int except) {
    for (int i = 0; i <= last_index && i < kFleetCount; ++i) {
        const TFleet& fleet = state.FleetTable[static_cast<std::size_t>(i)];
        if (i != except && InPlayOfSide(fleet, side) && FleetHasInstallation(state, fleet))
            return i;
    }
    return -1;
}

bool AnyPlayerFleetInPlay(const GameState& state) {
    for (const TFleet& fleet : state.FleetTable) {
        if (InPlayOfSide(fleet, state.PlayerSide)) return true;
    }
    return false;
}

void SetAim(TFleet& fleet, Point aim, int stamp) {
    fleet.LastSighting = {aim.X, aim.Y, stamp};
}

int Jitter(GameState& state, int range) {
    // Subtracting a second roll of the same range centres the offset on zero.
    int offset = state.Roll(range);
    offset -= state.Roll(range);
    return offset;
}

// A new aim point is blurred by the target's speed: the computer knows
// roughly, not exactly, where the fleet is heading.
Point JitteredAim(GameState& state, Point aim, const TFleet& target) {
    // For example, speed 20 gives a range of 30 on each axis.
    const int range = 3 * static_cast<int>(target.Speed) / 2;
    aim.X += Jitter(state, range);
    aim.Y += Jitter(state, range);
    return aim;
}

Point PredictedAim(GameState& state, const TFleet& target, int base) {
    // With a base, the target's position is advanced 5 steps toward that base; otherwise its
    // current position is used.
    Point aim =
        base >= 0 ? AdvanceTowards(state, target, FleetAt(state, base), 5) : target.Position;
    return JitteredAim(state, aim, target);
}

int SetupPriority(const GameState& state, const TFleet& fleet, bool computer_has_base) {
    const ShipTypeCounts c = CountShipsByType(state, fleet);
    // A carrierless fleet gets 10000 when the computer holds a base, outranking any fleet whose
    // weighted sum stays below that. For example, 2 battleships, 1 carrier and 3 destroyers weigh
    // 10+10+3=23.
    if (c.Of(kCarrier) == 0 && computer_has_base) return 10000;
    return 5 * c.Of(kBattleship) + 10 * c.Of(kCarrier) + 2 * c.Of(kCruiser) + c.Of(kDestroyer) +
           8 * c.Of(kTransport);
}

int SightingPriority(GameState& state, const TFleet& fleet) {
    const int level = fleet.DetectLevel;
    // Ships are counted as far as the detect level shows them. A barely seen fleet scores
    // Roll(10)+1, a level-2 fleet scores a roll plus its ship count, and only a better seen fleet
    // gets the weighted sum.
    const ShipTypeCounts c = CountShipsByType(state, fleet, level);
    if (level == 1) return state.Roll(10) + 1;
    if (level == 2) return state.Roll(8) + c.Ships;
    return 5 * c.Of(kBattleship) + 10 * c.Of(kCarrier) + 2 * c.Of(kCruiser) + c.Of(kDestroyer) +
           8 * c.Of(kTransport);
}

// The aim point drifts while the target is out of sight: the longer since
// the last stamp, the wider. The drift stays on the computer's map.
void AgeAim(GameState& state, TFleet& fleet) {
    const int stamp = fleet.LastSighting[2];
    const int target = fleet.TargetFleet;
    if (stamp >= state.Turn + 5 || target < 0 || target >= kFleetCount) return;
    // Aging stops when the target is seen better than barely, and it does not happen in the first
    // ten turns.
    if (FleetAt(state, target).DetectLevel > 1 || state.Turn <= 10) return;
    const int elapsed = state.Turn - stamp;
    for (std::size_t axis = 0; axis < 2; ++axis) {
        const int c = fleet.LastSighting[axis];
        const int bound = axis == 0 ? kComputerPointMaxX : kComputerPointMaxY;
        // The drift range grows with elapsed turns and with the coordinate itself. For example, 3
        // turns at X 200 give a range of 300; a range of 0 keeps the coordinate.
        const std::int64_t k = static_cast<std::int64_t>(elapsed) * c / 2;
        // A stamp in the future (after the dusk rule) leaves the point as it is.
        const int range = static_cast<int>(std::clamp<std::int64_t>(k, 0, 1 << 20));
        const int moved = c + Jitter(state, range);
        fleet.LastSighting[axis] = range > 0 ? std::clamp(moved, 0, bound) : c;
    }
    // Restamping makes the next aging count from this turn.
    fleet.LastSighting[2] = state.Turn;
}

void AimWithoutTarget(GameState& state, TFleet& fleet, bool age) {
    if (age) AgeAim(state, fleet);
    // At dusk the aim moves far south and is stamped 6 turns ahead, so AgeAim, which acts only on
    // stamps below Turn+5, leaves it alone on the next turn.
    if (state.Hour == kDuskHour) {
        fleet.LastSighting[1] = kFarSouthAimY;
        fleet.LastSighting[2] = state.Turn + 6;
    }
    // Carrierless fleets aim at the computer's highest-index base while any player fleet is in
    // play, overriding any earlier aim.
    if (CountOf(state, fleet, kCarrier) == 0 && AnyPlayerFleetInPlay(state)) {
        const int base = LastBaseOfSide(state, state.ComputerSide);
        if (base >= 0) {
            const Point p = FleetAt(state, base).Position;
            fleet.LastSighting[0] = p.X;
            fleet.LastSighting[1] = p.Y;
        }
    }
}

int FirstFreeComputerSlot(const GameState& state, int except) {
    for (int k = kFirstComputerFleet; k < kFleetCount; ++k) {
        const TFleet& fleet = state.FleetTable[static_cast<std::size_t>(k)];
        // A free slot is an inactive fleet without an installation, searched from the first
        // computer fleet index.
        if (k != except && !fleet.Active && !FleetHasInstallation(state, fleet)) return k;
    }
    return -1;
}

void RecomputeSpeed(TFleet& fleet) {
    // The fleet's speed becomes that of its slowest ship.
    int lowest = 999;
    for (int i = 0; i < ShipsIn(fleet); ++i) {
        lowest = std::min<int>(lowest, fleet.Ships[static_cast<std::size_t>(i)].Speed);
    }
    fleet.Speed = static_cast<std::uint8_t>(lowest & 0xFF);
}

// A fleet's aircraft types go together: the patrol fighters and the search
// aircraft are of its fighter and search types.
void TakeAirTypes(TFleet& into, const TFleet& from) {
    into.AirTypes = from.AirTypes;
    into.CapType = from.CapType;
    into.ScoutType = from.ScoutType;
}

// A fleet made by a split sails with its parent's orders and plans its own.
void BringSplitFleetIntoPlay(GameState& state, TFleet& parent, int k, FleetFlags& split_now) {
    // The flag is set before planning, so MergeComputerFleets skips this fleet for the rest of the
    // call.
    split_now[static_cast<std::size_t>(k)] = true;
    ++state.Counters.ComputerSplits;
    TFleet& split = FleetAt(state, k);
    split.Active = 1;
    split.Side = parent.Side;
    split.Number = static_cast<std::uint8_t>(k);
    split.Position = parent.Position;
    split.Destination = parent.Destination;
    split.Route = parent.Route;
    split.RouteLength = parent.RouteLength;
    split.Stance = parent.Stance;
    split.Detour = parent.Detour;
    TakeAirTypes(split, parent);
    // The split fleet is planned before its markers are scattered, because ScatterMarkers reads
    // its destination. Both speeds are recomputed because ships moved.
    PlanComputerFleet(state, k);
    ScatterMarkers(state, k);
    RecomputeSpeed(split);
    RecomputeSpeed(parent);
}

bool IsSlow(const TShip& ship) {
    return ship.Speed < kSlowShipSpeed;
}

// Slow ships sail on in a fleet of their own. A fleet whose every ship is
// slow keeps them: moving all of them would only rename it.
void SplitOffSlowShips(GameState& state, int f, FleetFlags& split_now) {
    TFleet& fleet = FleetAt(state, f);
    int slow = 0;
    for (int i = 0; i < ShipsIn(fleet); ++i)
        slow += IsSlow(fleet.Ships[static_cast<std::size_t>(i)]);
    if (slow == 0 || slow == ShipsIn(fleet)) return;
    // Each free slot in turn takes whatever slow ships remain, searching from the last ship down;
    // a slot that takes none stays out of play.
    for (int k = kFirstComputerFleet; k < kFleetCount; ++k) {
        TFleet& slot = FleetAt(state, k);
        if (k == f || slot.Active || FleetHasInstallation(state, slot)) continue;
        bool moved = false;
        for (int i = ShipsIn(fleet) - 1; i >= 0; --i) {
            if (!IsSlow(fleet.Ships[static_cast<std::size_t>(i)])) continue;
            moved = TransferShip(state, i, k, fleet, slot) || moved;
        }
        if (moved) BringSplitFleetIntoPlay(state, fleet, k, split_now);
    }
}

void SplitOffEscorts(GameState& state, int f, FleetFlags& split_now) {
    TFleet& fleet = FleetAt(state, f);
    const bool chance = state.Roll(100) < 20;
    const ShipTypeCounts c = CountShipsByType(state, fleet);
    const int heavy = c.Of(kBattleship) + c.Of(kCruiser) + c.Of(kCarrier);
    // A split needs a roll under 20, more than 5 ships, no transports, and more destroyers than
    // heavy ships.
    if (!chance || ShipsIn(fleet) <= 5 || c.Of(kTransport) > 0 || heavy >= c.Of(kDestroyer)) return;
    const int k = FirstFreeComputerSlot(state, f);
    if (k < 0) return;
    TFleet& escorts = FleetAt(state, k);
    int moved = 0;
    bool cruiser_moved = false;
    // At most as many ships as the fleet has heavy ones move, all destroyers except one cruiser at
    // most. For example, 2 heavy ships and 5 destroyers send off 2 destroyers.
    for (int i = ShipsIn(fleet) - 1; i >= 0 && moved < heavy; --i) {
        const int type = state.ShipTypeOf(fleet.Ships[static_cast<std::size_t>(i)]);
        const bool take = type == kDestroyer || (type == kCruiser && !cruiser_moved);
        if (!take || !TransferShip(state, i, k, fleet, escorts)) continue;
        cruiser_moved = cruiser_moved || type == kCruiser;
        ++moved;
    }
    if (moved > 0) BringSplitFleetIntoPlay(state, fleet, k, split_now);
}

void ScuttleCrippledShips(GameState& state, int f) {
    TFleet& fleet = FleetAt(state, f);
    // Fleets holding an installation never scuttle.
    if (FleetHasInstallation(state, fleet)) return;
    for (int i = ShipsIn(fleet) - 1; i >= 0; --i) {
        if (fleet.Ships[static_cast<std::size_t>(i)].Speed < kScuttleSpeed)
            ScuttleShip(state, f, i);
    }
    // A fleet left without ships goes out of play.
    if (ShipsIn(fleet) == 0) fleet.Active = 0;
}

bool CanMerge(const GameState& state, const TFleet& a, const TFleet& b) {
    // A fleet with an installation merges only into another fleet with one. Neither fleet may
    // carry transports or ground bases, and b may not exceed 20 ships.
    if (FleetHasInstallation(state, a) && !FleetHasInstallation(state, b)) return false;
    if (MapDistance(a.Position, b.Position) >= kMergeDistance) return false;
    if (ShipsIn(b) > 20) return false;
    for (const TFleet* fleet : {&a, &b}) {
        const ShipTypeCounts c = CountShipsByType(state, *fleet);
        if (c.Of(kTransport) > 0 || c.Of(kGroundBase) > 0) return false;
    }
    return true;
}

void Merge(GameState& state, int i, int j) {
    TFleet& from = FleetAt(state, i);
    TFleet& into = FleetAt(state, j);
    ++state.Counters.ComputerMerges;
    // One roll decides whose stance and detour both fleets take.
    if (state.Roll(100) < 50) {
        into.Stance = from.Stance;
        into.Detour = from.Detour;
    } else {
        from.Stance = into.Stance;
        from.Detour = into.Detour;
    }
    // Ships move from the end until into holds 21, and any left over stay with from.
    for (int s = ShipsIn(from) - 1; s >= 0 && ShipsIn(into) < kMaxMergedShips; --s) {
        TransferShip(state, s, j, from, into);
    }
    // Both targets are cleared, so the replanning below picks targets afresh.
    from.TargetFleet = -1;
    into.TargetFleet = -1;
    TakeAirTypes(into, from);
    into.LastSighting = from.LastSighting;
    for (TFleet* fleet : {&from, &into}) {
        // An emptied fleet leaves play, while one with leftover ships stays; markers are scattered
        // only for j.
        if (ShipsIn(*fleet) == 0) fleet->Active = 0;
    }
    PlanComputerFleet(state, i);
    PlanComputerFleet(state, j);
    ScatterMarkers(state, j);
}

// The waypoint a fleet steers for; its destination when it has none.
Point SteeringPoint(const TFleet& fleet) {
    const int n = std::clamp(fleet.RouteLength, 0, kRouteSlots);
    return n > 0 ? fleet.Route[static_cast<std::size_t>(n - 1)] : fleet.Destination;
}

bool BeyondReach(const TFleet& fleet, Point p) {
    // This compares the Manhattan distance with the fleet's speed. For example, from (0,0) to
    // (10,5) at speed 15 is beyond reach.
    return std::llabs(static_cast<std::int64_t>(p.X) - fleet.Position.X) +
               std::llabs(static_cast<std::int64_t>(p.Y) - fleet.Position.Y) >=
           fleet.Speed;
}

// Whether the new steering point lies behind the fleet as seen along the old.
bool TurnsBack(Point here, Point old_goal, Point new_goal) {
    // A negative dot product means an angle over 90 degrees. For example, old (10,0) and new
    // (-5,3) give -50, which turns back.
    const std::int64_t ax = std::int64_t{old_goal.X} - here.X;
    const std::int64_t ay = std::int64_t{old_goal.Y} - here.Y;
    const std::int64_t bx = std::int64_t{new_goal.X} - here.X;
    const std::int64_t by = std::int64_t{new_goal.Y} - here.Y;
    return ax * bx + ay * by < 0;
}

// The course a fleet held when its orders for the turn began.
struct Course {
    // These fields hold a copy of the route, length and destination, restored as a whole when the
    // fleet would turn back.
    std::array<Point, kRouteSlots> route;
    int length = 0;
    Point destination;
    Point steering;
    bool on_the_way = false;  // waypoints ahead that this turn will not use up
};

// A fleet with one waypoint left stops short of it once within reach:
// only a farther one keeps it on its way.
Course CourseOf(const TFleet& fleet) {
    const Point steering = SteeringPoint(fleet);
    const bool on_the_way =
        fleet.RouteLength >= 2 || (fleet.RouteLength == 1 && BeyondReach(fleet, steering));
    return {fleet.Route, fleet.RouteLength, fleet.Destination, steering, on_the_way};
}

// Routes are planned afresh many turns (each turn a target is in sight, each
// night), and from two neighbouring points, or for two targets picked in
// turn, the search can pick goals on opposite sides: the fleet then swings
// between them for ever. A fleet still on its way keeps that course when its
// new orders would turn it back; at its end it takes the new orders.
void KeepCourseAgainstTurningBack(TFleet& fleet, const Course& held) {
    // Only a fleet still on its way and still in play keeps its old course.
    if (!held.on_the_way || !fleet.Active) return;
    if (!TurnsBack(fleet.Position, held.steering, SteeringPoint(fleet))) return;
    fleet.Route = held.route;
    fleet.RouteLength = held.length;
    fleet.Destination = held.destination;
}

// Target choice of the turn step: a barely seen fleet by its size and some
// luck, a well seen one by its carriers, failing those by its worth.
void ChooseTargetInSight(GameState& state, int f) {
    // Barely seen fleets and carriers compete for candidate_a through the shared best; every well
    // seen fleet competes for candidate_b by value. candidate_a wins when set.
    int best = 0;
    int best_value = 0;
    int candidate_a = -1;
    int candidate_b = -1;
    for (int k = 0; k < kFleetCount; ++k) {
        const TFleet& target = FleetAt(state, k);
        if (!InPlayOfSide(target, state.PlayerSide) || target.DetectLevel <= 0) continue;
        // A fleet whose first ship has no durability left is not chosen.
        if (target.Ships[0].Durability == 0) continue;
        const ShipTypeCounts c = CountShipsByType(state, target, target.DetectLevel);
        if (target.DetectLevel == 1) {
            // A barely seen fleet scores its ship count plus a roll of a third of it.
            const int score = c.Ships + state.Roll(c.Ships / 3);
            if (score > best) {
                best = score;
                candidate_a = k;
            }
            continue;
        }
        if (c.Of(kCarrier) > 0 && c.Of(kCarrier) > best) {
            best = c.Of(kCarrier);
            candidate_a = k;
        }
        // The added 100 keeps any well seen fleet's value above the starting best_value of 0.
        const int value = 12 * c.Of(kBattleship) + 3 * c.Of(kCruiser) + c.Of(kDestroyer) +
                          14 * c.Of(kTransport) + c.Of(kGroundBase) + c.Of(12) + 100;
        if (value > best_value) {
            best_value = value;
            candidate_b = k;
        }
    }
    const int chosen = candidate_a >= 0 ? candidate_a : candidate_b;
    if (chosen < 0) return;
    FleetAt(state, f).TargetFleet = chosen;
    // PlanAttack plans the whole fleet again with the new target, then its markers follow the new
    // destination.
    PlanAttack(state, f);
    ScatterMarkers(state, f);
}

// Transports sail for the computer's base. A goal without a waypoint is only
// taken when it lies within one turn's reach, and a last waypoint is never
// quite reached: so the fleet keeps a waypoint while the base is farther
// and drops it for the last leg, which puts it on the base where it lands
// its supplies.
void SendTransportsToBase(GameState& state, int f) {
    TFleet& fleet = FleetAt(state, f);
    if (CountOf(state, fleet, kTransport) == 0) return;
    // The highest-index computer base other than this fleet is chosen.
    int base = -1;
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& other = FleetAt(state, i);
        if (i != f && IsComputerFleetInPlay(state, other) && FleetHasInstallation(state, other))
            base = i;
    }
    if (base < 0) return;
    const Point goal = FleetAt(state, base).Position;
    const std::int64_t reach = std::llabs(static_cast<std::int64_t>(goal.X) - fleet.Position.X) +
                               std::llabs(static_cast<std::int64_t>(goal.Y) - fleet.Position.Y);
    // For example, a base 12 away from a fleet of speed 15 is within reach and gets no waypoint,
    // while one 20 away keeps a waypoint.
    SetSingleWaypoint(fleet, goal, reach < fleet.Speed ? 0 : 1);
}

void OrderOneFleet(GameState& state, int f, FleetFlags& split_now) {
    TFleet& fleet = FleetAt(state, f);
    // Scuttling comes first and may take the fleet out of play.
    ScuttleCrippledShips(state, f);
    if (!fleet.Active) return;
    // The course is recorded before any replanning so the final check compares against it.
    const Course held = CourseOf(fleet);
    if (fleet.RouteLength < 1) {
        PlanComputerFleet(state, f);
        ScatterMarkers(state, f);
    }
    const ShipTypeCounts c = CountShipsByType(state, fleet);
    // After hour 18, fleets without transports head for the south edge below them as destination
    // only.
    if (state.Hour > kNightHour && c.Of(kTransport) == 0) {
        SetSingleWaypoint(fleet, SouthEdgePoint(fleet.Position.X), 0);
    }
    if (c.Of(kCarrier) > 0 && CarrierShare(state, fleet) > kCarrierShareForSouth) {
        fleet.Destination = SouthEdgePoint(fleet.Position.X);
        fleet.RouteLength = 0;
    }
    SplitOffSlowShips(state, f, split_now);
    SplitOffEscorts(state, f, split_now);
    // The merge pass covers every computer fleet, not only f, and can empty f.
    MergeComputerFleets(state, split_now);
    if (!fleet.Active) return;
    ChooseTargetInSight(state, f);
    SendTransportsToBase(state, f);
    // This runs last so it judges the orders every earlier step left.
    KeepCourseAgainstTurningBack(fleet, held);
}

}  // namespace

Point SouthEdgePoint(int x) {
    // The returned point lies on the map's southern edge, in the same column as x.
    return {x, kMapHeight};
}

Point AdvanceTowards(const GameState& state, const TFleet& a, const TFleet& b, int steps) {
    Point p = a.Position;
    // Each step moves trunc(speed*1.452) straight toward b until a is within its first air unit's
    // strike range. For example, speed 10 gives 14 per step; from dx 30 and dy 40 (distance 50) a
    // step adds 8 and 11.
    const int range = StrikeRange(state, a.AirUnits[0]);
    const double speed = std::trunc(a.Speed * 1.452);
    for (int n = 0; n < steps; ++n) {
        const std::int64_t dx = static_cast<std::int64_t>(b.Position.X) - p.X;
        const std::int64_t dy = static_cast<std::int64_t>(b.Position.Y) - p.Y;
        // With a range that is not negative, this stops before a zero distance could be divided
        // by.
        if (std::llabs(dx) + std::llabs(dy) <= range) break;
        const double f = speed / std::sqrt(static_cast<double>(dx * dx + dy * dy));
        p.X += static_cast<std::int32_t>(std::trunc(static_cast<double>(dx) * f));
        p.Y += static_cast<std::int32_t>(std::trunc(static_cast<double>(dy) * f));
    }
    return p;
}

void ChooseComputerTarget(GameState& state, int f) {
    TFleet& fleet = FleetAt(state, f);
    const int base = LastBaseOfSide(state, fleet.Side);
    // From turn 2 the target comes from sightings, at turn 0 or before from setup priority, and
    // turn 1 only ages the aim.
    if (state.Turn >= 2) {
        int best = 0;
        int chosen = -1;
        for (int k = 0; k < kFleetCount; ++k) {
            const TFleet& target = FleetAt(state, k);
            if (!InPlayOfSide(target, state.PlayerSide) || target.DetectLevel <= 0) continue;
            // SightingPriority may roll, and it does so even for a fleet the next check skips.
            const int priority = SightingPriority(state, target);
            if (ShipsIn(target) > 0 && target.Ships[0].Durability == 0) continue;
            if (priority > best) {
                best = priority;
                chosen = k;
            }
        }
        if (chosen >= 0) {
            const Point aim = PredictedAim(state, FleetAt(state, chosen), base);
            SetAim(fleet, aim, kAimStampAfterSighting);
            // The predicted aim becomes a single waypoint, and the target is recorded.
            SetSingleWaypoint(fleet, aim, 1);
            fleet.TargetFleet = chosen;
            return;
        }
        AimWithoutTarget(state, fleet, true);
        return;
    }
    if (state.Turn <= 0) {
        const bool computer_has_base = LastBaseOfSide(state, state.ComputerSide) >= 0;
        int best = 0;
        int chosen = -1;
        for (int k = 0; k < kFleetCount; ++k) {
            const TFleet& target = FleetAt(state, k);
            if (!InPlayOfSide(target, state.PlayerSide)) continue;
            const int priority = SetupPriority(state, target, computer_has_base);
            if (priority > best) {
                best = priority;
                chosen = k;
            }
        }
        // Setup only sets the aim point. AimWithoutTarget without aging may then still override it
        // at dusk or for a carrierless fleet.
        if (chosen >= 0) {
            SetAim(fleet, PredictedAim(state, FleetAt(state, chosen), base),
                   kAimStampAfterSighting);
        }
        AimWithoutTarget(state, fleet, false);
        return;
    }
    AimWithoutTarget(state, fleet, true);
}

void PlanComputerFleet(GameState& state, int f) {
    if (f < 0 || f >= kFleetCount) return;
    TFleet& fleet = FleetAt(state, f);
    if (!IsComputerFleetInPlay(state, fleet)) return;
    ChooseComputerTarget(state, f);
    const ShipTypeCounts c = CountShipsByType(state, fleet);
    if (c.Of(kTransport) > 0) {
        // Transports use the first computer base at index 20 or below other than this fleet's
        // number. They sail to it when holding supplies and to the south edge below it when empty.
        const int k =
            FirstBaseOfSide(state, state.ComputerSide, kLastSupplyBaseIndex, fleet.Number);
        if (k >= 0) {
            const Point base = FleetAt(state, k).Position;
            SetSingleWaypoint(fleet, FleetHasSupplies(fleet) ? base : SouthEdgePoint(base.X), 1);
            return;
        }
    }
    if (c.Of(kCarrier) > 0 && CarrierShare(state, fleet) > kCarrierShareForSouth) {
        SetSingleWaypoint(fleet, SouthEdgePoint(fleet.Position.X), 1);
        return;
    }
    // Carrierless battleship fleets go straight to the first computer base as destination, with no
    // waypoint.
    if (c.Of(kCarrier) == 0 && c.Of(kBattleship) > 0) {
        const int base = FirstBaseOfSide(state, state.ComputerSide, kFleetCount - 1, -1);
        if (base >= 0) {
            fleet.Destination = FleetAt(state, base).Position;
            fleet.RouteLength = 0;
            return;
        }
    }
    PlanRoute(state, fleet);
}

void PlanAttack(GameState& state, int f) {
    PlanComputerFleet(state, f);
}

void ScatterMarkers(GameState& state, int f) {
    if (f < 0 || f >= kFleetCount) return;
    const TFleet& fleet = FleetAt(state, f);
    // Fleets holding an installation leave markers in place.
    if (FleetHasInstallation(state, fleet)) return;
    auto scatter = [&state](int centre, int bound) {
        // A point on the map's edge is drawn again; a goal far off the map
        // would never give another, so the tries are bounded.
        int v = 0;
        for (int tries = 0; tries < kScatterTries; ++tries) {
            v = std::clamp(centre + Jitter(state, kMarkerScatterRange), 0, bound);
            if (v != 0 && v != bound) break;
        }
        return v;
    };
    for (TFleet& marker : state.ContactTable) {
        // Only active markers tracking this fleet's number move, each to its own draw near the
        // destination.
        if (!marker.Active || marker.TrackedFleet != fleet.Number) continue;
        const int x = scatter(fleet.Destination.X, kComputerPointMaxX);
        const int y = scatter(fleet.Destination.Y, kComputerPointMaxY);
        marker.Destination = {x, y};
    }
}

void MergeComputerFleets(GameState& state, const FleetFlags& split_now) {
    // Every ordered pair is tried; a merge made earlier in the loop changes later checks, and a
    // fleet it empties drops out of play.
    for (int i = 0; i < kFleetCount; ++i) {
        for (int j = 0; j < kFleetCount; ++j) {
            if (i == j) continue;
            if (split_now[static_cast<std::size_t>(i)] || split_now[static_cast<std::size_t>(j)])
                continue;
            const TFleet& a = FleetAt(state, i);
            const TFleet& b = FleetAt(state, j);
            if (!IsComputerFleetInPlay(state, a) || !IsComputerFleetInPlay(state, b)) continue;
            if (CanMerge(state, a, b)) Merge(state, i, j);
        }
    }
}

void ComputerFleetOrders(GameState& state, Frontend&) {
    for (TFleet& fleet : state.FleetTable) {
        if (!IsComputerFleetInPlay(state, fleet)) continue;
        // In the small hours after turn 5, the aim stamp and route are cleared, so OrderOneFleet
        // replans every computer fleet.
        if (state.Hour < 3 && state.Turn > 5) {
            fleet.LastSighting[2] = 0;
            fleet.RouteLength = 0;
        }
    }
    // Flags start clear on each call, so a fleet split in an earlier call can merge again.
    FleetFlags split_now{};
    for (int f = 0; f < kFleetCount; ++f) {
        if (IsComputerFleetInPlay(state, FleetAt(state, f))) OrderOneFleet(state, f, split_now);
    }
    // After hour 18, carrier and fortress fleets get the south edge as a waypoint, overriding the
    // destination-only night order set in OrderOneFleet.
    if (state.Hour <= kNightHour) return;
    for (TFleet& fleet : state.FleetTable) {
        if (!IsComputerFleetInPlay(state, fleet)) continue;
        if (CountOf(state, fleet, kCarrier) > 0 || FleetHasFortress(state, fleet)) {
            SetSingleWaypoint(fleet, SouthEdgePoint(fleet.Position.X), 1);
        }
    }
}

}  // namespace velmora
