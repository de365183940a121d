/*
 * Derives what the map shows and tells before the player decides, all read-only over GameState.
 * Strike rings and in-flight strike lines are built as drawing lists, and SymbolTooltip tests
 * every fleet and contact against the pointer. OrderWarnings gathers the selected player fleet's
 * launch, search, patrol and scout warnings through private helpers. Each helper returns an empty
 * string when it has nothing to say, and Join strings the non-empty ones together.
 */
#include "orders/map_hints.h"

#include <algorithm>
#include <cstdlib>

#include "air/air_units.h"
#include "air/search.h"
#include "model/fleet_ops.h"
#include "model/labels.h"
#include "orders/formation_session.h"
#include "orders/orders.h"
#include "orders/target_choice.h"

namespace velmora {
namespace {

constexpr int kSymbolHalf = kMapSymbolSize / 2;
constexpr auto kGroups = static_cast<std::size_t>(kStrikeGroups);
constexpr int kFirstLandedBack = 3;  // a launch of turn t lands at the end of t + 2

// Returns null unless a fleet is selected, active and on the player's side.
const TFleet* SelectedPlayerFleet(const GameState& state) {
    const TFleet* fleet = SelectedFleetRecord(state);
    if (fleet == nullptr || fleet->Active == 0 || fleet->Side != state.PlayerSide) return nullptr;
    return fleet;
}

bool HasAircraft(const TAirUnit& unit) { return UnitAircraft(unit) > 0; }

std::string GroupName(std::size_t g) { return std::string("攻撃隊") + std::to_string(g + 1); }

// The test is inclusive on both edges, so this box is one pixel wider than OwnFleetAt's half-open
// test.
bool UnderPointer(const TFleet& fleet, Point p) {
    return std::abs(fleet.Position.X - p.X) <= kSymbolHalf &&
           std::abs(fleet.Position.Y - p.Y) <= kSymbolHalf;
}

std::string OwnFleetTip(const GameState& state, const TFleet& fleet) {
    // The ship count is clamped into 0 to kShipSlots before printing, and the patrol and search
    // counts appear only when above zero.
    std::string tip = fleet.Name.str() + "（自艦隊） 艦艇" +
                      std::to_string(std::clamp(fleet.ShipCount, 0, kShipSlots)) + "隻";
    const int patrol = AircraftAloft(fleet.CapLaunched, state.Turn);
    const int search = AircraftAloft(fleet.ScoutLaunched, state.Turn);
    if (patrol > 0) tip += std::string(" 直援機") + std::to_string(patrol) + "機";
    if (search > 0) tip += std::string(" 索敵機") + std::to_string(search) + "機";
    return tip;
}

// What search knows, in the search information window's own words.
std::string EnemyTip(const GameState& state, const TFleet& fleet, bool marker) {
    std::string tip = marker ? "触接（艦隊とは限りません）" : "敵艦隊";
    for (const SearchInfoLine& line : SearchInfoLines(state, fleet)) {
        // Entries for which search has no value are left out.
        if (line.Value == kUnknown) continue;
        tip += " " + line.Label + ":" + line.Value;
    }
    return tip;
}

// A patrol or search count that is 0 now though aircraft flew: why.
std::string EmptyAirWarning(const GameState& state, const TFleet& fleet, std::size_t index,
                            bool patrol) {
    const auto& launched = patrol ? fleet.CapLaunched : fleet.ScoutLaunched;
    const int ready = patrol ? fleet.CapReady : fleet.ScoutReady;
    // Any aircraft aloft or ready means the slot is not empty, so there is no warning.
    if (AircraftAloft(launched, state.Turn) > 0 || ready > 0) return {};
    const std::string what = patrol ? "直援機" : "索敵機";
    // Being shot down is reported before landing, and only for patrols, from the count lost last
    // turn at this fleet's index.
    if (patrol && state.Tally.PatrolLostLastTurn[index] > 0)
        return what + "なし（撃墜されました。編成で割り当ててください）";
    // This looks kFirstLandedBack turns back: at turn 7 it reads the slot LaunchIndex gives for
    // turn 4, whose aircraft landed at the end of turn 6. A negative index is skipped.
    const int back = LaunchIndex(state.Turn - kFirstLandedBack);
    if (back >= 0 && launched[static_cast<std::size_t>(back)] > 0)
        return what + "なし（着艦しました。編成で割り当ててください）";
    return {};
}

std::string SearchWarning(const GameState& state, const TFleet& fleet) {
    const bool sectors = std::any_of(fleet.SearchSectors.begin(), fleet.SearchSectors.end(),
                                     [](std::uint8_t s) { return s != 0; });
    if (!sectors) return {};
    // Scouts aloft, ready or carried by ships all count; the warning needs set sectors and none of
    // these aircraft.
    const int aircraft = AircraftAloft(fleet.ScoutLaunched, state.Turn) + fleet.ScoutReady +
                         ShipborneScouts(fleet);
    if (aircraft > 0) return {};
    return "索敵区域に出す索敵機がいません（編成で索敵機を割り当ててください）";
}

std::string LaunchWarning(const GameState& state, const TFleet& fleet) {
    if (state.MapMode != kMapModeAirRaidTarget) return {};
    // This is checked before the groups, so at night it is the only launch warning.
    if (!IsLaunchHour(state.Hour)) return "夜間は発艦できません（発艦は5時～19時）";
    std::string states;
    for (std::size_t g = 0; g < kGroups; ++g) {
        const TAirUnit& unit = fleet.AirUnits[g];
        // One ready group with aircraft is enough to drop the warning, even if it comes after
        // groups already listed.
        if (unit.State == kAirReady && HasAircraft(unit)) return {};
        // Groups without aircraft are left out of the list; if every group is empty, the text says
        // so instead.
        if (!HasAircraft(unit)) continue;
        states += ' ';
        states += GroupName(g);
        states += ':';
        states += LabelAt(AirStateLabels, unit.State);
    }
    std::string text = "発艦できる攻撃隊がありません（";
    text += states.empty() ? std::string(" 機体なし") : states;
    text += " ）";
    return text;
}

void Join(std::string& text, const std::string& part) {
    if (part.empty()) return;
    if (!text.empty()) text += " / ";
    text += part;
}

}  // namespace

std::vector<MapDrawing> StrikeRings(const GameState& state) {
    std::vector<MapDrawing> out;
    const TFleet* fleet = SelectedPlayerFleet(state);
    if (fleet == nullptr || state.MapMode != kMapModeAirRaidTarget) return out;
    std::vector<int> radii;
    for (std::size_t g = 0; g < kGroups; ++g) {
        const TAirUnit& unit = fleet->AirUnits[g];
        if (unit.State != kAirReady || !HasAircraft(unit)) continue;
        const int radius = StrikeRange(state, unit) + kPlayerRangeAllowance;
        // Groups with the same radius share one ring and one label.
        if (std::find(radii.begin(), radii.end(), radius) == radii.end()) radii.push_back(radius);
    }
    const Point c = fleet->Position;
    for (int r : radii) {
        out.push_back(MapEllipse{PenMode::kCopy, kMapStrikeRingColour, false, kMapBlack, c.X - r,
                                 c.Y - r, c.X + r, c.Y + r});
        // The label sits 4 right of the centre and 16 above the ring's top.
        out.push_back(MapLabel{std::string("攻撃半径 ") + std::to_string(r), c.X + 4, c.Y - r - 16,
                               kMapStrikeRingColour, kMapLabelSize});
    }
    return out;
}

std::vector<MapDrawing> StrikesInFlight(const GameState& state) {
    std::vector<MapDrawing> out;
    for (const TFleet& fleet : state.FleetTable) {
        if (fleet.Active == 0 || fleet.Side != state.PlayerSide) continue;
        for (std::size_t g = 0; g < kGroups; ++g) {
            const TAirUnit& unit = fleet.AirUnits[g];
            const bool out_bound = unit.State == kAirOutbound;
            if (!out_bound && unit.State != kAirReturning) continue;
            // A target index outside the fleet table draws nothing.
            if (unit.StrikeTarget >= kFleetCount) continue;
            const Point target = state.Fleet(unit.StrikeTarget).Position;
            // Outbound lines run from fleet to target, and returning ones from target to fleet.
            const Point from = out_bound ? fleet.Position : target;
            const Point to = out_bound ? target : fleet.Position;
            const std::uint32_t colour = out_bound ? kMapStrikeOutColour : kMapStrikeHomeColour;
            out.push_back(MapPolyline{PenMode::kCopy, colour, {from, to}});
            // From (100, 200) to (300, 240), the label goes at (204, 220).
            const Point mid{(from.X + to.X) / 2, (from.Y + to.Y) / 2};
            out.push_back(MapLabel{GroupName(g) + (out_bound ? " 出撃中" : " 帰還中"), mid.X + 4,
                                   mid.Y, colour, kMapLabelSize});
        }
    }
    return out;
}

MapDrawing DistanceLabel(const TFleet& fleet, int radius) {
    std::string text = "半径 ";
    text += std::to_string(radius);
    text += "（地図のドット。航続距離と同じ単位）";
    return MapLabel{std::move(text), fleet.Position.X + 4, fleet.Position.Y - radius - 16, kMapWhite,
                    kMapLabelSize};
}

std::string SymbolTooltip(const GameState& state, Point p) {
    std::string tip;
    auto add = [&tip](const std::string& line) {
        if (!tip.empty()) tip += "\n";
        tip += line;
    };
    // Fleets are tested before contacts, so their lines come first. Own fleets always show; others
    // show only once detected.
    for (const TFleet& fleet : state.FleetTable) {
        if (fleet.Active == 0 || !UnderPointer(fleet, p)) continue;
        if (fleet.Side == state.PlayerSide) {
            add(OwnFleetTip(state, fleet));
        } else if (fleet.DetectLevel > 0) {
            add(EnemyTip(state, fleet, false));
        }
    }
    for (const TFleet& marker : state.ContactTable) {
        // Markers of the player's side are never described.
        if (marker.Active == 0 || marker.DetectLevel <= 0 || marker.Side == state.PlayerSide ||
            !UnderPointer(marker, p))
            continue;
        add(EnemyTip(state, marker, true));
    }
    return tip;
}

std::string OrderWarnings(const GameState& state) {
    const TFleet* fleet = SelectedPlayerFleet(state);
    if (fleet == nullptr) return {};
    // SelectedFleetRecord returns a pointer into FleetTable, so its distance from data() is the
    // fleet's index for the loss tally.
    const auto index = static_cast<std::size_t>(fleet - state.FleetTable.data());
    std::string text;
    Join(text, LaunchWarning(state, *fleet));
    Join(text, SearchWarning(state, *fleet));
    Join(text, EmptyAirWarning(state, *fleet, index, true));
    Join(text, EmptyAirWarning(state, *fleet, index, false));
    return text;
}

}  // namespace velmora
