/*
 * Checks how the computer's carrier fleet launches strikes, keeps a patrol, forms air groups and
 * sends out search aircraft. The fixture places computer fleet 14 with a carrier and a destroyer
 * at (400, 300), and a target fleet 2 with one carrier 100 pixels to the west at (300, 300). The
 * target is only barely seen. Each test then changes one setting, such as the detection level, the
 * stance, the deck places or the target's position or class, and calls one enemy air routine on
 * fleet 14.
 */
#include "enemy/air_operations.h"

#include <gtest/gtest.h>

#include "air/air_units.h"
#include "support/state_fixture.h"

namespace velmora {
namespace {

using testing::NewState;
using testing::PlaceFleet;
using testing::SetClass;

// Class ids start at 1. They are the indexes SetClass fills and PlaceFleet's class lists refer to.
enum Classes { kCarrierClass = 1, kDestroyerClass, kFortressClass };
constexpr int kComputer = 14;
constexpr int kTarget = 2;

class AirOperationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetClass(*state, kCarrierClass, kCarrier, 100);
        SetClass(*state, kDestroyerClass, kDestroyer, 30);
        // The fortress class takes kind 12 as a bare number. Only the test that no air strike hits
        // a fortress uses it.
        SetClass(*state, kFortressClass, 12, 900);
        // All three aircraft types reach 400, so the target 100 away is in range until a test
        // moves it to 450.
        for (int t = 1; t <= 3; ++t) {
            state->AircraftTypeTable[static_cast<std::size_t>(t)].Range = 400;
            state->AircraftTypeTable[static_cast<std::size_t>(t)].MissilesPerAircraft = 2;
        }
        TFleet& fleet = PlaceFleet(*state, kComputer, {400, 300}, {kCarrierClass, kDestroyerClass});
        fleet.Number = kComputer;
        fleet.AirTypes = {1, 2, 3, 0, 0, 0};
        // Ship 0 is the carrier. Its 60 free deck places are more than the 32-fighter group needs,
        // and a later test lowers them to 5 and then 20.
        fleet.Ships[0].DeckStandby = 60;
        // The 40 fighters in hangar slot 0 are the base of the 80 percent (32) and quarter (10)
        // figures. The 10 in slot 2 supply the search aircraft.
        fleet.HangarCounts = {40, 30, 10, 0, 0, 0};
        // Every air unit slot is given the fleet's types here, and one test clears them again to
        // check that a group still gets its types.
        for (TAirUnit& unit : fleet.AirUnits) unit.AircraftTypes = {1, 2, 3, 0, 0, 0};
        TFleet& target = PlaceFleet(*state, kTarget, {300, 300}, {kCarrierClass});
        // Level 1 is the barely seen case. Tests that need a sure launch raise it to 2 or more.
        target.DetectLevel = 1;
        fleet.TargetFleet = kTarget;
        // A midday hour. The astray test moves to hour 1.
        state->Hour = 12;
    }
    TFleet& Fleet() { return state->FleetTable[kComputer]; }
    // Puts unit 0 back into the ready state with 10 aircraft each of types 1 and 2 before every
    // launch. A trial therefore never sees the result of the one before it. The reference lets the
    // caller read the unit's state after the launch.
    TAirUnit& ReadyGroup() {
        TAirUnit& unit = Fleet().AirUnits[0];
        unit.State = kAirReady;
        unit.Counts = {10, 10, 0, 0, 0, 0};
        return unit;
    }

    std::unique_ptr<GameState> state = NewState();
};

// Runs 4000 seeded trials at each of two detection levels for the computer's own fleet. It expects
// about 0.30 of strikes to launch at level 0 and 0.79 at level 2, within 0.03.
TEST_F(AirOperationsTest, BarelySeenTargetDrawsStrikesAtThreeOrSevenInTen) {
    struct Case {
        int own_detect_level;
        double odds;
    };
    for (const Case& c : {Case{0, 0.30}, Case{2, 0.79}}) {
        int launched = 0;
        constexpr int kTrials = 4000;
        for (int seed = 1; seed <= kTrials; ++seed) {
            // Reseeding with the trial number makes every trial reproducible, so the counted
            // fraction is the same on every run.
            state->Random.Seed(static_cast<std::uint64_t>(seed));
            Fleet().DetectLevel = c.own_detect_level;
            TAirUnit& unit = ReadyGroup();
            LaunchComputerStrikes(*state, kComputer);
            launched += unit.State == kAirOutbound;
        }
        EXPECT_NEAR(static_cast<double>(launched) / kTrials, c.odds, 0.03) << c.own_detect_level;
    }
}

TEST_F(AirOperationsTest, EarlyStrikesAtBarelySeenTargetsGoAstray) {
    state->Hour = 1;  // Random(100) > 10 sends it astray nine times in ten
    int astray = 0;
    int launched = 0;
    for (int seed = 1; seed <= 500; ++seed) {
        state->Random.Seed(static_cast<std::uint64_t>(seed));
        TAirUnit& unit = ReadyGroup();
        LaunchComputerStrikes(*state, kComputer);
        // Only launched groups count. The expected ratio is astray strikes out of launches, not
        // out of trials.
        if (unit.State != kAirOutbound) continue;
        ++launched;
        astray += unit.StrikeTarget == kAstrayStrike;
    }
    // The test allows more than eight in ten against the nine in ten expected. With 450 launches
    // it needs more than 360 astray.
    EXPECT_GT(astray, launched * 8 / 10);
}

TEST_F(AirOperationsTest, WellSeenTargetInRangeIsStruckOutOfRangeIsNot) {
    // Level 2 makes the launch certain, so one call is enough with no trials.
    state->FleetTable[kTarget].DetectLevel = 2;
    TAirUnit& unit = ReadyGroup();
    LaunchComputerStrikes(*state, kComputer);
    EXPECT_EQ(unit.State, kAirOutbound);
    EXPECT_EQ(unit.StrikeTarget, kTarget);

    state->FleetTable[kTarget].Position = {400, 750};  // 450 away, range 400
    TAirUnit& waiting = ReadyGroup();
    LaunchComputerStrikes(*state, kComputer);
    EXPECT_EQ(waiting.State, kAirReady);
}

TEST_F(AirOperationsTest, FortressesAreNeverAttackedFromTheAir) {
    TFleet& target = state->FleetTable[kTarget];
    // Puts a lone fortress in the target's place. Level 4 shows that a high detection level does
    // not matter for this class.
    target = PlaceFleet(*state, kTarget, {300, 300}, {kFortressClass});
    target.DetectLevel = 4;
    TAirUnit& unit = ReadyGroup();
    LaunchComputerStrikes(*state, kComputer);
    EXPECT_EQ(unit.State, kAirReady);
}

TEST_F(AirOperationsTest, AssaultStanceKeepsNoPatrolAndSendsEightyPercentOfFighters) {
    // Stance 3 leaves no aircraft on patrol and sends 32 fighters, which is 80 percent of 40.
    // Stance 0 keeps 10 on patrol.
    Fleet().Stance = 3;
    AssignComputerPatrol(*state, kComputer);
    EXPECT_EQ(Fleet().CapReady, 0);
    FormComputerGroups(*state, kComputer);
    EXPECT_EQ(Fleet().AirUnits[0].Counts[0], 32);  // 80 percent of 40
    EXPECT_EQ(Fleet().AirUnits[0].State, 1);

    state->FleetTable[kComputer].Stance = 0;
    // Clears the group and refills the hangar so the stance 0 patrol is taken from the same 40
    // fighters.
    Fleet().AirUnits[0] = {};
    Fleet().HangarCounts = {40, 30, 10, 0, 0, 0};
    AssignComputerPatrol(*state, kComputer);
    EXPECT_EQ(Fleet().CapReady, 10);  // a quarter of the fighters
}

TEST_F(AirOperationsTest, ANewGroupFliesTheFleetsTypesEvenInASlotThatNeverHadThem) {
    // A fleet brought into play by a split: its slots were never given types.
    for (TAirUnit& unit : Fleet().AirUnits) unit.AircraftTypes = {0, 0, 0, 0, 0, 0};
    // The group's type slots come out as the fleet's AirTypes {1, 2, 3}.
    FormComputerGroups(*state, kComputer);
    ASSERT_EQ(Fleet().AirUnits[0].State, 1);
    EXPECT_EQ(Fleet().AirUnits[0].AircraftTypes[0], 1);
    EXPECT_EQ(Fleet().AirUnits[0].AircraftTypes[1], 2);
    EXPECT_EQ(Fleet().AirUnits[0].AircraftTypes[2], 3);
}

TEST_F(AirOperationsTest, NoGroupFormsWithFewerThanSixFreeDeckPlaces) {
    // Five free places is below six, so no group forms and the hangar keeps all 40 fighters. With
    // 20 places the group is cut to 20 fighters.
    Fleet().Ships[0].DeckStandby = 5;
    FormComputerGroups(*state, kComputer);
    for (const TAirUnit& unit : Fleet().AirUnits) EXPECT_EQ(unit.State, kAirIdle);
    EXPECT_EQ(Fleet().HangarCounts[0], 40);

    Fleet().Ships[0].DeckStandby = 20;
    FormComputerGroups(*state, kComputer);
    EXPECT_EQ(Fleet().AirUnits[0].State, 1);
    EXPECT_EQ(Fleet().AirUnits[0].Counts[0], 20);
}

TEST_F(AirOperationsTest, SearchAircraftComeOutOfTheHangarByCarrier) {
    // One carrier takes five search aircraft from hangar slot 2, which drops from 10 to 5.
    AssignComputerSearch(*state, kComputer);
    EXPECT_EQ(Fleet().ScoutReady, 5);  // one carrier, five a carrier
    EXPECT_EQ(Fleet().HangarCounts[2], 5);
}

}  // namespace
}  // namespace velmora
