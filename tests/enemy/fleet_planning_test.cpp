/*
 * Checks the computer's fleet orders for each turn. These cover scuttling slow ships and splitting
 * off slower ones, evening orders toward the south edge, convoys sailing for a base, merging
 * fleets that lie close together, choosing a target and aim point, advancing toward a fleet and
 * scattering contact markers. Most tests build fleets with the Computer helper and run either the
 * whole turn step through Orders or one planning routine on its own. A RecordingFrontend stands in
 * for the display during the turn step.
 */
#include "enemy/fleet_planning.h"

#include <gtest/gtest.h>

#include "enemy/enemy_turn.h"
#include "frontend/recording_frontend.h"
#include "support/state_fixture.h"

namespace velmora {
namespace {

using testing::NewState;
using testing::PlaceFleet;
using testing::SetClass;

enum Classes { kCarrierClass = 1, kDestroyerClass, kTransportClass, kBaseClass, kBattleshipClass };

class FleetPlanningTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetClass(*state, kCarrierClass, kCarrier, 100);
        SetClass(*state, kDestroyerClass, kDestroyer, 30);
        SetClass(*state, kTransportClass, kTransport, 20);
        SetClass(*state, kBaseClass, kGroundBase, 500);
        SetClass(*state, kBattleshipClass, kBattleship, 100);
        // Hour 10 is daytime. The night tests move to hour 19 or 20.
        state->Turn = 3;
        state->Hour = 10;
    }
    // Sets the fleet's aim to its own position, stamped with the current turn. It also gives the
    // fleet a two-waypoint route so the fleet is under way, and tests that want a fleet at rest
    // set RouteLength to 0.
    TFleet& Computer(int index, Point at, const std::vector<int>& classes) {
        TFleet& fleet = PlaceFleet(*state, index, at, classes);
        fleet.Number = static_cast<std::uint8_t>(index);
        fleet.LastSighting = {at.X, at.Y, state->Turn};
        fleet.RouteLength = 2;
        return fleet;
    }
    void Orders() { ComputerFleetOrders(*state, frontend); }

    std::unique_ptr<GameState> state = NewState();
    RecordingFrontend frontend;
};

TEST_F(FleetPlanningTest, ShipsSlowerThanFiveAreScuttledAndScoreForThePlayer) {
    // Ship 1 is slowed to 4 and scuttled. That adds 10 to the tally for one destroyer, and when
    // the last ship goes too the tally doubles to 20.
    TFleet& fleet = Computer(14, {400, 300}, {kDestroyerClass, kDestroyerClass});
    fleet.Ships[1].Speed = 4;
    Orders();
    EXPECT_EQ(fleet.ShipCount, 1);
    EXPECT_EQ(fleet.Ships[0].Speed, 30);
    EXPECT_EQ(state->ScuttleTally[1], 10);  // a destroyer of class durability 30

    fleet.Ships[0].Speed = 4;
    Orders();
    EXPECT_EQ(fleet.ShipCount, 0);
    // Scuttling the last ship also takes the fleet out of play.
    EXPECT_EQ(fleet.Active, 0);
    EXPECT_EQ(state->ScuttleTally[1], 20);
}

TEST_F(FleetPlanningTest, AfterHourEighteenCarriersSailForTheSouthEdge) {
    TFleet& fleet = Computer(14, {400, 300}, {kCarrierClass, kDestroyerClass});
    // The old route points north. After hour 18 it is replaced by one waypoint at the south edge,
    // directly below the fleet's x of 400.
    fleet.Route[1] = {100, 100};
    state->Hour = 19;
    Orders();
    EXPECT_EQ(fleet.Destination, (Point{400, kMapHeight}));
    EXPECT_EQ(fleet.Route[0], fleet.Destination);
    EXPECT_EQ(fleet.RouteLength, 1);
}

// Night orders send a fleet without transports for the south edge. A fleet
// still on its way north keeps its course rather than turn back (renewed
// orders that turned it back every turn made fleets swing); one at the end
// of its route takes the new orders.
TEST_F(FleetPlanningTest, AFleetOnItsWayIsNotTurnedBackByRenewedOrders) {
    struct Case {
        const char* name;
        std::vector<Point> oldest_first;
        int length;
        Point destination;
    };
    // Each case starts from (400, 300). Only the route that still heads north, from 200 to 100,
    // keeps its two waypoints. The other two cases end with route length 0 and the south edge as
    // their destination.
    const Case cases[] = {
        {"on its way north", {{400, 200}, {400, 100}}, 2, {400, 100}},
        {"at its last waypoint", {{400, 290}}, 0, {400, kMapHeight}},
        {"heading south anyway", {{400, 400}, {400, 500}}, 0, {400, kMapHeight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFleet& fleet = Computer(14, {400, 300}, {kDestroyerClass});
        // SetRoute takes the waypoints oldest first, so back() is the newest one, and it becomes
        // the destination.
        testing::SetRoute(fleet, c.oldest_first);
        fleet.Destination = c.oldest_first.back();
        state->Hour = 20;
        Orders();
        EXPECT_EQ(fleet.RouteLength, c.length);
        EXPECT_EQ(fleet.Destination, c.destination);
    }
}

TEST_F(FleetPlanningTest, TransportsSailForTheBaseWithSuppliesAndSouthOfItWithout) {
    // Fleet 13 is the computer's base at (600, 200). With supplies the convoy sails straight to
    // it, and without them it sails for the south edge below the base's x of 600.
    Computer(13, {600, 200}, {kBaseClass});
    TFleet& convoy = Computer(14, {100, 100}, {kTransportClass});
    convoy.Ships[0].Supplies = 10;
    PlanComputerFleet(*state, 14);
    EXPECT_EQ(convoy.Destination, (Point{600, 200}));
    EXPECT_EQ(convoy.RouteLength, 1);

    convoy.Ships[0].Supplies = 0;
    PlanComputerFleet(*state, 14);
    EXPECT_EQ(convoy.Destination, (Point{600, kMapHeight}));
    EXPECT_EQ(convoy.Route[0], convoy.Destination);
}

TEST_F(FleetPlanningTest, LoadedTransportsKeepSailingThroughTheTurnStep) {
    Computer(13, {600, 200}, {kBaseClass});
    TFleet& convoy = Computer(14, {100, 100}, {kTransportClass});
    convoy.Ships[0].Supplies = 10;
    convoy.RouteLength = 0;
    // Unlike the test above, this one goes through the whole turn step, starting from a convoy
    // with no route at all.
    Orders();
    EXPECT_EQ(convoy.Destination, (Point{600, 200}));
    EXPECT_EQ(convoy.RouteLength, 1);
    // Within one turn's reach the waypoint goes, so that the convoy settles
    // on the base instead of stopping short of it.
    convoy.Position = {590, 195};
    Orders();
    EXPECT_EQ(convoy.Destination, (Point{600, 200}));
    EXPECT_EQ(convoy.RouteLength, 0);
}

// Whatever set-up planned, each turn the convoy makes for the computer's
// last base, at any fleet index (the checker no longer asks for 13..20).
TEST_F(FleetPlanningTest, LoadedTransportsMakeForTheLastBaseAtAnyIndex) {
    // Two bases are in play, and the convoy goes to the one at index 24 rather than 18.
    Computer(18, {300, 250}, {kBaseClass});
    Computer(24, {600, 200}, {kBaseClass});
    TFleet& convoy = Computer(14, {100, 100}, {kTransportClass});
    convoy.Ships[0].Supplies = 10;
    convoy.RouteLength = 0;
    Orders();
    EXPECT_EQ(convoy.Destination, (Point{600, 200}));
}

TEST_F(FleetPlanningTest, FleetsCloserThanTenMergeAndTheEmptiedOneLeavesPlay) {
    Computer(14, {400, 300}, {kDestroyerClass, kDestroyerClass});
    // The fleets are (5, 3) apart, about 5.8 pixels, which is under ten.
    Computer(15, {405, 303}, {kDestroyerClass});
    MergeComputerFleets(*state);
    // Fleet 14 (outer loop) pours its ships into fleet 15.
    EXPECT_EQ(state->FleetTable[14].Active, 0);
    EXPECT_EQ(state->FleetTable[15].Active, 1);
    EXPECT_EQ(state->FleetTable[15].ShipCount, 3);
}

TEST_F(FleetPlanningTest, FleetsWithTransportsOrTenApartDoNotMerge) {
    Computer(14, {400, 300}, {kDestroyerClass});
    // Fleets 14 and 15 are exactly 10 apart and stay separate, so the gap must be less than ten.
    // Fleets 16 and 17 are only 1 apart, but fleet 17 carries a transport.
    Computer(15, {410, 300}, {kDestroyerClass});
    Computer(16, {200, 200}, {kDestroyerClass});
    Computer(17, {201, 200}, {kTransportClass});
    MergeComputerFleets(*state);
    for (int i : {14, 15, 16, 17}) EXPECT_EQ(state->FleetTable[i].ShipCount, 1) << i;
}

TEST_F(FleetPlanningTest, TargetIsKeptWhenNothingIsDetected) {
    TFleet& fleet = Computer(14, {400, 300}, {kDestroyerClass});
    // Fleet 2 keeps its default detection level, so nothing new is seen and the earlier target
    // stands.
    PlaceFleet(*state, 2, {100, 100}, {kDestroyerClass});
    fleet.TargetFleet = 2;
    fleet.RouteLength = 0;
    Orders();
    EXPECT_EQ(fleet.TargetFleet, 2);
}

TEST_F(FleetPlanningTest, DetectedPlayerFleetBecomesTheTargetAndTheAim) {
    TFleet& fleet = Computer(14, {400, 300}, {kDestroyerClass});
    TFleet& player = PlaceFleet(*state, 2, {200, 250}, {kCarrierClass});
    // Level 3 counts as detected. The carrier's speed of 30 sets the 45-pixel blur.
    player.DetectLevel = 3;
    fleet.TargetFleet = kNoFleet;
    Orders();
    EXPECT_EQ(fleet.TargetFleet, 2);
    // No base to predict a course toward: the aim is the fleet itself,
    // blurred by its speed (3 x 30 / 2 = 45 pixels).
    EXPECT_NEAR(fleet.LastSighting[0], 200, 45);
    EXPECT_NEAR(fleet.LastSighting[1], 250, 45);
}

TEST_F(FleetPlanningTest, UnseenAimPointDriftsOnTheMapAndDuskSendsItSouth) {
    TFleet& fleet = Computer(14, {400, 300}, {kCarrierClass});
    PlaceFleet(*state, 2, {100, 100}, {kDestroyerClass});
    fleet.TargetFleet = 2;
    state->Turn = 20;
    // The aim was stamped at turn 5. At turn 20 it drifts, is restamped with 20, and stays inside
    // 0..kComputerPointMaxX by 0..kComputerPointMaxY.
    fleet.LastSighting = {780, 300, 5};  // set fifteen turns ago
    ChooseComputerTarget(*state, 14);
    EXPECT_EQ(fleet.LastSighting[2], 20);
    EXPECT_GE(fleet.LastSighting[0], 0);
    EXPECT_LE(fleet.LastSighting[0], kComputerPointMaxX);
    EXPECT_GE(fleet.LastSighting[1], 0);
    EXPECT_LE(fleet.LastSighting[1], kComputerPointMaxY);

    // At hour 19 the aim moves to y = 800 and is stamped 26, six turns past turn 20. Since 26 lies
    // ahead of turn 21, the next call leaves it as it is.
    state->Hour = 19;
    ChooseComputerTarget(*state, 14);
    EXPECT_EQ(fleet.LastSighting[1], 800);
    EXPECT_EQ(fleet.LastSighting[2], 26);
    // Stamped in the future: it does not drift.
    const auto aim = fleet.LastSighting;
    state->Hour = 20;
    state->Turn = 21;
    ChooseComputerTarget(*state, 14);
    EXPECT_EQ(fleet.LastSighting, aim);
}

TEST_F(FleetPlanningTest, SlowShipsSailOnInAFleetOfTheirOwn) {
    TFleet& fleet = Computer(14, {400, 300}, {kDestroyerClass, kDestroyerClass});
    // A speed of 8 is too slow for the fleet but not slow enough to be scuttled. The ship moves to
    // fleet 13 at the same position and sails on alone.
    fleet.Ships[1].Speed = 8;
    Orders();
    EXPECT_EQ(fleet.ShipCount, 1);
    const TFleet& slow = state->FleetTable[13];
    EXPECT_EQ(slow.Active, 1);
    EXPECT_EQ(slow.ShipCount, 1);
    EXPECT_EQ(slow.Speed, 8);
    EXPECT_EQ(slow.Position, fleet.Position);
}

TEST_F(FleetPlanningTest, AdvanceTowardsStopsWithinStrikeRange) {
    TFleet& a = Computer(14, {0, 0}, {kDestroyerClass});
    a.Speed = 10;  // 14 pixels a step
    const TFleet& b = Computer(15, {0, 200}, {kDestroyerClass});
    // A fleet without aircraft has range 999: it is within range already.
    EXPECT_EQ(AdvanceTowards(*state, a, b, 5), (Point{0, 0}));
    // Gives the fleet four aircraft of type 1 in type slot 1, so its range comes from that type.
    a.AirUnits[0].Counts[1] = 4;
    a.AirUnits[0].AircraftTypes[1] = 1;
    state->AircraftTypeTable[1].Range = 150;
    EXPECT_EQ(AdvanceTowards(*state, a, b, 5), (Point{0, 56}));  // 144 left: within 150
    state->AircraftTypeTable[1].Range = 50;
    EXPECT_EQ(AdvanceTowards(*state, a, b, 5), (Point{0, 70}));  // five steps
}

TEST_F(FleetPlanningTest, MarkersScatterAroundTheDestinationAndStayOffTheEdges) {
    TFleet& fleet = Computer(14, {400, 300}, {kDestroyerClass});
    fleet.Destination = {400, 900};  // far below the map
    // Contact marker 1 follows fleet 14 and is scattered around that fleet's destination.
    TFleet& marker = state->ContactTable[1];
    marker.Active = 1;
    marker.TrackedFleet = 14;
    ScatterMarkers(*state, 14);
    // The X lands within 29 of 400. The Y, at 900 below the map, is held at kComputerPointMaxY.
    EXPECT_NEAR(marker.Destination.X, 400, 29);
    EXPECT_EQ(marker.Destination.Y, kComputerPointMaxY);

    fleet.Destination = {5, 300};
    // Scattering is random. Twenty tries near the left edge at x = 5 check that the marker never
    // ends at x 0 or less.
    for (int i = 0; i < 20; ++i) {
        ScatterMarkers(*state, 14);
        EXPECT_GT(marker.Destination.X, 0);
    }
}

}  // namespace
}  // namespace velmora
