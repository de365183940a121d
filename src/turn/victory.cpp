/*
 * Works out the end-of-game score of both sides in state.Victory and passes the report to the
 * frontend. EvaluateVictory adds the intercept tallies, the sunk ships of each side, the damage
 * carried by ships of active fleets, the change in landing points at bases and the capture scores,
 * with every addition saturating at the int32 limits. Points from a loss or from damage go to the
 * other side's total. The counts stay in the half of the side that was hit.
 */
#include "turn/victory.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "model/fleet_ops.h"

namespace velmora {
namespace {

// First index of Sunk and Damaged in VictoryTotals: the side whose ships were hit, not the side
// that scores.
constexpr std::size_t kPlayerHalf = 0;
constexpr std::size_t kComputerHalf = 1;

// Points a scoring ship type is worth: sunk or sunk_small when lost, and one of damaged when
// afloat but below its class durability.
struct ValueRow {
    int sunk;
    int sunk_small;  // when max durability is at most small_limit
    int small_limit;
    std::array<int, 3> damaged;  // lightly, moderately, heavily damaged
};

// Indexed by ShipType 1..5; the transport's sunk value depends on the side.
constexpr std::array<ValueRow, 6> kValues{{
    {0, 0, 0, {0, 0, 0}},
    {100, 80, 50, {30, 40, 50}},
    {100, 70, 65, {20, 30, 50}},
    {60, 50, 40, {10, 20, 30}},
    {30, 15, 15, {5, 10, 15}},
    {50, 30, 10, {10, 20, 30}},
}};
// Replaces the table's sunk figure only for a transport of the player's side.
constexpr int kPlayerTransportSunk = 40;

bool Scores(int type) {
    return type >= kCarrier && type <= kTransport;
}

// Saturating add: the sum is formed in 64 bits and clamped, so a total of 2147483600 plus 100
// stays at 2147483647 instead of wrapping.
void Add(std::int32_t& total, std::int64_t value) {
    total = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{total} + value, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}

int SunkPoints(int type, int max, bool players_ship) {
    if (players_ship && type == kTransport) return kPlayerTransportSunk;
    const ValueRow& row = kValues[static_cast<std::size_t>(type)];
    // The class's full durability picks the value: for the row at index 2 (limit 65), a class of
    // 60 gives 70 and one of 80 gives 100.
    return max <= row.small_limit ? row.sunk_small : row.sunk;
}

int DamagedPoints(int type, int max, int cur) {
    const ValueRow& row = kValues[static_cast<std::size_t>(type)];
    // Thirds with integer division: for max 100 the bounds are 66 and 33, so cur 70 is light, 50
    // is moderate and 33 is heavy. The only caller passes cur below max.
    if (cur > (max / 3) * 2) return row.damaged[0];
    if (cur > max / 3) return row.damaged[1];
    return row.damaged[2];
}

// Sunk ships of one side: their names, counts and the points they give the
// other side.
void CountLosses(const GameState& state, const LostShipList& lost, std::size_t half,
                 std::int32_t& other_total, VictoryTotals& totals,
                 std::vector<std::string>& names) {
    // An out-of-range count is clamped, so it can neither read past Ships nor go negative.
    const int count = std::clamp(lost.Count, 0, kTableSize);
    for (int i = 0; i < count; ++i) {
        const TShip& ship = lost.Ships[static_cast<std::size_t>(i)];
        // Every lost ship is named, even a type that scores nothing.
        names.push_back(ship.Name.str());
        const TShip& cls = state.ClassOf(ship);
        const int type = cls.ShipType();
        if (!Scores(type)) continue;
        Add(other_total, SunkPoints(type, cls.Durability, half == kPlayerHalf));
        Add(totals.Sunk[half][static_cast<std::size_t>(type)], 1);
    }
}

void CountDamage(const GameState& state, VictoryTotals& totals) {
    for (const TFleet& fleet : state.FleetTable) {
        if (!fleet.Active) continue;
        // Fleets not on the player's side all count as the computer's.
        const bool players = fleet.Side == state.PlayerSide;
        const std::size_t half = players ? kPlayerHalf : kComputerHalf;
        std::int32_t& beneficiary = players ? totals.ComputerTotal : totals.PlayerTotal;
        const int ships = std::clamp(fleet.ShipCount, 0, kShipSlots);
        for (int j = 0; j < ships; ++j) {
            const TShip& ship = fleet.Ships[static_cast<std::size_t>(j)];
            const TShip& cls = state.ClassOf(ship);
            const int type = cls.ShipType();
            // Only ships below their class durability count; an intact ship gives nothing.
            if (!Scores(type) || ship.Durability >= cls.Durability) continue;
            Add(beneficiary, DamagedPoints(type, cls.Durability, ship.Durability));
            Add(totals.Damaged[half][static_cast<std::size_t>(type)], 1);
        }
    }
}

std::int32_t LandingPointsOf(const TFleet& fleet, std::uint8_t side) {
    return side < fleet.LandingPoints.size() ? fleet.LandingPoints[side] : 0;
}

// Each side's landing points at the bases it holds now, against what its
// bases held at the start. The start figure is the sum over all of a side's
// bases, so it is taken once per side: taken per base, a side holding two
// bases lost its whole garrison once for every base.
void CountLandings(const GameState& state, VictoryTotals& totals) {
    std::int64_t player = 0;
    std::int64_t computer = 0;
    for (const TFleet& fleet : state.FleetTable) {
        if (!fleet.Active || !FleetHasInstallation(state, fleet)) continue;
        if (fleet.Side == state.PlayerSide) {
            player += LandingPointsOf(fleet, state.PlayerSide);
        } else {
            computer += LandingPointsOf(fleet, state.ComputerSide);
        }
    }
    // The change may be negative, which lowers the side's total when it holds fewer landing points
    // than at the start.
    const std::int64_t player_change = player - state.InitialLandingPoints[0];
    const std::int64_t computer_change = computer - state.InitialLandingPoints[1];
    Add(totals.PlayerTotal, player_change);
    Add(totals.LandingShownPlayer, player_change);
    Add(totals.ComputerTotal, computer_change);
    Add(totals.LandingShownComputer, computer_change);
}

std::string Outcome(std::int32_t player, std::int32_t computer) {
    // Strict comparisons: equal totals give the draw text.
    if (computer < player) return "プレイヤー側勝利";
    if (player < computer) return "プレイヤー側敗北";
    return "両軍引き分け";
}

VictoryReport ReportOf(const GameState& state) {
    const VictoryTotals& totals = state.Victory;
    VictoryReport report;
    report.Totals = {totals.PlayerTotal, totals.ComputerTotal};
    report.LandingShown = {totals.LandingShownPlayer, totals.LandingShownComputer};
    report.Sunk = totals.Sunk;
    report.Damaged = totals.Damaged;
    report.CapturePoints = {state.PlayerScore, state.ComputerScore};
    // Each half shows what the other side's defences stopped.
    report.AircraftLosses = {state.InterceptTally[1], state.InterceptTally[0]};
    report.Outcome = Outcome(totals.PlayerTotal, totals.ComputerTotal);
    return report;
}

}  // namespace

VictoryReport EvaluateVictory(GameState& state, Frontend& frontend) {
    // Adds onto the figures already in state.Victory rather than starting from zero, so each call
    // adds again.
    VictoryTotals& totals = state.Victory;
    std::array<std::vector<std::string>, 2> names;

    // Tally 1 goes to the computer's total and tally 0 to the player's.
    Add(totals.ComputerTotal, state.InterceptTally[1]);
    Add(totals.PlayerTotal, state.InterceptTally[0]);
    CountLosses(state, state.LostShipsPlayer, kPlayerHalf, totals.ComputerTotal, totals,
                names[kPlayerHalf]);
    CountDamage(state, totals);
    CountLosses(state, state.LostShipsComputer, kComputerHalf, totals.PlayerTotal, totals,
                names[kComputerHalf]);
    CountLandings(state, totals);
    Add(totals.PlayerTotal, state.PlayerScore);
    Add(totals.ComputerTotal, state.ComputerScore);

    VictoryReport report = ReportOf(state);
    // Names are moved in after ReportOf, which does not fill them.
    report.SunkNames = std::move(names);
    frontend.ShowVictory(report);
    return report;
}

}  // namespace velmora
