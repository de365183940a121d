/*
 * Builds the after-action text and keeps the tallies for each exchange and each turn.
 * BeginExchange snapshots the player's aircraft count. CloseExchange turns the drop since that
 * snapshot into the player's aircraft loss, shows the exchange line and folds it into the turn's
 * sums. CloseTurn logs those sums and clears them.
 */
#include "combat/battle_summary.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "combat/combat_report.h"

namespace velmora {
namespace {

void AddItem(std::string& text, std::string_view label, std::int32_t count,
             std::string_view unit) {
    // Zero counts are left out; a Sunk count of 1 appends " 沈没 1隻".
    if (count == 0) return;
    text += ' ';
    text += label;
    text += ' ';
    text += Num(count);
    text += unit;
}

// Every aircraft of the player's: in the units (in flight too), aloft on
// patrol and search, waiting to take off, and in the hangars.
std::int64_t PlayerAircraft(const GameState& state) {
    // Aircraft in flight remain in their unit's Counts, so only aircraft gone from every one of
    // these stores count as lost.
    std::int64_t total = 0;
    for (const TFleet& fleet : state.FleetTable) {
        if (fleet.Side != state.PlayerSide) continue;
        for (const TAirUnit& unit : fleet.AirUnits) {
            for (std::int32_t n : unit.Counts) total += n;
        }
        for (std::int32_t n : fleet.CapLaunched) total += n;
        for (std::int32_t n : fleet.ScoutLaunched) total += n;
        for (std::int32_t n : fleet.HangarCounts) total += n;
        total += std::int64_t{fleet.CapReady} + fleet.ScoutReady;
    }
    return total;
}

std::string SideText(const SideLosses& losses) {
    std::string text;
    AddItem(text, "航空機", losses.Aircraft, "機");
    AddItem(text, "沈没", losses.Sunk, "隻");
    AddItem(text, "損傷", losses.Damaged, "隻");
    AddItem(text, "施設破壊", losses.Installations, "");
    AddItem(text, "揚陸ポイント", losses.LandingPoints, "");
    AddItem(text, "基地陥落", losses.BasesLost, "");
    // When every count is zero, the side reads " 損害なし".
    return text.empty() ? std::string(" 損害なし") : text;
}

}  // namespace

std::string LossesText(const std::array<SideLosses, 2>& losses) {
    return std::string("味方") + SideText(losses[kPlayersHalf]) + "／敵（報告）" +
           SideText(losses[kComputersHalf]);
}

void BeginExchange(GameState& state) {
    state.Tally.Exchange = {};
    state.Tally.PlayerAircraftBefore = PlayerAircraft(state);
}

void CloseExchange(GameState& state, Frontend& frontend) {
    BattleTally& tally = state.Tally;
    // The loss is the drop since BeginExchange, floored at 0. It replaces any aircraft count the
    // reports put in the player's half.
    tally.Exchange[kPlayersHalf].Aircraft = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(tally.PlayerAircraftBefore - PlayerAircraft(state), 0, INT32_MAX));
    frontend.ShowBattleSummary(std::string("戦闘結果：") + LossesText(tally.Exchange));
    for (std::size_t half = 0; half < tally.Turn.size(); ++half)
        tally.Turn[half] += tally.Exchange[half];
    tally.Exchange = {};
}

void CloseTurn(GameState& state, Frontend& frontend) {
    BattleTally& tally = state.Tally;
    frontend.LogTurnSummary(std::string("ターン結果：") + LossesText(tally.Turn));
    tally.Turn = {};
    // The turn's per-fleet patrol losses move to PatrolLostLastTurn before they are cleared.
    tally.PatrolLostLastTurn = tally.PatrolLost;
    tally.PatrolLost = {};
}

}  // namespace velmora
