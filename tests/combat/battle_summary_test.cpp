/*
 * Tests that each air or ground exchange ends with one battle-summary line, and that the turn logs
 * one line summing those summaries. For the player's own side, the expected summary is built from
 * true state changes: ship durabilities before and after, patrol aircraft aloft, and aircraft left
 * in the strike. For the computer's side, it is built from what the battle reports said, found by
 * regex in the battle lines. Both halves go through LossesText, so the tests check agreement with
 * the reports, not fixed totals. The fixture seeds with 77 and gives every fleet six patrol
 * aircraft aloft.
 */
#include "combat/battle_summary.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "air/air_units.h"
#include "combat/air_strikes.h"
#include "combat/landings.h"
#include "combat/missile_attack.h"
#include "combat_fixture.h"
#include "turn/turn_sequence.h"

namespace velmora {
namespace {

using testing::BattleLines;
using testing::NewState;
using testing::PlaceFleet;
using testing::SetCues;
using testing::SetDefendedClass;
using testing::SetType;

constexpr int kPatrolType = 2;
constexpr int kFighter = 3;
constexpr int kBomber = 4;
constexpr int kTurn = 10;
constexpr int kPlayerFleet = 0;
constexpr int kComputerFleet = 13;

// Assumes call begins with name followed by one separator character, which is skipped; a shorter
// call would throw from substr.
std::string After(const std::string& call, std::string_view name) {
    return call.substr(name.size() + 1);
}

std::vector<std::string> Summaries(const RecordingFrontend& frontend) {
    std::vector<std::string> out;
    for (const std::string& call : frontend.CallsOf("ShowBattleSummary"))
        out.push_back(After(call, "ShowBattleSummary"));
    return out;
}

// The sum of the counts in every report line that matches `pattern` (one
// capture group: the count).
int SumOf(const std::vector<std::string>& lines, const std::string& pattern) {
    const std::regex re(pattern);
    int sum = 0;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_search(line, m, re)) sum += std::stoi(m[1].str());
    }
    return sum;
}

// What the reports told of the computer's side in one exchange: aircraft
// "shot down" by us, ships "sunk", and ships reported hit that did not sink.
SideLosses ReportedComputerLosses(const std::vector<std::string>& lines) {
    SideLosses reported;
    // Only the computer's patrol losses read "shot down" in this form; the player's own losses use
    // a different phrasing that this pattern does not match.
    reported.Aircraft = SumOf(lines, "を([0-9]+)機撃墜しました。");
    std::set<std::string> hit;
    std::set<std::string> sunk;
    // Group 1 is the class-based ship name and group 2 the number of hits. Lines with zero hits
    // are skipped, so a pass that missed does not mark a ship damaged.
    const std::regex hit_re("が(.+型.+)に攻撃。.* ([0-9]+)発命中。");
    const std::regex sunk_re("^(.+型.+)が沈没しました。");
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_search(line, m, hit_re) && std::stoi(m[2].str()) > 0) hit.insert(m[1]);
        if (std::regex_search(line, m, sunk_re)) sunk.insert(m[1]);
    }
    reported.Sunk = static_cast<std::int32_t>(sunk.size());
    // Ships are keyed by their reported class name, so two ships of one class merge into one
    // entry. A ship that was hit and then sunk counts only as sunk.
    for (const std::string& ship : hit) reported.Damaged += sunk.count(ship) == 0 ? 1 : 0;
    return reported;
}

// Durability of each of the fleet's ships, by name.
std::map<std::string, std::int32_t> Durabilities(const TFleet& fleet) {
    // Keyed by name, which relies on each ship in the fleet having a distinct name.
    std::map<std::string, std::int32_t> out;
    for (int i = 0; i < fleet.ShipCount; ++i)
        out[fleet.Ships[static_cast<std::size_t>(i)].Name.str()] =
            fleet.Ships[static_cast<std::size_t>(i)].Durability;
    return out;
}

// The player's true losses between two looks at his fleet.
SideLosses TrueLosses(const std::map<std::string, std::int32_t>& before,
                      const std::map<std::string, std::int32_t>& after, int aircraft_lost) {
    SideLosses losses;
    losses.Aircraft = aircraft_lost;
    // A name missing afterwards means the ship left the fleet, counted as sunk. A lower durability
    // counts as damaged, and a durability that did not fall counts as nothing.
    for (const auto& [name, durability] : before) {
        const auto now = after.find(name);
        if (now == after.end()) {
            ++losses.Sunk;
        } else if (now->second < durability) {
            ++losses.Damaged;
        }
    }
    return losses;
}

class BattleSummary : public ::testing::Test {
  protected:
    void SetUp() override {
        state->Turn = kTurn;
        SetCues(*state);
        SetDefendedClass(*state, 0, kCarrier, 100, 10, "翔竜");
        SetDefendedClass(*state, 1, kCruiser, 60, 8, "高雄");
        SetDefendedClass(*state, 2, kDestroyer, 30, 6, "吹雪");
        SetDefendedClass(*state, 3, kBattleship, 120, 8, "大和");
        // Class 3 is a battleship. Every class, all four of them, gets point defence 2.
        for (int c = 0; c <= 3; ++c) state->ShipClassTable[static_cast<std::size_t>(c)].PointDefence = 2;
        // Unlike the strike tests, the patrol type here has attack power, so the patrol can shoot
        // aircraft down.
        AircraftType& patrol = SetType(*state, kPatrolType, "烈風改");
        patrol.Evasion = 3;
        patrol.AttackPower = 1;
        AircraftType& fighter = SetType(*state, kFighter, "烈風");
        fighter.Evasion = 3;
        fighter.AttackPower = 1;
        AircraftType& bomber = SetType(*state, kBomber, "流星");
        bomber.OrdnanceName = "爆弾";
        bomber.Evasion = 4;
        bomber.BombPower = 15;
        bomber.BombAccuracy = 50;
    }

    // Both sides get the same six patrol aircraft at kTurn and the same designation, so either
    // side can be attacker or target.
    TFleet& Fleet(int index, const std::vector<int>& classes) {
        TFleet& fleet = PlaceFleet(*state, index, {100, 100}, classes);
        fleet.VtFuseFactor = 1.0;
        fleet.CapType = kPatrolType;
        fleet.CapLaunched[kTurn] = 6;
        fleet.Designation = "イ";
        return fleet;
    }

    // Always uses slot 0, so a fleet has at most one strike here, and it starts in the
    // kAirOutbound state.
    TAirUnit& Strike(TFleet& fleet, int target, int fighters, int bombers) {
        TAirUnit& unit = fleet.AirUnits[0];
        unit.State = kAirOutbound;
        unit.StrikeTarget = static_cast<std::uint8_t>(target);
        unit.AircraftTypes = {kFighter, kBomber, 0, 0, 0, 0};
        unit.Counts = {fighters, bombers, 0, 0, 0, 0};
        unit.AttackKind = 1;
        unit.TargetGroup = 11;  // battleships, cruisers and destroyers
        unit.TargetRequest = {6, 6, 6, 6, 6, 6, 6, 6, 6};
        return unit;
    }

    std::unique_ptr<GameState> state = NewState(77);
    RecordingFrontend frontend;
};

// A computer raid on the player's fleet: the player's half is what the
// state lost, the computer's half what the reports said it lost.
TEST_F(BattleSummary, ARaidOnThePlayerStatesTrueOwnLossesAndReportedEnemyLosses) {
    // Two destroyers share a class. This is harmless here because the player's losses come from
    // Durabilities, which keys by ship name, not from the class-named reports.
    TFleet& player = Fleet(kPlayerFleet, {3, 1, 2, 2});
    TFleet& computer = Fleet(kComputerFleet, {0});
    Strike(computer, kPlayerFleet, 8, 24);
    const auto before = Durabilities(player);
    // The patrol aloft is counted before the raid; the difference afterwards is the player's
    // aircraft loss.
    const int patrol_before = AircraftAloft(player.CapLaunched, kTurn);

    ResolveAirStrikes(*state, frontend);

    const SideLosses own = TrueLosses(before, Durabilities(player),
                                      patrol_before - AircraftAloft(player.CapLaunched, kTurn));
    // These guards make a seed that produces no damage or no kills fail loudly instead of
    // comparing two empty summaries.
    ASSERT_GT(own.Sunk + own.Damaged, 0) << "the raid must do something to check";
    const SideLosses enemy = ReportedComputerLosses(BattleLines(frontend));
    ASSERT_GT(enemy.Aircraft, 0);
    EXPECT_EQ(Summaries(frontend),
              std::vector<std::string>{"戦闘結果：" + LossesText({own, enemy})});
}

// The player's strike: the bombers and escorts that did not come back are
// his; the enemy's patrol, hits and sinkings as they were reported, the
// over-counted hits included.
TEST_F(BattleSummary, APlayersStrikeStatesItsOwnLossesAndTheReportedHits) {
    TFleet& player = Fleet(kPlayerFleet, {0});
    // One ship of each class: the reports name the computer's ships by class.
    Fleet(kComputerFleet, {3, 1, 2});
    TAirUnit& strike = Strike(player, kComputerFleet, 8, 24);
    // UnitAircraft is read before and after on the same unit; the difference is the aircraft that
    // did not come back.
    const int aircraft_before = UnitAircraft(strike);

    ResolveAirStrikes(*state, frontend);

    SideLosses own;
    own.Aircraft = aircraft_before - UnitAircraft(strike);
    const SideLosses enemy = ReportedComputerLosses(BattleLines(frontend));
    ASSERT_GT(enemy.Damaged + enemy.Sunk, 0) << "the strike must hit something to check";
    EXPECT_EQ(Summaries(frontend),
              std::vector<std::string>{"戦闘結果：" + LossesText({own, enemy})});
}

// Both fleets strike each other in one EndTurn. The single queued answer serves the target-ship
// choice of the player's strike.
TEST_F(BattleSummary, EveryExchangeOfTheTurnEndsWithItsLineAndTheTurnSumsThem) {
    Fleet(kPlayerFleet, {0, 2});
    Fleet(kComputerFleet, {1, 2});
    Strike(state->Fleet(kPlayerFleet), kComputerFleet, 4, 10);
    Strike(state->Fleet(kComputerFleet), kPlayerFleet, 4, 10);
    frontend.Answer("11 6 6 6");
    ASSERT_TRUE(EndTurn(*state, frontend));

    const std::vector<std::string>& calls = frontend.Transcript();
    const std::vector<std::string> summaries = Summaries(frontend);
    ASSERT_EQ(summaries.size(), 2u);
    // Each strike's reports end with its summary: nothing of it comes after.
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // Records where each summary call sits, so the next lines can check that each one is
        // directly followed by RefreshPalette.
        if (calls[i].starts_with("ShowBattleSummary")) at.push_back(i);
    }
    EXPECT_EQ(calls[at[0] + 1], "RefreshPalette");
    EXPECT_EQ(calls[at[1] + 1], "RefreshPalette");

    const auto turn = frontend.CallsOf("LogTurnSummary");
    ASSERT_EQ(turn.size(), 1u);
    EXPECT_TRUE(After(turn[0], "LogTurnSummary").starts_with("ターン結果：味方"));
    // The turn's figures are the sums of the two exchanges' figures.
    auto aircraft = [](const std::string& text, const std::string& half) {
        // Matches the half's label, then anything up to the aircraft figure that does not cross
        // the half separator. A half with no aircraft figure reads as 0, so the sum stays valid
        // when one side lost none.
        const std::regex re(half + "[^／]* 航空機 ([0-9]+)機");
        std::smatch m;
        return std::regex_search(text, m, re) ? std::stoi(m[1].str()) : 0;
    };
    for (const std::string half : {"味方", "敵（報告）"}) {
        EXPECT_EQ(aircraft(After(turn[0], "LogTurnSummary"), half),
                  aircraft(summaries[0], half) + aircraft(summaries[1], half))
            << half;
    }
}

// With no exchanges there are no summaries, but the turn line is still logged, with the no-damage
// wording for both halves.
TEST_F(BattleSummary, AQuietTurnStillGetsItsLine) {
    Fleet(kPlayerFleet, {0});
    ASSERT_TRUE(EndTurn(*state, frontend));
    EXPECT_TRUE(Summaries(frontend).empty());
    EXPECT_EQ(frontend.CallsOf("LogTurnSummary"),
              std::vector<std::string>{"LogTurnSummary\tターン結果：味方 損害なし／敵（報告） 損害なし"});
}

TEST_F(BattleSummary, GroundCombatStatesTheLandingPointsItReported) {
    // Class 5 is a ground base with no defence value. Durability 120 lets it survive some damage
    // before it falls.
    SetDefendedClass(*state, 5, kGroundBase, 100, 0, "基地");
    TFleet& base = PlaceFleet(*state, kComputerFleet, {300, 300}, {5});
    base.Ships[0].Durability = 120;
    base.LandingPoints = {40, 30};  // the player attacks, the computer holds
    // Ground combat reports through BattleSayText, not through battle messages, so its lines are
    // collected from those calls.
    GroundCombatStep(*state, frontend);

    std::vector<std::string> said;
    for (const std::string& call : frontend.CallsOf("BattleSayText"))
        said.push_back(After(call, "BattleSayText"));
    SideLosses own;
    own.LandingPoints = SumOf(said, "侵攻側揚陸ポイントに([0-9]+)のダメ");
    SideLosses enemy;
    enemy.LandingPoints = SumOf(said, "防御側揚陸ポイントに([0-9]+)のダメ");
    // Each report line that says the base fell counts as one base lost.
    enemy.BasesLost = testing::CountContaining(said, "陥落しました");
    EXPECT_EQ(Summaries(frontend),
              std::vector<std::string>{"戦闘結果：" + LossesText({own, enemy})});
    // The summary closes the battle window's reports, before it closes.
    const auto& calls = frontend.Transcript();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_TRUE(calls[calls.size() - 2].starts_with("ShowBattleSummary"));
    EXPECT_EQ(calls.back(), "BattleWindowClose");
}

// Zero fields are left out of each half. An empty pair produces the no-damage wording on both
// sides.
TEST(LossesText, NamesOnlyWhatWasLost) {
    SideLosses own;
    own.Aircraft = 3;
    own.Damaged = 2;
    SideLosses enemy;
    enemy.Sunk = 1;
    enemy.Installations = 1;
    EXPECT_EQ(LossesText({own, enemy}), "味方 航空機 3機 損傷 2隻／敵（報告） 沈没 1隻 施設破壊 1");
    EXPECT_EQ(LossesText({}), "味方 損害なし／敵（報告） 損害なし");
}

}  // namespace
}  // namespace velmora
