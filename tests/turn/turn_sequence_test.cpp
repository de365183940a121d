/*
 * Tests the end-of-turn sequence and its parts on small hand-built states from NewState and
 * PlaceFleet. A RecordingFrontend captures every frontend call as a tab-separated transcript line.
 * Random effects are checked by replaying a copy of the state's Rng with the expected number and
 * bounds of draws and comparing generator states, so an extra or missing draw fails. The parts
 * covered are the clock and weather, day phases and caption, retreat at the map edges, base
 * capture, fleet housekeeping and suppression rerolls. EndTurn is then tested as a whole: its call
 * order, its refusal to run re-entrantly and its determinism over eight turns.
 */
#include "turn/turn_sequence.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "chart/weather.h"
#include "support/state_fixture.h"

namespace velmora {
namespace {

using testing::NewState;
using testing::PlaceFleet;
using testing::SetClass;
using testing::SetRoute;

// The state of a generator after `draws` more draws below `bound`.
Rng AfterDraws(Rng rng, int draws, int bound) {
    // Rng is taken by value, so the caller's generator is not advanced; each draw below `bound`
    // advances the copy once.
    for (int i = 0; i < draws; ++i) rng.Random(bound);
    return rng;
}

// Phase boundaries: hours 1 to 4 and 20 to 24 give one phase, 5 and 19 each their own, and 6 to 18
// the daytime phase.
TEST(DayPhase, NamesEveryHour) {
    struct Case {
        int hour;
        const char* phase;
    };
    for (const Case& c :
         {Case{1, "夜間"}, Case{4, "夜間"}, Case{5, "払暁"}, Case{6, "昼間"}, Case{12, "昼間"},
          Case{18, "昼間"}, Case{19, "薄暮"}, Case{20, "夜間"}, Case{24, "夜間"}}) {
        EXPECT_EQ(DayPhase(c.hour), c.phase) << c.hour;
    }
}

// A new state starts at turn 1, hour 1, mouse at 0,0. UpdateCaption sends the updated text through
// a single SetCaption call.
TEST(Caption, ShowsTurnHourPhaseAndMouse) {
    auto state = NewState();
    EXPECT_EQ(CaptionText(*state), "Velmora 1ターン 1時 夜間 X:0 Y:0");
    state->Turn = 12;
    state->Hour = 13;
    state->MouseX = 300;
    state->MouseY = 7;
    RecordingFrontend frontend;
    UpdateCaption(*state, frontend);
    EXPECT_EQ(frontend.Transcript(),
              std::vector<std::string>{"SetCaption\tVelmora 12ターン 13時 昼間 X:300 Y:7"});
}

// One hour step: the hour before and after, and which groups of random draws the step makes.
struct ClockCase {
    int hour;
    int next_hour;
    bool markers_refresh;  // 14 markers x 8 draws
    bool winds_veer;       // 6 draws
};

class AdvanceClockTest : public ::testing::TestWithParam<ClockCase> {};

// The expected generator replays marker draws first (bound 30), then wind draws (bound 360). Only
// generator states are compared, so the order and count of draws matter, not the values. The turn
// always goes from 3 to 4.
TEST_P(AdvanceClockTest, HourWrapsAndWeatherFollowsTheHour) {
    const ClockCase& c = GetParam();
    auto state = NewState(5);
    state->Hour = c.hour;
    state->Turn = 3;
    Rng before = state->Random;
    RecordingFrontend frontend;
    AdvanceClock(*state, frontend);
    EXPECT_EQ(state->Hour, c.next_hour);
    EXPECT_EQ(state->Turn, 4);
    Rng expected = AfterDraws(before, c.markers_refresh ? 14 * 8 : 0, 30);
    expected = AfterDraws(expected, c.winds_veer ? 6 : 0, 360);
    EXPECT_EQ(state->Random.State(), expected.State());
}

// Hours wrap from 24 to 1, and out-of-range hours such as 40 or -7 restart at 1. Markers refresh
// only on the step from 17 to 18; winds veer on the steps to 24, 6, 12 and 18.
INSTANTIATE_TEST_SUITE_P(
    Hours, AdvanceClockTest,
    ::testing::Values(ClockCase{23, 24, false, true}, ClockCase{24, 1, false, false},
                      ClockCase{5, 6, false, true}, ClockCase{6, 7, false, false},
                      ClockCase{11, 12, false, true}, ClockCase{17, 18, true, true},
                      ClockCase{40, 1, false, false}, ClockCase{-7, 1, false, false}));

// A step to an odd hour leaves the storm cell in place; the step to hour 10 moves it from X 100 to
// 126.
TEST(AdvanceClock, StormsDriftOnEvenHoursOnly) {
    auto state = NewState();
    state->StormCells[0] = {100, 100, 1};
    RecordingFrontend frontend;
    state->Hour = 8;  // to 9: odd
    AdvanceClock(*state, frontend);
    EXPECT_EQ(state->StormCells[0].X, 100);
    AdvanceClock(*state, frontend);  // to 10
    EXPECT_EQ(state->StormCells[0].X, 126);
}

// Fleets 12 to 16 sit at X 200 to 600, heading from Y 300 to 500. After the step to 18, each
// marker 1 to 14 tracks its fleet in expected_fleet and is active on side 1 with detection reset
// (marker 4 had 3). It lies within 29 of its fleet in position and in destination Y. Slot 0 of the
// contact table stays unused.
TEST(AdvanceClock, MarkersGoBackOutAroundFleetsTwelveToSixteenAtEighteen) {
    auto state = NewState(9);
    for (int t = 12; t <= 16; ++t) {
        TFleet& fleet = PlaceFleet(*state, t, {100 * t - 1000, 300}, {});
        fleet.Destination = {100 * t - 1000, 500};
    }
    state->ContactTable[4].DetectLevel = 3;
    state->Hour = 17;
    RecordingFrontend frontend;
    AdvanceClock(*state, frontend);
    // Indexed by marker number; element 0 is unused.
    const int expected_fleet[15] = {0, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 16, 16, 16};
    for (int u = 1; u <= 14; ++u) {
        const TFleet& marker = state->ContactTable[static_cast<std::size_t>(u)];
        const TFleet& fleet = state->FleetTable[static_cast<std::size_t>(expected_fleet[u])];
        EXPECT_EQ(marker.TrackedFleet, expected_fleet[u]) << u;
        EXPECT_EQ(marker.Active, 1);
        EXPECT_EQ(marker.DetectLevel, 0);
        EXPECT_EQ(marker.Side, 1);
        EXPECT_LE(std::abs(marker.Position.X - fleet.Position.X), 29);
        EXPECT_LE(std::abs(marker.Position.Y - fleet.Position.Y), 29);
        EXPECT_LE(std::abs(marker.Destination.Y - fleet.Destination.Y), 29);
    }
    EXPECT_EQ(state->ContactTable[0].Active, 0);
}

// Victory is shown when the turn reaches LastTurn and never again, even when the turn is set back
// and reaches 5 once more.
TEST(AdvanceClock, VictoryOnceAtTheLastTurn) {
    auto state = NewState();
    state->LastTurn = 5;
    state->Turn = 3;
    RecordingFrontend frontend;
    AdvanceClock(*state, frontend);  // turn 4
    EXPECT_TRUE(frontend.CallsOf("ShowVictory").empty());
    AdvanceClock(*state, frontend);  // turn 5
    EXPECT_EQ(frontend.CallsOf("ShowVictory").size(), 1u);
    state->Turn = 4;  // even reaching the last turn again evaluates nothing more
    AdvanceClock(*state, frontend);
    AdvanceClock(*state, frontend);
    EXPECT_EQ(frontend.CallsOf("ShowVictory").size(), 1u);
}

// One retreat case: turn, fleet slot, Y position, the frontend's answer, whether a question is
// expected and whether the fleet stays active.
struct RetreatCase {
    const char* name;
    int turn;
    int fleet;
    int y;
    const char* answer;
    bool asked;
    bool stays;
};

class RetreatCheckTest : public ::testing::TestWithParam<RetreatCase> {};

// The fleet is placed at X 300 with no ships. A question naming the fleet is expected only in the
// asked cases; otherwise the transcript must be empty.
TEST_P(RetreatCheckTest, EdgesOfTheMapFromTurnEleven) {
    const RetreatCase& c = GetParam();
    auto state = NewState();
    state->Turn = c.turn;
    TFleet& fleet = PlaceFleet(*state, c.fleet, {300, c.y}, {});
    RecordingFrontend frontend;
    frontend.Answer(c.answer);
    RetreatCheck(*state, frontend);
    std::vector<std::string> expected;
    if (c.asked) {
        expected.push_back("MessageAsk\t撤退確認\t" + fleet.Name.str() +
                           "が撤退しますか？\tはい\tいいえ");
    }
    EXPECT_EQ(frontend.Transcript(), expected);
    EXPECT_EQ(fleet.Active, c.stays ? 1 : 0);
}

// Before turn 11 nothing retreats. Player fleet 2 at Y 5 is asked and leaves on yes, but is not
// asked at Y 20. Computer fleet 15 leaves silently at Y 526 but stays at 525 and at Y 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RetreatCheckTest,
    ::testing::Values(RetreatCase{"PlayerTurnTen", 10, 2, 5, "yes", false, true},
                      RetreatCase{"PlayerTurnElevenYes", 11, 2, 5, "yes", true, false},
                      RetreatCase{"PlayerTurnElevenNo", 11, 2, 5, "no", true, true},
                      RetreatCase{"PlayerAtTwenty", 11, 2, 20, "yes", false, true},
                      RetreatCase{"ComputerSouthEdge", 11, 15, 526, "yes", false, false},
                      RetreatCase{"ComputerAtMargin", 11, 15, 525, "yes", false, true},
                      RetreatCase{"ComputerTurnTen", 10, 15, 540, "yes", false, true},
                      RetreatCase{"ComputerNorthEdge", 11, 15, 5, "yes", false, true}),
    [](const auto& info) { return info.param.name; });

class BaseCapture : public ::testing::Test {
  protected:
    // Each test starts at turn 5, hour 8, with class 1 set up as a ground base.
    void SetUp() override {
        state = NewState();
        SetClass(*state, 1, kGroundBase, 100);
        state->Turn = 5;
        state->Hour = 8;
    }
    // Places a one-ship fleet of class 1 in the given slot at (400, 300) and names its ship, which
    // the capture messages quote.
    TShip& BaseShip(int fleet_index) {
        TFleet& base = PlaceFleet(*state, fleet_index, {400, 300}, {1});
        TShip& ship = base.Ships[0];
        ship.Name = "港湾基地";
        return ship;
    }
    // Keeps only MessageOk calls whose text contains 基地制圧, so other turn-end messages do not
    // disturb the counts.
    std::vector<std::string> CaptureMessages() const {
        std::vector<std::string> out;
        for (const auto& line : frontend.CallsOf("MessageOk")) {
            if (line.find("基地制圧") != std::string::npos) out.push_back(line);
        }
        return out;
    }
    std::unique_ptr<GameState> state;
    RecordingFrontend frontend;
};

// CaptureTurn is 7. The first two turn ends take the turn from 5 to 7 with no message. The third,
// run at turn 7, reports the capture and gives the player 500, and a fourth adds no second
// message.
TEST_F(BaseCapture, ComputerBaseFallsTwoTurnEndsAfterItsDestruction) {
    TShip& ship = BaseShip(20);
    ship.DeckState = 4;
    ship.CaptureTurn = state->Turn + 2;  // destroyed in this turn end
    EndTurn(*state, frontend);
    EndTurn(*state, frontend);
    EXPECT_TRUE(CaptureMessages().empty());
    EXPECT_EQ(state->PlayerScore, 0);
    EndTurn(*state, frontend);
    EXPECT_EQ(CaptureMessages(),
              std::vector<std::string>{"MessageOk\t基地制圧成功\t港湾基地の制圧に成功しました。"});
    EXPECT_EQ(state->PlayerScore, 500);
    EXPECT_EQ(state->ComputerScore, 0);
    EndTurn(*state, frontend);
    EXPECT_EQ(CaptureMessages().size(), 1u);
}

// A captured base in the player's slot 12 scores 500 for the computer instead.
TEST_F(BaseCapture, PlayersBaseScoresForTheComputer) {
    TShip& ship = BaseShip(12);
    ship.DeckState = 4;
    ship.CaptureTurn = state->Turn;
    BaseCaptureCheck(*state, frontend);
    EXPECT_EQ(state->ComputerScore, 500);
    EXPECT_EQ(state->PlayerScore, 0);
}

// DeckState 0 with a pending CaptureTurn reports failure at once and resets CaptureTurn to -1, so
// a second check stays silent.
TEST_F(BaseCapture, RestoredInstallationIsNotCaptured) {
    TShip& ship = BaseShip(20);
    ship.DeckState = 0;
    ship.CaptureTurn = state->Turn + 1;
    BaseCaptureCheck(*state, frontend);
    EXPECT_EQ(CaptureMessages(),
              std::vector<std::string>{"MessageOk\t基地制圧失敗\t港湾基地の制圧に失敗しました。"});
    EXPECT_EQ(ship.CaptureTurn, -1);
    EXPECT_EQ(state->PlayerScore, 0);
    BaseCaptureCheck(*state, frontend);
    EXPECT_EQ(CaptureMessages().size(), 1u);
}

// CaptureTurn -1 and a turn already past both produce no frontend call.
TEST_F(BaseCapture, PastCaptureTurnsAreLeftAlone) {
    TShip& ship = BaseShip(20);
    ship.CaptureTurn = -1;
    BaseShip(21).CaptureTurn = state->Turn - 1;
    BaseCaptureCheck(*state, frontend);
    EXPECT_TRUE(frontend.Transcript().empty());
}

// Fleet 3 has no ships and sits at Y 5 on turn 11, where a player fleet would be asked to retreat.
// It is retired first: it becomes inactive, no question is asked and its detection level does not
// decay. The afloat fleet 4 decays from 2 to 1.
TEST(RetireEmptyFleets, RunsBeforeDetectionDecayAndRetreat) {
    auto state = NewState();
    state->Turn = 11;
    TFleet& sunk = PlaceFleet(*state, 3, {300, 5}, {});
    sunk.DetectLevel = 2;
    SetClass(*state, 2, kDestroyer, 30);
    TFleet& afloat = PlaceFleet(*state, 4, {300, 300}, {2});
    afloat.DetectLevel = 2;
    RecordingFrontend frontend;
    EndTurn(*state, frontend);
    EXPECT_EQ(sunk.Active, 0);
    EXPECT_EQ(sunk.DetectLevel, 2);  // out of play before the decay
    EXPECT_TRUE(frontend.CallsOf("MessageAsk").empty());
    EXPECT_EQ(afloat.Active, 1);
    EXPECT_EQ(afloat.DetectLevel, 1);
}

// Only the active, unseen ship fleet decays from 2 to 1; the seen fleet, the ground-base fleet and
// the inactive fleet keep 2. Active markers drop from 1 to 0. Housekeeping also zeroes the
// suppression arrays and scratch value and copies the flagship weapon from the first ship's class.
TEST(FleetHousekeeping, DetectionDecaysOnlyForUnseenMovingFleetsInPlay) {
    auto state = NewState();
    SetClass(*state, 1, kGroundBase, 100, 0, "");
    SetClass(*state, 2, kCruiser, 40, 30, "SSM-1");
    TFleet& unseen = PlaceFleet(*state, 0, {1, 1}, {2});
    TFleet& seen = PlaceFleet(*state, 1, {1, 1}, {2});
    TFleet& base = PlaceFleet(*state, 12, {1, 1}, {1});
    TFleet& idle = PlaceFleet(*state, 2, {1, 1}, {2});
    seen.SeenThisTurn = 1;
    idle.Active = 0;
    idle.SeenThisTurn = 1;
    for (TFleet* f : {&unseen, &seen, &base, &idle}) f->DetectLevel = 2;
    unseen.TypeSuppression.fill(3);
    unseen.TypeSuppressionTail.fill(3);
    unseen.TurnScratch = 9;
    TFleet& marker = state->ContactTable[1];
    marker.Active = 1;
    marker.DetectLevel = 1;

    FleetHousekeeping(*state);

    EXPECT_EQ(unseen.DetectLevel, 1);
    EXPECT_EQ(seen.DetectLevel, 2);
    EXPECT_EQ(base.DetectLevel, 2);
    EXPECT_EQ(idle.DetectLevel, 2);
    EXPECT_EQ(marker.DetectLevel, 0);
    EXPECT_EQ(seen.SeenThisTurn, 0);
    EXPECT_EQ(idle.SeenThisTurn, 1);  // only fleets in play are cleared
    EXPECT_EQ(unseen.TypeSuppression, (std::array<std::uint8_t, 9>{}));
    EXPECT_EQ(unseen.TypeSuppressionTail, (std::array<std::uint8_t, 3>{}));
    EXPECT_EQ(unseen.TurnScratch, 0);
    EXPECT_EQ(unseen.FlagshipWeapon.str(), "SSM-1");
}

// With ClassIndex -1 there is no class to read, so the old weapon text stays.
TEST(FleetHousekeeping, FleetWithoutShipsKeepsItsFlagshipWeapon) {
    auto state = NewState();
    TFleet& empty = PlaceFleet(*state, 5, {1, 1}, {});
    empty.FlagshipWeapon = "old";
    empty.Ships[0].ClassIndex = -1;
    FleetHousekeeping(*state);
    EXPECT_EQ(empty.FlagshipWeapon.str(), "old");
}

// Fleet 0 has three cruisers and inactive fleet 20 has two. Five draws below 100 are expected in
// table order, inactive fleets included, and a ship is suppressed when its draw is 80 or more.
// Equal final generator states show that no other draw happens.
TEST(RerollSuppression, DrawsOncePerShipOfEveryFleet) {
    auto state = NewState(21);
    SetClass(*state, 2, kCruiser, 40);
    PlaceFleet(*state, 0, {1, 1}, {2, 2, 2});
    TFleet& idle = PlaceFleet(*state, 20, {1, 1}, {2, 2});
    idle.Active = 0;
    Rng reference = state->Random;
    RerollSuppression(*state);
    int draws = 0;
    for (const TFleet* f : {&state->FleetTable[0], &state->FleetTable[20]}) {
        for (int j = 0; j < f->ShipCount; ++j) {
            EXPECT_EQ(f->Ships[static_cast<std::size_t>(j)].Suppression,
                      reference.Random(100) >= 80 ? 1 : 0);
            ++draws;
        }
    }
    EXPECT_EQ(draws, 5);
    EXPECT_EQ(state->Random.State(), reference.State());
}

// Turn-end order: the button is disabled, the battle caption set, the summary logged, the map
// redrawn, the button re-enabled and the caption updated to turn 2, hour 2. The running flag is
// clear on return.
TEST(EndTurn, FrameOfTheTurnEnd) {
    auto state = NewState();
    state->Hour = 1;
    RecordingFrontend frontend;
    EXPECT_TRUE(EndTurn(*state, frontend));
    EXPECT_EQ(frontend.Transcript(),
              (std::vector<std::string>{"SetTurnEndEnabled\t0", "SetBattleCaption\t水上戦闘",
                                        "LogTurnSummary\tターン結果：味方 損害なし／敵（報告） 損害なし",
                                        "RedrawMap", "SetTurnEndEnabled\t1",
                                        "SetCaption\tVelmora 2ターン 2時 夜間 X:0 Y:0"}));
    EXPECT_FALSE(state->TurnEndRunning);
}

// Presses the turn-end button again while the map is redrawn.
class ImpatientFrontend : public RecordingFrontend {
  public:
    explicit ImpatientFrontend(GameState& state) : state_(state) {}
    // Calls EndTurn from inside the redraw, while the outer EndTurn is still running, and keeps
    // the inner result.
    void RedrawMap() override {
        RecordingFrontend::RedrawMap();
        inner_result = EndTurn(state_, *this);
    }
    bool inner_result = true;

  private:
    GameState& state_;
};

// The inner call returns false and does nothing: the turn advances once, to 2, and only the outer
// call toggles the turn-end button.
TEST(EndTurn, CannotStartWhileOneIsRunning) {
    auto state = NewState();
    ImpatientFrontend frontend(*state);
    EXPECT_TRUE(EndTurn(*state, frontend));
    EXPECT_FALSE(frontend.inner_result);
    EXPECT_EQ(state->Turn, 2);
    EXPECT_EQ(frontend.CallsOf("SetTurnEndEnabled").size(), 2u);
    EXPECT_FALSE(state->TurnEndRunning);
}

// A small game: moving fleets on both sides, markers, storms, a base.
std::unique_ptr<GameState> SmallGame(std::uint64_t seed) {
    // Builds a ground base class 1 and a cruiser class 2 at hour 14 with last turn 6. It places
    // own fleet 0 on a two-point route, a one-ship base in slot 12, and four enemy fleets 13 to 16
    // at X 700 routed to X 200. It then adds a land rectangle and clouds.
    auto state = NewState(seed);
    SetClass(*state, 1, kGroundBase, 100, 0);
    SetClass(*state, 2, kCruiser, 40, 30, "SSM-1");
    state->Hour = 14;
    state->LastTurn = 6;
    TFleet& own = PlaceFleet(*state, 0, {100, 100}, {2, 2});
    SetRoute(own, {{300, 120}, {500, 400}});
    PlaceFleet(*state, 12, {50, 500}, {1});
    for (int t = 13; t <= 16; ++t) {
        TFleet& enemy = PlaceFleet(*state, t, {700, 40 * t}, {2});
        enemy.Destination = {200, 40 * t};
        SetRoute(enemy, {enemy.Destination});
    }
    testing::FillLand(*state, 380, 200, 420, 330);
    SetClouds(*state, 4);
    return state;
}

// Compares field by field, so a failure names the part of the state that differs.
void ExpectSameGame(const GameState& a, const GameState& b) {
    EXPECT_EQ(a.FleetTable, b.FleetTable);
    EXPECT_EQ(a.ContactTable, b.ContactTable);
    EXPECT_EQ(a.StormCells, b.StormCells);
    EXPECT_EQ(a.WindDirections, b.WindDirections);
    EXPECT_EQ(a.Victory, b.Victory);
    EXPECT_EQ(a.Turn, b.Turn);
    EXPECT_EQ(a.Hour, b.Hour);
    EXPECT_EQ(a.Random.State(), b.Random.State());
}

// Eight turn ends from turn 1 reach turn 9, passing LastTurn 6 with one victory shown. The same
// seed gives equal states and transcripts; another seed gives different storm cells.
TEST(EndTurn, SameSeedSameGame) {
    auto a = SmallGame(1234);
    auto b = SmallGame(1234);
    auto c = SmallGame(4321);
    RecordingFrontend fa;
    RecordingFrontend fb;
    RecordingFrontend fc;
    for (int i = 0; i < 8; ++i) {
        EndTurn(*a, fa);
        EndTurn(*b, fb);
        EndTurn(*c, fc);
    }
    ExpectSameGame(*a, *b);
    EXPECT_EQ(fa.Transcript(), fb.Transcript());
    EXPECT_NE(a->StormCells, c->StormCells);
    EXPECT_EQ(a->Turn, 9);
    EXPECT_EQ(fa.CallsOf("ShowVictory").size(), 1u);
}

}  // namespace
}  // namespace velmora
