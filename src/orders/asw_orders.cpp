/*
 * Handles the player's anti-submarine attack order in two steps. OrderAswAttack switches the map
 * into target-picking mode for the selected fleet; the next map click goes to ChooseAswTarget,
 * which lists the candidates in range, lets the player pick one and stores it as the fleet's ASW
 * target.
 */
#include "orders/asw_orders.h"

#include <string>
#include <vector>

#include "combat/asw.h"
#include "orders/orders.h"

namespace velmora {
namespace {

constexpr std::string_view kListCaption = "目標";

}  // namespace

bool OrderAswAttack(GameState& state) {
    if (SelectedFleetRecord(state) == nullptr) return false;
    state.MapMode = kMapModeAswTarget;
    return true;
}

std::optional<int> ChooseAswTarget(GameState& state, Frontend& ui, Point p) {
    // The click is recorded before any check, so a click that ends in no target is recorded too.
    RecordOrder(state, "asw-target " + std::to_string(p.X) + " " + std::to_string(p.Y));
    TFleet* fleet = SelectedFleetRecord(state);
    if (fleet == nullptr) return std::nullopt;
    // The map leaves target mode whatever follows, even when nothing is picked.
    state.MapMode = kMapModeNormal;
    std::vector<std::string> names;
    std::vector<int> indices;
    bool told = false;  // one click, one notice
    for (const AswCandidate& c : AswCandidates(state, *fleet, p)) {
        if (!c.InRange) {
            if (!told) ui.MessageOk("距離外", "対潜攻撃距離外です。");
            told = true;
            continue;
        }
        names.push_back(c.Name);
        indices.push_back(c.Index);
    }
    if (names.empty()) return std::nullopt;
    const int picked = ui.PickTarget(kListCaption, names);
    // A negative pick, or one past the list, leaves the fleet's target unchanged.
    if (picked < 0 || picked >= static_cast<int>(indices.size())) return std::nullopt;
    fleet->AswTarget = indices[static_cast<std::size_t>(picked)];
    return fleet->AswTarget;
}

}  // namespace velmora
