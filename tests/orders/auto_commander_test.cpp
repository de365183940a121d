#include "orders/auto_commander.h"

#include <gtest/gtest.h>

#include "air/air_units.h"
#include "chart/geometry.h"
#include "frontend/recording_frontend.h"
#include "support/state_fixture.h"

namespace velmora {
namespace {

using testing::NewState;
using testing::PlaceFleet;
using testing::SetClass;

enum Classes { kCarrierClass = 1, kDestroyerClass, kBaseClass };

class AutoCommanderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetClass(*state, kCarrierClass, kCarrier, 100);
        SetClass(*state, kDestroyerClass, kDestroyer, 40);
        SetClass(*state, kBaseClass, kGroundBase, 500);
        state->AircraftTypeTable[3].Range = 300;  // search aircraft
        state->AircraftTypeTable[2].Range = 200;  // attack aircraft
        PlaceFleet(*state, 12, {400, 500}, {kBaseClass});
    }
    TFleet& Player(int index, Point at, const std::vector<int>& classes) {
        TFleet& fleet = PlaceFleet(*state, index, at, classes);
        fleet.ScoutType = 3;
        fleet.AirTypes = {1, 2, 3, 0, 0, 0};
        return fleet;
    }
    // Fleet 0: one carrier with room on deck and the given hangar.
    TFleet& Carrier(std::array<std::int32_t, 3> hangar) {
        TFleet& fleet = Player(0, {400, 400}, {kCarrierClass});
        fleet.Ships[0].DeckStandby = 40;
        fleet.Ships[0].AircraftCapacity = 60;
        fleet.HangarCounts = {hangar[0], hangar[1], hangar[2], 0, 0, 0};
        return fleet;
    }
    TFleet& Enemy(Point at) {
        TFleet& fleet = PlaceFleet(*state, 14, at, {kDestroyerClass});
        fleet.DetectLevel = 2;
        return fleet;
    }
    Point Goal(const TFleet& fleet) {
        return fleet.RouteLength > 0 ? fleet.Route[0] : fleet.Position;
    }

    std::unique_ptr<GameState> state = NewState();
    RecordingFrontend ui;
};

// A surface group seeks out a found fleet its salvo can outmatch (ours
// goes first) and keeps away from one it cannot, sailing home when it is
// close; a fleet not yet identified is taken for a strong one.
TEST_F(AutoCommanderTest, SurfaceGroupHuntsWhatItCanOutmatchAndAvoidsTheRest) {
    struct Case {
        const char* name;
        int our_missiles;
        int enemy_level;
        Point enemy;
        Point goal;
    };
    const Case cases[] = {
        {"weaker and in reach", 10, 3, {400, 300}, {400, 300}},
        {"weaker but far", 10, 3, {400, 100}, {400, 500}},
        {"stronger and near", 4, 3, {400, 330}, {400, 500}},
        {"unidentified and near", 10, 1, {400, 330}, {400, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state = NewState();
        SetUp();
        TFleet& fleet = Player(1, {400, 400}, {kDestroyerClass});
        fleet.Ships[0].MissileLoad = c.our_missiles;
        TFleet& enemy = Enemy(c.enemy);  // one destroyer: six missiles expected
        enemy.DetectLevel = c.enemy_level;
        CommandPlayerFleets(*state, ui);
        EXPECT_EQ(Goal(fleet), c.goal);
    }
}

// A submarine division raids: it goes after a fleet it can outmatch
// wherever it has been found, where a surface group keeps to its area.
TEST_F(AutoCommanderTest, SubmarineDivisionRaidsFarOff) {
    TFleet& submarines = Player(6, {400, 400}, {kDestroyerClass});
    submarines.Ships[0].MissileLoad = 10;
    TFleet& surface = Player(1, {420, 400}, {kDestroyerClass});
    surface.Ships[0].MissileLoad = 10;
    Enemy({400, 100}).DetectLevel = 3;
    CommandPlayerFleets(*state, ui);
    EXPECT_EQ(RoleOf(*state, 6), FleetRole::kSubmarines);
    EXPECT_EQ(Goal(submarines), (Point{400, 100}));
    EXPECT_EQ(Goal(surface), (Point{400, 500}));
}

TEST_F(AutoCommanderTest, CarrierGroupHoldsOffWithinStrikeRange) {
    TFleet& fleet = Player(0, {400, 400}, {kCarrierClass});
    Enemy({400, 100});
    CommandPlayerFleets(*state, ui);
    EXPECT_NEAR(MapDistance(Goal(fleet), {400, 100}), 200 * kAutoStandOffShare, 1.0);
}

TEST_F(AutoCommanderTest, DamagedFleetSailsHome) {
    TFleet& fleet = Player(1, {400, 200}, {kDestroyerClass});
    fleet.Ships[0].Durability = 10;
    Enemy({400, 100});
    CommandPlayerFleets(*state, ui);
    EXPECT_EQ(Goal(fleet), (Point{400, 500}));
}

// A damaged ship leaves a fleet still fit to fight and sails home on its
// own; the healthy ships stay where they were sent.
TEST_F(AutoCommanderTest, DamagedShipLeavesItsFleetForHome) {
    TFleet& fleet = Player(1, {400, 200}, {kDestroyerClass, kDestroyerClass, kDestroyerClass});
    fleet.Ships[1].Durability = 10;
    fleet.Ships[1].Name = "damaged";
    CommandPlayerFleets(*state, ui);
    EXPECT_EQ(fleet.ShipCount, 2);
    const TFleet& home_bound = state->FleetTable[0];  // the first free slot
    ASSERT_EQ(home_bound.Active, 1);
    ASSERT_EQ(home_bound.ShipCount, 1);
    EXPECT_EQ(home_bound.Ships[0].Name.str(), "damaged");
    EXPECT_EQ(Goal(home_bound), (Point{400, 500}));
    EXPECT_EQ(RoleOf(*state, 0), FleetRole::kRetiring);
}

// A damaged carrier takes its escorts home with it.
TEST_F(AutoCommanderTest, DamagedCarrierTakesItsFleetHome) {
    TFleet& fleet = Player(0, {400, 200}, {kCarrierClass, kDestroyerClass, kDestroyerClass});
    fleet.Ships[0].Durability = 30;
    CommandPlayerFleets(*state, ui);
    EXPECT_EQ(fleet.ShipCount, 3);
    EXPECT_EQ(Goal(fleet), (Point{400, 500}));
}

// By day the search covers the one or two sectors toward the enemy (fewer
// sectors are searched better); by night the search aircraft stay aboard.
TEST_F(AutoCommanderTest, SearchesTowardTheEnemyOnlyByDay) {
    TFleet& fleet = Carrier({0, 0, 6});
    fleet.SearchSectors = {0, 0, 0, 0, 1, 1, 0, 0};
    Enemy({500, 300});  // up and to the right: sector 1, next to sector 0
    state->Hour = 22;
    CommandPlayerFleets(*state, ui);
    EXPECT_EQ(fleet.ScoutReady, 0);
    EXPECT_EQ(fleet.SearchSectors[4], 1);

    state->Hour = 9;
    CommandPlayerFleets(*state, ui);
    EXPECT_EQ(fleet.ScoutReady, 6);
    int on = 0;
    for (auto flag : fleet.SearchSectors) on += flag;
    EXPECT_GE(on, 1);
    EXPECT_LE(on, 2);
    EXPECT_EQ(fleet.SearchSectors[4], 0);
    const int facing = SectorOf(fleet.Position, {500, 300}, 1e9);
    EXPECT_EQ(fleet.SearchSectors[static_cast<std::size_t>(facing)], 1);
}

TEST_F(AutoCommanderTest, CarrierFormsPatrolSearchAndAStrikeThatTakesOffByDay) {
    TFleet& fleet = Carrier({20, 20, 6});
    Enemy({400, 250});
    state->Hour = 3;  // night: groups form, nothing takes off
    CommandPlayerFleets(*state, ui);
    EXPECT_EQ(fleet.CapReady, 5);
    EXPECT_EQ(fleet.AirUnits[0].State, kAirServicing);
    // A third of the free deck in fighters, the rest in attack aircraft as
    // far as the hangar holds them.
    EXPECT_EQ(fleet.AirUnits[0].Counts[0], 11);
    EXPECT_EQ(fleet.AirUnits[0].Counts[1], 20);

    state->AircraftTypeTable[1].Range = 300;
    fleet.AirUnits[0].State = kAirReady;
    state->Hour = 8;
    CommandPlayerFleets(*state, ui);
    EXPECT_EQ(fleet.AirUnits[0].State, kAirOutbound);
    EXPECT_EQ(fleet.AirUnits[0].StrikeTarget, 14);
}

TEST_F(AutoCommanderTest, ConvoyWithSuppliesSailsForTheNearestKnownEnemyBase) {
    SetClass(*state, 4, kTransport, 30);
    TFleet& convoy = Player(3, {400, 450}, {4});
    convoy.Ships[0].Supplies = 100;
    TFleet& far_base = PlaceFleet(*state, 19, {400, 50}, {kBaseClass});
    far_base.DetectLevel = 1;
    TFleet& near_base = PlaceFleet(*state, 18, {420, 260}, {kBaseClass});
    near_base.DetectLevel = 1;
    Enemy({400, 350});  // nearer than the base, but not what a convoy is for
    TFleet& escort = Player(1, {100, 100}, {kDestroyerClass});
    CommandPlayerFleets(*state, ui);
    EXPECT_EQ(Goal(convoy), (Point{420, 260}));
    // Given twice, the goal is where a convoy ends once in reach: on the
    // base, close enough to land.
    EXPECT_EQ(convoy.RouteLength, 2);
    EXPECT_EQ(convoy.Route[1], (Point{420, 260}));
    // The surface group escorts it there rather than chase the enemy.
    EXPECT_EQ(Goal(escort), (Point{420, 260}));

    convoy.Ships[0].Supplies = 0;  // landed: empty transports have no business at the front
    CommandPlayerFleets(*state, ui);
    EXPECT_EQ(Goal(convoy), (Point{400, 500}));
}

// A convoy does not sail into a fleet it cannot outmatch: with one found
// by the base, it holds where it is until the way is clear.
TEST_F(AutoCommanderTest, ConvoyWaitsWhileAStrongFleetGuardsTheBase) {
    SetClass(*state, 4, kTransport, 30);
    TFleet& convoy = Player(3, {400, 450}, {4});
    convoy.Ships[0].Supplies = 100;
    PlaceFleet(*state, 18, {420, 260}, {kBaseClass}).DetectLevel = 1;
    Enemy({430, 280});
    CommandPlayerFleets(*state, ui);
    EXPECT_EQ(Goal(convoy), (Point{400, 450}));
}

// Two found fleets in reach: the carrier group is struck though the
// destroyers are nearer; once found, a fleet keeps a larger patrol up.
TEST_F(AutoCommanderTest, StrikesTheCarriersFirstAndPatrolsMoreOnceFound) {
    TFleet& fleet = Carrier({20, 20, 6});
    fleet.DetectLevel = 1;
    state->AircraftTypeTable[1].Range = 300;
    Enemy({400, 300});
    TFleet& carriers = PlaceFleet(*state, 13, {400, 220}, {kCarrierClass});
    carriers.DetectLevel = 3;
    state->Hour = 3;
    CommandPlayerFleets(*state, ui);
    EXPECT_EQ(fleet.CapReady, static_cast<int>(20 * kAutoFoundPatrolShare));
    fleet.AirUnits[0].State = kAirReady;
    state->Hour = 8;
    CommandPlayerFleets(*state, ui);
    EXPECT_EQ(fleet.AirUnits[0].StrikeTarget, 13);
}

TEST_F(AutoCommanderTest, KeepsThePlayersSelection) {
    Player(1, {400, 400}, {kDestroyerClass});
    state->SelectedFleet = 12;
    CommandPlayerFleets(*state, ui);
    EXPECT_EQ(state->SelectedFleet, 12);
}

}  // namespace
}  // namespace velmora
