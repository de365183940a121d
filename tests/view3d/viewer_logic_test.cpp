/*
 * Checks the pure, GL-free viewer arithmetic and text: ring angle steps, the spin counter, polar
 * screen points, where fleet ships stand in world space, the model turn angle, node numbering in
 * the own-fleet tree and the ship and aircraft data strips. Fleet tests build a state with
 * NewState, set class types with SetClass and place ships with PlaceFleet before calling the
 * function under test.
 */
#include "view3d/pure/viewer_logic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/state_fixture.h"

namespace velmora::view3d {
namespace {

using ::testing::ElementsAre;
using testing::NewState;
using testing::PlaceFleet;
using testing::SetClass;

// Expected values are 360 divided by the count, rounded to the nearest whole number and to the
// even one on a tie: 360 / 7 = 51.4 gives 51, and 360 / 16 = 22.5 gives 22, not 23.
TEST(FleetView, RingStepsRoundHalvesToEven) {
    EXPECT_EQ(RingStep(7), 51);
    EXPECT_EQ(RingStep(16), 22);  // 22.5
    EXPECT_EQ(RingStep(11), 33);  // 32.7
    EXPECT_EQ(RingStep(1), 360);
    // A count of zero gives 0 instead of dividing by zero.
    EXPECT_EQ(RingStep(0), 0);
}

TEST(FleetView, SpinDrawsThreeSixtyOnceAndWrapsToZero) {
    EXPECT_EQ(AdvanceViewSpin(350), 355);
    EXPECT_EQ(AdvanceViewSpin(355), 360);
    // Steps are 5 degrees, and 360 is returned once before the counter goes back to 0, so 355
    // leads to 360 and only 360 leads to 0.
    EXPECT_EQ(AdvanceViewSpin(360), 0);
    EXPECT_EQ(AdvanceViewSpin(0), 5);
}

TEST(FleetView, PolarPointsStartScreenUpAndTurnClockwise) {
    struct Case {
        int angle, spin;
        int x, y;
    };
    // Centre (100, 100), radius 60: angle 0 lies straight above at y = 100 - 60, and 90 degrees
    // lies to the right. The spin adds to the angle, so (0, 90) matches (90, 0). At 45 degrees the
    // offset is 60 x 0.707 = 42.4, giving 142 and 58 after rounding.
    const Case cases[] = {{0, 0, 100, 40},
                          {90, 0, 160, 100},
                          {0, 90, 160, 100},
                          {180, 0, 100, 160},
                          {45, 0, 142, 58}};
    for (const Case& c : cases) {
        const ScreenPoint p = RotatedPolarPoint(100, 100, c.angle, 60, c.spin);
        EXPECT_EQ(p.x, c.x) << c.angle << " " << c.spin;
        EXPECT_EQ(p.y, c.y) << c.angle << " " << c.spin;
    }
}

TEST(FleetView, ShipsStandOnRingsByTypeAndBasesAtTheCentre) {
    auto state = NewState();
    SetClass(*state, 1, 4, 10);   // destroyer
    SetClass(*state, 2, 6, 100);  // base
    SetClass(*state, 3, 9, 10);   // no ring for this type
    // Classes in slot order are 4, 6, 4, 6, 9: two destroyers, two bases and one type 9 ship,
    // which gets no placement, so there are four entries.
    TFleet& fleet = PlaceFleet(*state, 0, {10, 10}, {1, 2, 1, 2, 3});
    const auto rings = FleetRingPlacements(*state, fleet, 0, 850, 600);
    ASSERT_EQ(rings.size(), 4u);
    // cx = (850 - 50) / 2 = 400, cy = 300: world x = screen x - 400, z = y + 500.
    EXPECT_EQ(rings[0].slot, 0);
    EXPECT_FLOAT_EQ(rings[0].position.x, 0);
    EXPECT_FLOAT_EQ(rings[0].position.z, 300 - 240 + 500);  // radius 60 x 4, screen-up
    EXPECT_FLOAT_EQ(rings[0].position.y, -100);
    // With two destroyers on the ring the step is 180 degrees, so the one in slot 2 stands below
    // the centre.
    EXPECT_EQ(rings[1].slot, 2);
    EXPECT_FLOAT_EQ(rings[1].position.z, 300 + 240 + 500);  // 180 degrees on
    // Both base entries stand at the centre: x 0 and z = 300 + 500.
    for (int i : {2, 3}) {
        EXPECT_FLOAT_EQ(rings[static_cast<std::size_t>(i)].position.x, 0);
        EXPECT_FLOAT_EQ(rings[static_cast<std::size_t>(i)].position.z, 800);
    }
}

TEST(ModelView, OneTurnInNineSecondsInSteps) {
    EXPECT_FLOAT_EQ(ModelTurnRadians(0), 0);
    EXPECT_NEAR(ModelTurnRadians(2250), 3.14159265f / 2, 1e-6f);
    EXPECT_FLOAT_EQ(ModelTurnRadians(9000), 0);
    // 8999 / 9000 of 4096 steps is 4095.5, which rounds up to 4096 and wraps to a zero angle.
    EXPECT_NEAR(ModelTurnRadians(8999), 0, 1e-6f);  // rounds to step 4096 = step 0
}

TEST(FleetTreeNodes, PositionsResolveFleetsAndShips) {
    auto state = NewState();
    SetClass(*state, 1, 4, 10);
    PlaceFleet(*state, 0, {10, 10}, {1, 1});
    PlaceFleet(*state, 3, {10, 10}, {1, 1, 1}).Name = "第二";
    PlaceFleet(*state, 14, {10, 10}, {1});  // the computer's: not in the own tree
    // Nodes number each fleet, then its ships: fleet 0 at node 0 with ships at 1 and 2, then fleet
    // 3 at node 3 with ships at 4, 5 and 6.
    const FleetTree tree = OwnFleetTree(*state);
    ASSERT_EQ(tree.fleets.size(), 2u);
    EXPECT_EQ(tree.fleets[1].position, 3);
    EXPECT_EQ(tree.fleets[1].text, "第二 指揮 速力30");
    EXPECT_EQ(FleetAtNode(tree, 3), 3);
    EXPECT_EQ(FleetAtNode(tree, 1), std::nullopt);
    const auto ship = ShipAtNode(tree, 6);
    ASSERT_TRUE(ship);
    EXPECT_EQ(ship->fleet, 3);
    EXPECT_EQ(ship->slot, 2);
    // Node 0 is a fleet node and node 7 lies past the last ship, so neither resolves to a ship.
    EXPECT_FALSE(ShipAtNode(tree, 0));
    EXPECT_FALSE(ShipAtNode(tree, 7));
}

TEST(DataStrips, OwnAndLimitedStripsSwapLandingSidesAndHideWhatIsUnknown) {
    auto state = NewState();
    SetClass(*state, 1, 9, 30);
    TFleet& fleet = PlaceFleet(*state, 0, {10, 10}, {1});
    fleet.LandingPoints = {7, 3};
    fleet.Ships[0].Durability = 12;
    fleet.Ships[0].ElectronicWarfare = 4;
    fleet.AirTypes[0] = 2;
    fleet.AirTypes[1] = 255;
    state->AircraftTypeTable[2].Name = "F-9";
    auto value = [](const std::vector<StripLine>& lines, const std::string& caption) {
        for (const auto& l : lines) {
            if (l.caption == caption) return l.value;
        }
        return std::string("(none)");
    };
    const auto own = ShipStripLines(*state, 0, 0, true);
    EXPECT_EQ(own.size(), 27u);
    EXPECT_EQ(value(own, "艦型"), "class1型");  // type 9 has no word
    EXPECT_EQ(value(own, "自軍側揚陸ポイント"), "7");
    EXPECT_EQ(value(own, "電子戦力"), "4/0");
    // The limited strip hides the name and the electronic warfare value, gives durability as a
    // damage word and swaps the landing sides, so 3 shows where the own strip showed 7.
    const auto limited = ShipStripLines(*state, 0, 0, false);
    EXPECT_EQ(value(limited, "艦名"), "不明");
    EXPECT_EQ(value(limited, "耐久力"), "中破");
    EXPECT_EQ(value(limited, "自軍側揚陸ポイント"), "3");
    EXPECT_EQ(value(limited, "電子戦力"), "");
    EXPECT_THAT(StripAircraftTypes(*state, 0, 0, true), ElementsAre(2, 255, 0));
    EXPECT_EQ(AircraftButtonCaption(*state, 2), "F-9");
    EXPECT_EQ(AircraftButtonCaption(*state, 255), "");
    // Slot 5 is past the fleet's only ship, which gives an empty strip.
    EXPECT_TRUE(ShipStripLines(*state, 0, 5, true).empty());
    EXPECT_EQ(AircraftStripLines(*state, 2).size(), 13u);
}

}  // namespace
}  // namespace velmora::view3d
