#include "orders/auto_air.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "air/air_units.h"
#include "air/search.h"
#include "chart/geometry.h"
#include "model/fleet_ops.h"
#include "orders/auto_commander.h"
#include "orders/auto_knowledge.h"
#include "orders/formation_session.h"
#include "orders/orders.h"

namespace velmora {
namespace {

constexpr int kSectors = 8;
constexpr double kSectorProbe = 20.0;
// Search covers the sectors within this angle either side of the bearing
// to where the enemy is likely: one or two sectors, each better searched
// than many.
constexpr double kSearchHalfWidth = 20.0;
constexpr double kCarrierValue = 1000.0;
constexpr double kThreatValue = 200.0;
constexpr double kInstallationValue = 2.0;
// A ship of a fleet found but not yet identified may be anything.
constexpr double kUnidentifiedShipValue = 5.0;

bool IsBaseFleet(const GameState& state, const TFleet& fleet) {
    return FleetHasInstallation(state, fleet);
}

// The closest of the player's bases and loaded convoys to a point.
double DistanceToWhatWeGuard(const GameState& state, Point p) {
    double nearest = 1e9;
    for (const TFleet& own : state.FleetTable) {
        if (!own.Active || own.Side != state.PlayerSide) continue;
        if (!IsBaseFleet(state, own) && !CarriesLandingSupplies(state, own)) continue;
        nearest = std::min(nearest, MapDistance(own.Position, p));
    }
    return nearest;
}

double BearingTo(Point from, Point to) {
    const double degrees =
        std::atan2(to.X - from.X, -(to.Y - from.Y)) * 180.0 / std::numbers::pi;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// The sectors within kSearchHalfWidth of the bearing to `towards`.
std::array<bool, kSectors> SectorsFacing(Point from, Point towards) {
    std::array<bool, kSectors> wanted{};
    const double bearing = BearingTo(from, towards);
    for (double side : {-kSearchHalfWidth, kSearchHalfWidth}) {
        const Point probe = PolarOffset(from.X, from.Y, bearing + side, kSectorProbe);
        const int s = SectorOf(from, probe, 1e9);
        if (s != kNoSector) wanted[static_cast<std::size_t>(s)] = true;
    }
    return wanted;
}

// Sets the selected fleet's search sectors to exactly `wanted`.
void SetSearchSectors(GameState& state, const std::array<bool, kSectors>& wanted) {
    const TFleet* fleet = SelectedFleetRecord(state);
    if (fleet == nullptr) return;
    const Point at = fleet->Position;
    MapOverlay overlay;
    for (int s = 0; s < kSectors; ++s) {
        const bool set = fleet->SearchSectors[static_cast<std::size_t>(s)] != 0;
        if (set == wanted[static_cast<std::size_t>(s)]) continue;
        ToggleSearchSector(state, PolarOffset(at.X, at.Y, 22.5 + 45.0 * s, kSectorProbe), overlay);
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
    int used = session.Patrol() + session.Search();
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

// Found by the enemy's search aircraft, a fleet can expect a raid: it keeps
// more of its fighters over it.
void KeepPatrolUp(FormationSession& session, RecordingFrontend& ui, const TFleet& fleet) {
    if (session.Patrol() > 0) return;
    const double share = fleet.DetectLevel > 0 ? kAutoFoundPatrolShare : kAutoPatrolShare;
    const int patrol = static_cast<int>(std::ceil(session.Hangar()[0] * share));
    Enter(session, ui, FormationBox::kPatrol, std::min(patrol, DeckRoom(session)));
}

// By day every search aircraft in the hangar goes out; by night none.
void SendScouts(FormationSession& session, RecordingFrontend& ui, int hour) {
    if (!IsAutoSearchHour(hour) || session.Search() > 0) return;
    Enter(session, ui, FormationBox::kSearch, std::min(session.Hangar()[2], DeckRoom(session)));
}

// One new strike group with an anti-ship load: a third fighters as escort,
// the rest attack aircraft. The anti-ship load does full damage to ships
// and AA sites alike.
void FormStrikeGroup(FormationSession& session, RecordingFrontend& ui) {
    for (int g = 0; g < kStrikeGroups; ++g) {
        if (!GroupIsEmpty(session, g)) continue;
        const int room = DeckRoom(session);
        const int fighters = std::min(session.Hangar()[0], room / 3);
        Enter(session, ui, FormationBox::kFighters, fighters, g);
        Enter(session, ui, FormationBox::kAttackers, std::min(session.Hangar()[1], room - fighters),
              g);
        if (session.Group(g).AttackKind != 0 && !GroupIsEmpty(session, g)) {
            ui.Answer("yes");
            session.ChangeLoad(ui, g, 0);
            ui.ClearAnswers();
        }
        return;
    }
}

void FormAirGroups(GameState& state, RecordingFrontend& ui, int index) {
    FormationSession session(state, index);
    if (session.DeckCapacity() <= 0) return;
    KeepPatrolUp(session, ui, FleetAt(state, index));
    SendScouts(session, ui, state.Hour);
    FormStrikeGroup(session, ui);
    session.Decide();
}

int GroupReach(const GameState& state, const TAirUnit& unit) {
    return StrikeRange(state, unit) + kPlayerRangeAllowance;
}

// By day every ready group takes off at the most valuable found fleet it
// can reach; groups of one fleet go together at one target.
void LaunchStrikes(GameState& state, RecordingFrontend& ui, int index) {
    if (!IsLaunchHour(state.Hour)) return;
    const TFleet& own = FleetAt(state, index);
    int reach = 0;
    for (int g = 0; g < kStrikeGroups; ++g) {
        const TAirUnit& unit = own.AirUnits[static_cast<std::size_t>(g)];
        if (unit.State == 2 && UnitAircraft(unit) > 0) reach = std::max(reach, GroupReach(state, unit));
    }
    const std::optional<int> target = MostValuableTarget(state, own.Position, reach);
    if (!target) return;
    const double d = MapDistance(own.Position, FleetAt(state, *target).Position);
    LaunchSession launch(state, index);
    bool any = false;
    for (int g = 0; g < kStrikeGroups; ++g) {
        const TAirUnit& unit = own.AirUnits[static_cast<std::size_t>(g)];
        if (!launch.CanSelect(g) || d > GroupReach(state, unit)) continue;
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

// The search facing where the enemy is likely, by day; by night the
// sectors stay as they are and no scouts go out.
void AimSearch(GameState& state, int index) {
    if (!IsAutoSearchHour(state.Hour)) return;
    const TFleet& fleet = FleetAt(state, index);
    if (const auto likely = LikelyEnemy(state, fleet))
        SetSearchSectors(state, SectorsFacing(fleet.Position, *likely));
}

}  // namespace

bool IsAutoSearchHour(int hour) {
    return hour >= kAutoFirstSearchHour && hour <= kAutoLastSearchHour;
}

double StrikeValue(const GameState& state, const TFleet& target) {
    if (IsBaseFleet(state, target)) return kInstallationValue;
    const ShipTypeCounts c = KnownCounts(state, target);
    double value = kCarrierValue * c.Of(kCarrier) + 30.0 * c.Of(kBattleship) +
                   20.0 * c.Of(kTransport) + 10.0 * c.Of(kCruiser) + 5.0 * c.Of(kDestroyer);
    int identified = 0;
    for (int t = 1; t <= kTransport; ++t) identified += c.Of(t);
    value += kUnidentifiedShipValue * std::max(0, ShipsIn(target) - identified);
    if (DistanceToWhatWeGuard(state, target.Position) < kAutoThreatReach) value += kThreatValue;
    return value;
}

std::optional<int> MostValuableTarget(const GameState& state, Point from, double reach) {
    std::optional<int> best;
    double best_value = 0;
    double best_distance = 0;
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& f = FleetAt(state, i);
        if (!IsFoundEnemy(state, f) || FleetHasFortress(state, f)) continue;
        if (!IsBaseFleet(state, f) && !IsFoundEnemyAtSea(state, f)) continue;
        const double d = MapDistance(from, f.Position);
        if (d > reach) continue;
        const double value = StrikeValue(state, f);
        if (!best || value > best_value || (value == best_value && d < best_distance)) {
            best = i;
            best_value = value;
            best_distance = d;
        }
    }
    return best;
}

int FleetStrikeRange(const GameState& state, const TFleet& fleet) {
    int range = 0;
    for (std::size_t c = 0; c < 2; ++c) {
        const int type = fleet.AirTypes[c];
        if (type < 0 || type >= kTableSize) continue;
        const int r = state.AircraftTypeAt(type).Range;
        if (r > 0) range = range == 0 ? r : std::min(range, r);
    }
    return range;
}

std::optional<Point> LikelyEnemy(const GameState& state, const TFleet& fleet) {
    if (const auto target = MostValuableTarget(state, fleet.Position, 1e9)) {
        const TFleet& found = FleetAt(state, *target);
        if (!IsBaseFleet(state, found)) return found.Position;
    }
    if (const auto marker = NearestMarker(state, fleet.Position)) return marker;
    if (const auto base = NearestEnemyBase(state, fleet.Position))
        return FleetAt(state, *base).Position;
    return std::nullopt;
}

void CommandAirArm(GameState& state, RecordingFrontend& ui, int index) {
    AimSearch(state, index);
    FormAirGroups(state, ui, index);
    LaunchStrikes(state, ui, index);
}

}  // namespace velmora
