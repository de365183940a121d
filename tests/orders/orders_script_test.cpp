/*
 * Tests the reading and playing of orders scripts. A script is text with one order per line,
 * grouped under turn lines, that an OrdersPlayer feeds into a game through the same rules as the
 * game's windows. Bad lines must be refused with the file name, the line number and a reason. Good
 * scripts are played on a small fixture and checked through the fleet records and the warnings the
 * player writes for each order it skips. Each Play call parses a script and plays one turn on the
 * fixture's state, so calls within one test build on each other.
 */
#include "orders/orders_script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "air/air_units.h"
#include "orders/orders.h"
#include "support/state_fixture.h"

namespace velmora {
namespace {

using testing::NewState;
using testing::PlaceFleet;
using testing::SetClass;

// One malformed script and the exact error the parser must set; for each of them ParseOrdersScript
// must also return no value.
struct BadLineCase {
    const char* text;
    const char* error;
};

class BadScriptLine : public ::testing::TestWithParam<BadLineCase> {};

// Errors take the form file:line: error: message, with the line counted in the source text.
TEST_P(BadScriptLine, IsNamedWithFileAndLine) {
    std::string error;
    EXPECT_FALSE(ParseOrdersScript(GetParam().text, "a.orders", error).has_value());
    EXPECT_EQ(error, GetParam().error);
}

// Line numbers count blank lines, as the unknown order on the third line shows. The cases cover an
// order before any turn line, wrong argument counts, non-numbers, out-of-range groups, sectors,
// weapon loads and stances, and turns that go backwards.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadScriptLine,
    ::testing::Values(
        BadLineCase{"select 0\n", "a.orders:1: error: 'select' comes before the first turn line"},
        BadLineCase{"turn 1\n\nfly 3\n", "a.orders:3: error: unknown order 'fly'"},
        BadLineCase{"turn 1\nmove 10\n", "a.orders:2: error: usage: move X Y"},
        BadLineCase{"turn 1\nmove 10 y\n", "a.orders:2: error: 'y' is not a whole number"},
        BadLineCase{"turn 1\nfighters 5 3\n", "a.orders:2: error: strike group 5 is not 1..4"},
        BadLineCase{"turn 1\nload 1 torpedo\n",
                    "a.orders:2: error: weapon load 'torpedo' is not ship or ground"},
        BadLineCase{"turn 2\nturn 1\n", "a.orders:2: error: turn 1 comes after turn 2"},
        BadLineCase{"turn x\n", "a.orders:1: error: usage: turn NUMBER (1 or more)"},
        BadLineCase{"turn 1\nasw-sector 8\n", "a.orders:2: error: sector 8 is not 0..7"},
        BadLineCase{"turn 1\nstance 0 guard\n",
                    "a.orders:2: error: stance 'guard' is not patrol or alert"}));

TEST(OrdersScriptReading, GroupsOrdersByTurnAndSkipsCommentsAndBlankLines) {
    std::string error;
    // The input begins with a UTF-8 byte order mark and uses CRLF line ends, a whole-line comment
    // and a trailing comment, and all of these must be accepted.
    const auto script = ParseOrdersScript(
        "\xEF\xBB\xBF# demo\r\nturn 1\r\nselect 0  # the carriers\r\n\r\nturn 3\nsector 2\n",
        "a.orders", error);
    ASSERT_TRUE(script.has_value()) << error;
    // Turns is keyed by turn number, so turns 1 and 3 give two entries and turn 2 gets none.
    ASSERT_EQ(script->Turns.size(), 2u);
    EXPECT_EQ(script->Turns.at(1).at(0).Verb, "select");
    EXPECT_EQ(script->Turns.at(1).at(0).Line, 3);
    // Args hold the words after the verb, without the verb itself.
    EXPECT_EQ(script->Turns.at(3).at(0).Args, std::vector<std::string>{"2"});
}

// Player carrier fleet 0 at (200, 300), computer fleet 13 known as "イ" at
// (350, 300). Turn 1 at hour 10.
class OrdersScriptPlay : public ::testing::Test {
protected:
    // Each test gets a fresh state; the carrier has 50 aircraft on deck standby out of a capacity
    // of 60, and its hangar holds 20 of type 1, 20 of type 2 and 6 of search type 3.
    void SetUp() override {
        state = NewState();
        state->Hour = 10;
        state->MapMode = kMapModeNormal;
        SetClass(*state, 1, kCarrier, 100);
        // All three types reach 300, so the enemy, 150 away, is within range.
        state->AircraftTypeTable[1].Range = 300;
        state->AircraftTypeTable[2].Range = 300;
        state->AircraftTypeTable[3].Range = 300;
        TFleet& own = PlaceFleet(*state, 0, {200, 300}, {1});
        own.Ships[0].DeckStandby = 50;
        own.Ships[0].AircraftCapacity = 60;
        own.HangarCounts = {20, 20, 6, 0, 0, 0};
        own.AirTypes = {1, 2, 3, 0, 0, 0};
        own.ScoutType = 3;
        TFleet& enemy = PlaceFleet(*state, 13, {350, 300}, {1});
        enemy.DetectLevel = 1;
        enemy.Designation = "イ";
    }
    // Parses the text, plays one turn with a fresh warnings stream and returns what the player
    // warned; state and ui carry over between calls.
    std::string Play(const std::string& text) {
        std::string error;
        auto script = ParseOrdersScript(text, "s.orders", error);
        EXPECT_TRUE(script.has_value()) << error;
        std::ostringstream warnings;
        OrdersPlayer player(*script, *state, ui, ".", warnings);
        player.PlayTurn();
        return warnings.str();
    }
    TFleet& Own() { return state->FleetTable[0]; }

    std::unique_ptr<GameState> state;
    RecordingFrontend ui;
};

TEST_F(OrdersScriptPlay, FormsSearchesAndLaunchesThroughTheWindowsRules) {
    // The formation window edits strike group 1 (index 0) with 6 fighters, 10 attackers and a
    // ground load, then sets patrol 4 and scouts 3 before decide.
    const std::string warnings = Play(
        "turn 1\nselect 0\nsector 2\nformation\nfighters 1 6\nattackers 1 10\nload 1 ground\n"
        "patrol 4\nscouts 3\ndecide\n");
    EXPECT_EQ(warnings, "");
    EXPECT_EQ(Own().SearchSectors[2], 1);
    EXPECT_EQ(Own().AirUnits[0].Counts[1], 10);
    EXPECT_EQ(Own().AirUnits[0].AttackKind, 1);
    // Decide leaves the edited group servicing, not ready.
    EXPECT_EQ(Own().AirUnits[0].State, kAirServicing);
    EXPECT_EQ(Own().CapReady, 4);
    EXPECT_EQ(Own().ScoutReady, 3);
    // Hangar fighters drop from 20 by the 6 in the group and the 4 on patrol, leaving 10.
    EXPECT_EQ(Own().HangarCounts[0], 10);

    // Forced to ready so the launch can be tried on the same state.
    Own().AirUnits[0].State = kAirReady;
    // (358, 308) is 8 past the enemy at (350, 300) on each axis, matching the 8-pixel shift that
    // target clicks receive.
    EXPECT_EQ(Play("turn 1\nlaunch\nattack 1\ntarget 358 308\n"), "");
    EXPECT_EQ(Own().AirUnits[0].State, kAirOutbound);
    EXPECT_EQ(Own().AirUnits[0].StrikeTarget, 13);
    // Picking the target returns the map to normal mode.
    EXPECT_EQ(state->MapMode, kMapModeNormal);
}

TEST_F(OrdersScriptPlay, TargetFleetClicksTheSymbolOfTheNamedOrNearestEnemy) {
    // The loop reuses one state, so the group is reset each time to a ready 4 fighters and 6
    // attackers.
    for (const char* name : {"イ", "*"}) {
        SCOPED_TRACE(name);
        TAirUnit& unit = Own().AirUnits[0];
        unit = TAirUnit{};
        unit.Counts = {4, 6, 0, 0, 0, 0};
        unit.AircraftTypes = {1, 2, 3, 0, 0, 0};
        unit.State = kAirReady;
        EXPECT_EQ(Play(std::string("turn 1\nselect 0\nlaunch\nattack 1\ntarget-fleet ") + name + "\n"), "");
        EXPECT_EQ(unit.State, kAirOutbound);
        EXPECT_EQ(unit.StrikeTarget, 13);
    }
    // An unknown designation is warned with its script line, 3, and the order is skipped.
    EXPECT_EQ(Play("turn 1\nlaunch\ntarget-fleet ロ\ndecide\n"),
              "s.orders:3: warning: target-fleet: no enemy fleet on the map is named ロ; skipped\n");
}

TEST_F(OrdersScriptPlay, RefusedOrdersAreWarnedAndSkippedAsTheWindowWould) {
    // Hour 20 is outside 5..19, so the later launch is refused.
    state->Hour = 20;
    Own().Ships[0].DeckStandby = 40;
    // A ready group is what makes the window ask before regrouping; with no answer line in the
    // script, that question gets OK.
    Own().AirUnits[0].Counts[1] = 4;
    Own().AirUnits[0].State = kAirReady;
    const std::string warnings =
        Play("turn 1\nselect 7\nselect 0\nformation\nfighters 1 900\nattackers 1 60\ndecide\n"
             "launch\nattack 1\ndecide\n");
    EXPECT_EQ(warnings,
              "s.orders:2: warning: select: fleet is not in play; skipped\n"
              "s.orders:6: warning: attackers: the window kept the old value; skipped\n"
              "s.orders:9: warning: attack: strike group 1 cannot take off now (not ready, "
              "empty, or not between 5 and 19 o'clock); skipped\n");
    // 900 is held at the maximum the hangar allows, as the input window does;
    // the regroup question was answered OK.
    EXPECT_EQ(Own().AirUnits[0].Counts[0], 20);
    // After the OK to regroup, the group has left ready for the first rearming state.
    EXPECT_EQ(Own().AirUnits[0].State, kAirRearming1);
}

TEST_F(OrdersScriptPlay, AnAnswerLineAnswersTheNextQuestion) {
    Own().AirUnits[0].Counts[1] = 4;
    Own().AirUnits[0].State = kAirReady;
    const std::string warnings =
        Play("turn 1\nselect 0\nformation\nanswer no\nfighters 1 2\ndecide\n");
    EXPECT_EQ(warnings, "s.orders:5: warning: fighters: the window kept the old value; skipped\n");
    // Refusing left the group ready and without fighters.
    EXPECT_EQ(Own().AirUnits[0].State, kAirReady);
    EXPECT_EQ(Own().AirUnits[0].Counts[0], 0);
}

TEST_F(OrdersScriptPlay, AWindowLeftOpenIsClosedUnchangedAtTheTurnEnd) {
    // There is no decide, so the window is closed at turn end and its patrol 4 is dropped.
    const std::string warnings = Play("turn 1\nselect 0\nformation\npatrol 4\n");
    EXPECT_EQ(warnings,
              "s.orders:3: warning: the strike-group window was still open at the end of the "
              "turn; closed without changes\n");
    EXPECT_EQ(Own().CapReady, 0);
}

TEST_F(OrdersScriptPlay, SplitsAndJoinsThroughTheReorganisationWindowsRules) {
    // The two added destroyers give fleet 0 three ships, in rows 0..2.
    SetClass(*state, 2, kDestroyer, 50);
    AddShip(*state, Own(), 2, "dd", {});
    AddShip(*state, Own(), 2, "dd", {});
    // right 1 moves the destroyer on row 1 to the new fleet; right 5 names no row.
    const std::string warnings = Play("turn 1\nselect 0\nsplit\nright 1\nright 5\ndecide\n");
    EXPECT_EQ(warnings,
              "s.orders:5: warning: right: no ship on that row, or the other fleet is full (30 "
              "ships or 6 carriers); skipped\n");
    ASSERT_EQ(Own().ShipCount, 2);
    int split_off = -1;
    // Fleets 1..11 are searched, past fleet 0 and short of the computer's fleet 13, and the last
    // active one found is kept.
    for (int f = 1; f < 12; ++f) {
        if (state->FleetTable[static_cast<std::size_t>(f)].Active) split_off = f;
    }
    ASSERT_GE(split_off, 0) << "the new fleet is in play";
    EXPECT_EQ(state->FleetTable[static_cast<std::size_t>(split_off)].ShipCount, 1);

    // Joining back: the only partner close enough is the split-off fleet.
    EXPECT_EQ(Play("turn 1\njoin\nleft 0\n"),
              "s.orders:2: warning: the reorganisation window was still open at the end of the "
              "turn; closed without 決定\n");
    EXPECT_EQ(Own().ShipCount, 3);
    EXPECT_EQ(state->FleetTable[static_cast<std::size_t>(split_off)].Active, 0);
}

TEST_F(OrdersScriptPlay, SetsStancesScuttlesAndMarksAswSectors) {
    // Fleet 0 now holds the carrier in slot 0 and a destroyer in slot 1.
    SetClass(*state, 2, kDestroyer, 50);
    AddShip(*state, Own(), 2, "dd", {});
    const std::string warnings =
        Play("turn 1\nselect 0\nstance 1 patrol\nstance 4 alert\nasw-sector 3\nscuttle 1\n");
    EXPECT_EQ(warnings,
              "s.orders:4: warning: stance: the selected fleet has no ship in slot 4; skipped\n");
    EXPECT_EQ(Own().AswSectors[3], 1);
    EXPECT_EQ(Own().ShipCount, 1);
    EXPECT_GT(state->ScuttleTally[1], 0);
}

TEST(OrderVerbTable, EveryVerbHasAUsageThatNamesIt) {
    // rfind at position 0 tests that Usage starts with Name; Run and Check must both be set for
    // every verb.
    for (const OrderVerb& v : OrderVerbs()) {
        EXPECT_EQ(std::string(v.Usage).rfind(std::string(v.Name), 0), 0u) << v.Name;
        EXPECT_TRUE(v.Run && v.Check) << v.Name;
    }
}

}  // namespace
}  // namespace velmora
