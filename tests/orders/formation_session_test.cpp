/*
 * Tests the two carrier air sessions. FormationSession edits strike group, patrol and search
 * counts against the hangar and the free deck space, asking for numbers through the front end and
 * writing back on Decide. LaunchSession selects ready groups, lists targets in range at a clicked
 * point and launches them. RecordingFrontend queues answers and records each call as a tab-joined
 * line, so tests check both game state and dialog text. Some changes reach the fleet record before
 * Decide: regrouping a ready group marks it rearming at once. A launch session switches the map
 * into target mode, and a launch switches it back.
 */
#include "orders/formation_session.h"

#include <gtest/gtest.h>

#include "air/air_units.h"
#include "orders/orders.h"
#include "support/state_fixture.h"

namespace velmora {
namespace {

using testing::NewState;
using testing::PlaceFleet;
using testing::SetClass;

// These indexes match the range table entries set in SetUp and the order of the fleet's AirTypes.
constexpr int kFighterType = 1;
constexpr int kAttackType = 2;
constexpr int kScoutType = 3;

// Player carrier fleet 0 at (200, 200): hangar 20 fighters, 10 attack, 6
// search; deck standby 40. Computer fleet 13 detected as "イ" at (400, 200).
class FormationTest : public ::testing::Test {
protected:
    void SetUp() override {
        state = NewState();
        // Hour 10 is daytime, so launch questions are asked unless a test changes the hour.
        state->Hour = 10;
        SetClass(*state, 1, kCarrier, 100);
        state->AircraftTypeTable[kFighterType].Range = 190;
        state->AircraftTypeTable[kAttackType].Range = 250;
        state->AircraftTypeTable[kScoutType].Range = 300;
        TFleet& own = PlaceFleet(*state, 0, {200, 200}, {1});
        own.Ships[0].DeckStandby = 40;
        own.Ships[0].AircraftCapacity = 60;
        own.HangarCounts = {20, 10, 6, 0, 0, 0};
        own.AirTypes = {kFighterType, kAttackType, kScoutType, 0, 0, 0};
        own.Name = "第一艦隊";
        TFleet& enemy = PlaceFleet(*state, 13, {400, 200}, {1});
        enemy.DetectLevel = 1;
        enemy.Designation = "イ";
        // The clip played for each launching group; the launch test expects it in every PlayMovie
        // call.
        state->MovieFile = "launch.ogv";
    }
    TFleet& Own() { return state->FleetTable[0]; }
    // Answers the next questions, then edits.
    bool Edit(FormationSession& s, FormationBox box, int g, std::vector<std::string> answers) {
        // Answers are consumed in the order asked. Any left over are cleared, so they can't answer
        // a later edit's question.
        for (auto& a : answers) ui.Answer(a);
        const bool taken = s.EditCount(ui, box, g);
        ui.ClearAnswers();
        return taken;
    }

    std::unique_ptr<GameState> state;
    RecordingFrontend ui;
};

TEST_F(FormationTest, AnAcceptedEditTakesAircraftFromTheHangarAndDecideWritesBack) {
    FormationSession s(*state, 0);
    EXPECT_EQ(state->MapMode, kMapModeNormal);
    // Traced: fighters 8 of 20, leaving 12; attackers 10 of 10, leaving 0; patrol 6 of the
    // remaining 12 fighters, leaving 6; search 4 of 6, leaving 2. The hangar ends at {6, 0, 2}.
    EXPECT_TRUE(Edit(s, FormationBox::kFighters, 0, {"8"}));
    EXPECT_TRUE(Edit(s, FormationBox::kAttackers, 0, {"10"}));
    EXPECT_TRUE(Edit(s, FormationBox::kPatrol, 0, {"6"}));
    EXPECT_TRUE(Edit(s, FormationBox::kSearch, 0, {"4"}));
    EXPECT_TRUE(s.ChangeLoad(ui, 0, 1));
    EXPECT_EQ(s.Hangar(), (std::array<int, 3>{6, 0, 2}));
    EXPECT_EQ(ui.CallsOf("AskNumber")[0],
              "AskNumber\t攻撃隊編成\t攻撃隊１の戦闘機数を入力してください。\t0\t20");
    // The patrol prompt's upper limit is 12, the fighters still in the hangar after group 1 took
    // 8.
    EXPECT_EQ(ui.CallsOf("AskNumber")[2], "AskNumber\t攻撃隊編成\t直掩機数を入力してください。\t0\t12");
    EXPECT_TRUE(ui.CallsOf("Confirm").empty());  // an idle group asks no regroup question

    // Decide copies counts, the attack aircraft type and the load kind set by ChangeLoad into the
    // first unit and puts it to servicing. It also writes the hangar, the patrol count and the
    // search count.
    ASSERT_TRUE(s.Decide());
    const TAirUnit& unit = Own().AirUnits[0];
    EXPECT_EQ(unit.Counts[0], 8);
    EXPECT_EQ(unit.Counts[1], 10);
    EXPECT_EQ(unit.AircraftTypes[1], kAttackType);
    EXPECT_EQ(unit.AttackKind, 1);
    EXPECT_EQ(unit.State, kAirServicing);
    EXPECT_EQ(Own().HangarCounts[0], 6);
    EXPECT_EQ(Own().CapReady, 6);
    EXPECT_EQ(Own().ScoutReady, 4);
}

TEST_F(FormationTest, GroupsThreeAndFourAreAskedLikeTheFirstTwo) {
    FormationSession s(*state, 0);
    // Index 3 is asked about as the fourth group, with the attack hangar of 10 as its upper limit.
    Edit(s, FormationBox::kAttackers, 3, {"cancel"});
    EXPECT_EQ(ui.CallsOf("AskNumber")[0],
              "AskNumber\t攻撃隊編成\t攻撃隊４の爆撃機数を入力してください。\t0\t10");
}

struct RefusedCase {
    const char* what;
    FormationBox box;
    std::string answer;
};

class RefusedEdit : public FormationTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedEdit, RestoresSilently) {
    // Deck standby 12 minus the 10 fighters placed in group 1 leaves 2 free. So 3 attackers or 3
    // on patrol overflow the deck, and these are refused just like cancel, -1 and a non-number.
    Own().Ships[0].DeckStandby = 12;
    FormationSession s(*state, 0);
    ASSERT_TRUE(Edit(s, FormationBox::kFighters, 1, {"10"}));
    EXPECT_FALSE(Edit(s, GetParam().box, 1, {GetParam().answer})) << GetParam().what;
    EXPECT_EQ(s.Group(1).Counts[0], 10);
    EXPECT_EQ(s.Group(1).Counts[1], 0);
    EXPECT_EQ(s.Patrol(), 0);
    EXPECT_EQ(s.Hangar(), (std::array<int, 3>{10, 10, 6}));
    // A refused edit shows no message and restores the earlier counts, with the hangar still at
    // {10, 10, 6}.
    EXPECT_TRUE(ui.CallsOf("MessageOk").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedEdit,
    ::testing::Values(RefusedCase{"cancelled", FormationBox::kFighters, "cancel"},
                      RefusedCase{"negative", FormationBox::kFighters, "-1"},
                      RefusedCase{"not a number", FormationBox::kAttackers, "x"},
                      RefusedCase{"over the deck", FormationBox::kAttackers, "3"},
                      RefusedCase{"patrol over the deck", FormationBox::kPatrol, "3"}));

TEST_F(FormationTest, ZeroDeckCapacityRefusesAnyFormation) {
    // A deck that cannot launch gives a capacity of 0, so any nonzero fighter or patrol count is
    // refused.
    Own().Ships[0].DeckState = kDeckNoTakeOff;
    FormationSession s(*state, 0);
    EXPECT_EQ(s.DeckCapacity(), 0);
    EXPECT_FALSE(Edit(s, FormationBox::kFighters, 0, {"1"}));
    EXPECT_FALSE(Edit(s, FormationBox::kPatrol, 0, {"1"}));
    EXPECT_TRUE(Edit(s, FormationBox::kSearch, 0, {"0"}));
    EXPECT_TRUE(s.Decide());  // an empty formation still closes the window
}

TEST_F(FormationTest, AReadyGroupAsksBeforeRegroupingAndCancelKeepsEverything) {
    TAirUnit& unit = Own().AirUnits[0];
    unit.Counts = {6, 4, 0, 0, 0, 0};
    unit.State = kAirReady;
    Own().HangarCounts = {14, 6, 6, 0, 0, 0};
    {
        FormationSession s(*state, 0);
        // Declining the regroup question refuses the edit before any number is asked and leaves
        // the group ready.
        EXPECT_FALSE(Edit(s, FormationBox::kFighters, 0, {"no"}));
        EXPECT_EQ(unit.State, kAirReady);
        EXPECT_TRUE(ui.CallsOf("AskNumber").empty());
        EXPECT_TRUE(s.ChangeLoad(ui, 0, 1));  // no answer queued: the recording front end says OK
    }
    // After the first session ends, its load change has left the group rearming.
    EXPECT_EQ(unit.State, kAirRearming1);
    unit.State = kAirReady;
    FormationSession s(*state, 0);
    // Regrouping is confirmed and 2 fighters are placed. The group's 6 fighters return to the
    // hangar first, so 14 + 6 − 2 = 18. The group is marked rearming in the fleet record at once.
    EXPECT_TRUE(Edit(s, FormationBox::kFighters, 0, {"yes", "2"}));
    EXPECT_EQ(ui.CallsOf("Confirm").back(), "Confirm\t確認\t再編成を行いますか？");
    EXPECT_EQ(unit.State, kAirRearming1);  // at once, in the fleet record
    EXPECT_EQ(s.Hangar()[0], 18);
}

TEST_F(FormationTest, AGroupInTheAirKeepsItsCountsAndTradesNothing) {
    TAirUnit& unit = Own().AirUnits[2];
    unit.Counts = {5, 7, 0, 0, 0, 0};
    unit.State = kAirReturning;
    FormationSession s(*state, 0);
    // A returning group shows its state text and zero editable counts, and edits of it are
    // refused.
    EXPECT_TRUE(s.InTheAir(2));
    EXPECT_EQ(s.StateText(2), "帰還中");
    EXPECT_EQ(s.Group(2).Counts[0], 0);
    EXPECT_FALSE(Edit(s, FormationBox::kFighters, 2, {"1"}));
    // Group 0 takes all 20 fighters, so group 1's request for 1 leaves it at 0.
    ASSERT_TRUE(Edit(s, FormationBox::kFighters, 0, {"20"}));
    Edit(s, FormationBox::kFighters, 1, {"1"});
    EXPECT_EQ(s.Group(1).Counts[0], 0);  // the hangar has no fighter left to give
    ASSERT_TRUE(s.Decide());
    // Decide leaves the airborne group's real counts and state untouched.
    EXPECT_EQ(unit.Counts[0], 5);
    EXPECT_EQ(unit.Counts[1], 7);
    EXPECT_EQ(unit.State, kAirReturning);
}

struct HourCase {
    int hour;
    bool asks;
};

class LaunchHour : public FormationTest, public ::testing::WithParamInterface<HourCase> {};

TEST_P(LaunchHour, TheAttackButtonAsksOnlyByDay) {
    state->Hour = GetParam().hour;
    Own().AirUnits[0].Counts[1] = 4;
    Own().AirUnits[0].State = kAirReady;
    LaunchSession s(*state, 0);
    // Opening a launch session puts the map in air-raid target mode.
    EXPECT_EQ(state->MapMode, kMapModeAirRaidTarget);
    // Selecting is allowed only from hour 5 to 19 inclusive, and only then is one MessageAsk
    // shown; hours 4 and 20 give neither.
    EXPECT_EQ(s.SelectGroup(ui, 0), GetParam().asks);
    EXPECT_EQ(ui.CallsOf("MessageAsk").size(), GetParam().asks ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Hours, LaunchHour,
                         ::testing::Values(HourCase{4, false}, HourCase{5, true},
                                           HourCase{19, true}, HourCase{20, false}));

TEST_F(FormationTest, GroupsNotReadyCannotBeSelected) {
    // Servicing and both rearming states cannot be selected. A ready group with no aircraft is
    // refused too, with no question shown.
    for (std::uint8_t st : {kAirServicing, kAirRearming1, kAirRearming2}) {
        Own().AirUnits[0].Counts[1] = 4;
        Own().AirUnits[0].State = st;
        LaunchSession s(*state, 0);
        EXPECT_FALSE(s.SelectGroup(ui, 0));
    }
    Own().AirUnits[0] = TAirUnit{};
    Own().AirUnits[0].State = kAirReady;  // ready but empty
    LaunchSession s(*state, 0);
    EXPECT_FALSE(s.SelectGroup(ui, 0));
    EXPECT_TRUE(ui.CallsOf("MessageAsk").empty());
}

struct RangeCase {
    int target_x;
    bool listed;
};

class LaunchRange : public FormationTest, public ::testing::WithParamInterface<RangeCase> {};

// Fighters of range 190: the player reaches 200 pixels, not 201.
TEST_P(LaunchRange, ReachesTheRadiusPlusTen) {
    // The own fleet is at x 200, so a target at 400 lies 200 pixels away and one at 401 lies 201
    // away.
    state->FleetTable[13].Position = {GetParam().target_x, 200};
    Own().AirUnits[0].Counts[0] = 4;
    Own().AirUnits[0].AircraftTypes[0] = kFighterType;
    Own().AirUnits[0].State = kAirReady;
    LaunchSession s(*state, 0);
    ASSERT_TRUE(s.SelectGroup(ui, 0));
    const std::vector<StrikeTargetEntry> list = s.TargetsAt(ui, {GetParam().target_x, 200});
    EXPECT_EQ(list.size(), GetParam().listed ? 1u : 0u);
    EXPECT_EQ(ui.CallsOf("MessageOk").size(), GetParam().listed ? 0u : 1u);
    if (!GetParam().listed) {
        // An unreachable target gives an empty list and exactly this one message.
        EXPECT_EQ(ui.CallsOf("MessageOk")[0], "MessageOk\t航続距離外\t航空機の航続距離外です。");
    }
}

TEST_F(FormationTest, OneClickOnSeveralTargetsOutOfRangeTellsItOnce) {
    for (std::size_t i : {13u, 14u}) {
        TFleet& enemy = state->FleetTable[i];
        // Fleets 13 and 14 both become copies of the detected enemy moved to (600, 200), and the
        // contact table gets a third copy at the old spot.
        enemy = state->FleetTable[13];
        enemy.Position = {600, 200};
    }
    state->ContactTable[0] = state->FleetTable[13];
    Own().AirUnits[0].Counts[0] = 4;
    Own().AirUnits[0].AircraftTypes[0] = kFighterType;
    Own().AirUnits[0].State = kAirReady;
    LaunchSession s(*state, 0);
    ASSERT_TRUE(s.SelectGroup(ui, 0));
    // All three candidates at the click are out of range, but the message is shown once.
    EXPECT_TRUE(s.TargetsAt(ui, {600, 200}).empty());
    EXPECT_EQ(ui.CallsOf("MessageOk").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Distances, LaunchRange,
                         ::testing::Values(RangeCase{400, true}, RangeCase{401, false}));

TEST_F(FormationTest, ALaunchSendsTheSelectedGroupsWithTheirClipsAndCountsOn) {
    // With the counter at 2, the two groups announce themselves as the 3rd and 4th, and the
    // counter ends at 4.
    Own().LaunchCounter = 2;
    for (std::size_t g : {0u, 1u}) {
        Own().AirUnits[g].Counts[1] = 4;
        Own().AirUnits[g].AircraftTypes[1] = kAttackType;
        Own().AirUnits[g].State = kAirReady;
    }
    TFleet& marker = state->ContactTable[2];
    marker.Active = 1;
    marker.Side = 1;
    marker.DetectLevel = 1;
    marker.Designation = "ロ";
    marker.Position = {405, 205};
    LaunchSession s(*state, 0);
    ASSERT_TRUE(s.SelectGroup(ui, 0));
    ASSERT_TRUE(s.SelectGroup(ui, 1));
    // An answer of 999 cancels the list, giving no target.
    ui.Answer("999");  // the list cancelled
    EXPECT_FALSE(s.ChooseStrikeTarget(ui, {400, 200}).has_value());
    // The marker at (405, 205) is near enough to the click to be listed after the detected fleet.
    EXPECT_EQ(ui.CallsOf("PickTarget").back(), "PickTarget\t目標\tイ|ロ");
    ui.Answer("1");
    // Entry 1 is the marker, so the chosen target is kMarkerTarget rather than a fleet index.
    const std::optional<int> target = s.ChooseStrikeTarget(ui, {400, 200});
    ASSERT_EQ(target, std::optional<int>(kMarkerTarget));
    s.Launch(ui, *target);
    EXPECT_EQ(Own().AirUnits[0].State, kAirOutbound);
    EXPECT_EQ(Own().AirUnits[1].StrikeTarget, kMarkerTarget);
    // One clip per launched group, each carrying the fleet name and that group's launch number.
    EXPECT_EQ(ui.CallsOf("PlayMovie"),
              (std::vector<std::string>{"PlayMovie\tlaunch.ogv\t第一艦隊第3攻撃隊発艦します！",
                                        "PlayMovie\tlaunch.ogv\t第一艦隊第4攻撃隊発艦します！"}));
    EXPECT_EQ(Own().LaunchCounter, 4);
    EXPECT_EQ(state->MapMode, kMapModeNormal);
    // After a launch the map returns to normal mode and the palette is refreshed exactly once.
    EXPECT_EQ(ui.CallsOf("RefreshPalette").size(), 1u);
}

TEST_F(FormationTest, AStrikeFliesOutAndReturnsThroughTheStates) {
    Own().AirUnits[0].Counts[1] = 4;
    Own().AirUnits[0].State = kAirReady;
    LaunchSession s(*state, 0);
    ASSERT_TRUE(s.SelectGroup(ui, 0));
    s.Launch(ui, 13);
    EXPECT_EQ(Own().AirUnits[0].State, kAirOutbound);
    // One advance turns an outbound strike into a returning one, which the formation window shows
    // as returning; a second advance leaves it idle.
    AdvanceAirUnits(*state);
    FormationSession f(*state, 0);
    EXPECT_EQ(f.StateText(0), "帰還中");
    AdvanceAirUnits(*state);
    EXPECT_EQ(Own().AirUnits[0].State, kAirIdle);
}

}  // namespace
}  // namespace velmora
