/*
 * Turns a game state into one line of JSON: turn, hour, both scores, the victory totals, lost ship
 * counts, the intercept tally and one object per fleet slot, which FleetJson builds. Ordered JSON
 * keeps the keys in the order written, so the text is the same for the same state.
 */
#include "orders/outcome_json.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

nlohmann::ordered_json FleetJson(int index, const TFleet& f) {
    // The count is clamped to 0..kShipSlots only for the durability sum, so a negative or
    // oversized count never reads past Ships. The "ships" field still reports the raw ShipCount.
    int ships = std::clamp(f.ShipCount, 0, kShipSlots);
    long long durability = 0;
    for (int s = 0; s < ships; ++s) durability += f.Ships[static_cast<std::size_t>(s)].Durability;
    return {{"index", index},           {"side", int{f.Side}},    {"active", int{f.Active}},
            {"x", f.Position.X},        {"y", f.Position.Y},      {"ships", f.ShipCount},
            {"durability", durability}, {"detect", f.DetectLevel}};
}

}  // namespace

std::string OutcomeJson(const GameState& s) {
    nlohmann::ordered_json fleets = nlohmann::ordered_json::array();
    // Every slot from 0 to kFleetCount-1 is written, inactive ones included; "active" tells them
    // apart.
    for (int i = 0; i < kFleetCount; ++i)
        fleets.push_back(FleetJson(i, s.FleetTable[static_cast<std::size_t>(i)]));
    // The victory keys are placed here as null so they keep their position in the output and stay
    // null until the victory window has been shown.
    nlohmann::ordered_json out = {{"turn", s.Turn},
                                  {"hour", s.Hour},
                                  {"player_score", s.PlayerScore},
                                  {"computer_score", s.ComputerScore},
                                  {"victory_player", nullptr},
                                  {"victory_computer", nullptr},
                                  {"lost_player", s.LostShipsPlayer.Count},
                                  {"lost_computer", s.LostShipsComputer.Count},
                                  {"intercept", s.InterceptTally},
                                  {"fleets", std::move(fleets)}};
    // The victory window's totals, once the last turn has evaluated them.
    if (s.VictoryShown) {
        out["victory_player"] = s.Victory.PlayerTotal;
        out["victory_computer"] = s.Victory.ComputerTotal;
    }
    // dump() with no indent gives the single line.
    return out.dump();
}

}  // namespace velmora
