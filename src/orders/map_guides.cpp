/*
 * Builds the lasting guides on the map and the status line: a route line for each active player
 * fleet that has waypoints, a square around the selected fleet, and text that joins the turn,
 * hour, day phase, the selected fleet's name, the mode hint and any order warnings.
 */
#include "orders/map_guides.h"

#include <algorithm>

#include "orders/map_hints.h"
#include "orders/orders.h"
#include "turn/turn_sequence.h"

namespace velmora {

std::vector<MapDrawing> RouteLines(const GameState& state) {
    std::vector<MapDrawing> out;
    for (const TFleet& fleet : state.FleetTable) {
        if (fleet.Active == 0 || fleet.Side != state.PlayerSide) continue;
        const int length = std::clamp(fleet.RouteLength, 0, kRouteSlots);
        if (length == 0) continue;
        MapPolyline line{PenMode::kCopy, kMapRouteColour, {fleet.Position}};
        // After the fleet's own position, the points run from the oldest waypoint (the last in
        // Route) to the newest at Route[0], the order in which they are steered for.
        for (int k = length - 1; k >= 0; --k)
            line.Points.push_back(fleet.Route[static_cast<std::size_t>(k)]);
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<MapDrawing> SelectionMark(const GameState& state) {
    const TFleet* fleet = SelectedFleetRecord(state);
    if (fleet == nullptr || fleet->Active == 0) return {};
    const int x = fleet->Position.X, y = fleet->Position.Y;
    // The square reaches 3 pixels beyond half a symbol, and its fifth point repeats the first to
    // close it.
    const int r = kMapSymbolSize / 2 + 3;
    return {MapPolyline{
        PenMode::kCopy,
        kMapSelectionColour,
        {{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}, {x - r, y - r}}}};
}

std::string ModeHint(const GameState& state) {
    switch (state.MapMode) {
        case kMapModeNoGame:
            return "「ゲ－ム」→「新規」(Ctrl+N) でシナリオを選ぶと始まります";
        case kMapModeMove:
            return "移動: 地図をクリックして航路点を追加、右クリックで取消 (Esc で通常に戻る)";
        case kMapModeSearch:
            return "航空索敵: 円の中をクリックして索敵区域を切替、右クリックで終了";
        case kMapModeAswSearch:
            return "対潜索敵: 円の中をクリックして区域を切替、右クリックで終了";
        case kMapModeAirRaidTarget:
            return "空襲: 目標をクリックしてください";
        case kMapModeAswTarget:
            return "対潜攻撃: 目標をクリックしてください";
        // Normal mode and any unlisted mode value get this hint.
        default:
            return "自艦隊をクリックで選択、敵艦隊をクリックで情報、右クリックでメニュー (F1 "
                   "で遊び方)";
    }
}

std::string StatusLineText(const GameState& state) {
    // With no game there is no turn or fleet to show, only the hint.
    if (state.MapMode == kMapModeNoGame) return ModeHint(state);
    std::string text = std::to_string(state.Turn) + "ターン " + std::to_string(state.Hour) + "時 " +
                       std::string(DayPhase(state.Hour));
    if (const TFleet* fleet = SelectedFleetRecord(state); fleet != nullptr && fleet->Active != 0)
        text += " | " + fleet->Name.str();
    text += " | " + ModeHint(state);
    if (const std::string warnings = OrderWarnings(state); !warnings.empty())
        text += " | 注意: " + warnings;
    return text;
}

}  // namespace velmora
