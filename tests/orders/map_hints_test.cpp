/*
 * Checks the map hints built from one game state: strike-range rings shown while an air-raid
 * target is picked, lines for strikes in flight, symbol tooltips limited by what search has found,
 * and warnings for orders that will have no effect. The fixture places the player's carrier fleet
 * 0 at (200, 200) and computer fleet 13 at (320, 200) at hour 10 of turn 10. Group fills one
 * strike group of fleet 0 with fighters, bombers and a search type. Their ranges differ, so each
 * expected radius shows which type set it.
 */
#include "orders/map_hints.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "air/air_units.h"
#include "orders/formation_session.h"
#include "orders/map_guides.h"
#include "orders/orders.h"
#include "support/state_fixture.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::NewState;
using testing::PlaceFleet;
using testing::SetClass;

// Indexes into the aircraft type table; Group puts them into the first three type slots of a
// strike group in this order.
constexpr int kFighter = 3;
constexpr int kBomber = 4;
constexpr int kScout = 5;
constexpr int kTurn = 10;

class MapHints : public ::testing::Test {
  public:  // the table of cases plays through these
    void SetUp() override {
        state->Turn = kTurn;
        state->Hour = 10;
        state->MapMode = kMapModeNormal;
        SetClass(*state, 0, kCarrier, 100);
        SetClass(*state, 1, kDestroyer, 30);
        // The three ranges are distinct (300, 200, 400), so a ring radius tells which type it came
        // from.
        Type(kFighter).Range = 300;
        Type(kBomber).Range = 200;
        Type(kScout).Range = 400;
        // PlaceFleet returns a reference into the state's fleet table, so after state is replaced
        // SetUp must run again to point own and enemy at the new table.
        own = &PlaceFleet(*state, 0, {200, 200}, {0});
        own->Name = "第一艦隊";
        enemy = &PlaceFleet(*state, 13, {320, 200}, {1, 1});
        enemy->Designation = "イ";
        state->SelectedFleet = 0;
    }

    AircraftType& Type(int index) {
        return state->AircraftTypeTable[static_cast<std::size_t>(index)];
    }

    // The scout count is set to 0, so only fighters and bombers can decide a group's reach.
    TAirUnit& Group(int g, std::uint8_t air_state, int fighters, int bombers) {
        TAirUnit& unit = own->AirUnits[static_cast<std::size_t>(g)];
        unit.State = air_state;
        unit.AircraftTypes = {kFighter, kBomber, kScout, 0, 0, 0};
        unit.Counts = {fighters, bombers, 0, 0, 0, 0};
        return unit;
    }

    std::unique_ptr<GameState> state = NewState(1);
    TFleet* own = nullptr;
    TFleet* enemy = nullptr;
};

TEST_F(MapHints, TheStrikeRingIsTheRadiusATargetIsAcceptedWithin) {
    Group(0, kAirReady, 4, 6);   // bombers reach 200
    Group(1, kAirReady, 4, 0);   // fighters only: 300
    Group(2, kAirServicing, 4, 6);  // not ready: no ring
    EXPECT_THAT(StrikeRings(*state), IsEmpty()) << "only in air-raid mode";

    // Rings appear only in this mode, as one ellipse and one label per ready group, so the two
    // ready groups give four drawings.
    state->MapMode = kMapModeAirRaidTarget;
    // Group 0 carries both fighters and bombers and takes the shorter bomber range, 200; group 1
    // has fighters only and gets 300; both are widened by kPlayerRangeAllowance.
    const int near = 200 + kPlayerRangeAllowance;
    const int far = 300 + kPlayerRangeAllowance;
    const auto rings = StrikeRings(*state);
    ASSERT_EQ(rings.size(), 4u);
    // The ellipse is the bounding box of the circle centred on the fleet at (200, 200).
    EXPECT_EQ(std::get<MapEllipse>(rings[0]),
              (MapEllipse{PenMode::kCopy, kMapStrikeRingColour, false, kMapBlack, 200 - near,
                          200 - near, 200 + near, 200 + near}));
    EXPECT_EQ(std::get<MapLabel>(rings[1]).Text, "攻撃半径 " + std::to_string(near));
    EXPECT_EQ(std::get<MapEllipse>(rings[2]).Right, 200 + far);
}

TEST_F(MapHints, StrikesAreDrawnOutToTheTargetAndBackHome) {
    Group(0, kAirOutbound, 2, 2).StrikeTarget = 13;
    Group(1, kAirReturning, 2, 2).StrikeTarget = 13;
    Group(2, kAirOutbound, 2, 2).StrikeTarget = kFleetCount;  // a marker: no line to draw
    const auto drawings = StrikesInFlight(*state);
    // Each drawn strike adds a line and a label, and group 2 adds neither.
    ASSERT_EQ(drawings.size(), 4u);
    // An outbound line runs from the own fleet to the target, and a returning one from the target
    // back home.
    EXPECT_EQ(std::get<MapPolyline>(drawings[0]).Points,
              (std::vector<Point>{{200, 200}, {320, 200}}));
    // Labels number groups from 1, so group index 0 is labelled as group 1.
    EXPECT_EQ(std::get<MapLabel>(drawings[1]).Text, "攻撃隊1 出撃中");
    EXPECT_EQ(std::get<MapPolyline>(drawings[2]).Points,
              (std::vector<Point>{{320, 200}, {200, 200}}));
    EXPECT_EQ(std::get<MapLabel>(drawings[3]).Text, "攻撃隊2 帰還中");
}

TEST_F(MapHints, TheTooltipTellsOnlyWhatSearchKnows) {
    // Fleet 13 starts at detect level 0, so even a point on its centre gives no tip.
    EXPECT_EQ(SymbolTooltip(*state, {320, 200}), "") << "not found yet";
    enemy->DetectLevel = 2;
    // A point 5 off the centre on each axis still lands on the symbol.
    const std::string tip = SymbolTooltip(*state, {325, 195});
    EXPECT_THAT(tip, HasSubstr("秘匿名:イ"));
    EXPECT_THAT(tip, HasSubstr("索敵レベル:2"));
    // The total of 2 is the two destroyers placed in SetUp.
    EXPECT_THAT(tip, HasSubstr("総隻数:2"));
    EXPECT_THAT(tip, ::testing::Not(HasSubstr("駆逐艦:")));  // level 3 tells the types
    // Own fleet 0 shows its name with no detect level set.
    EXPECT_THAT(SymbolTooltip(*state, {200, 200}), HasSubstr("第一艦隊"));
    // (260, 200) lies midway between the two fleets, on neither symbol.
    EXPECT_EQ(SymbolTooltip(*state, {260, 200}), "");
}

TEST_F(MapHints, OrdersThatWillDoNothingAreNamedWithTheReason) {
    // One row of the table: a name for the trace, a change made to a fresh fixture, and text the
    // warnings must contain.
    struct Case {
        const char* what;
        std::function<void(MapHints&)> arrange;
        const char* warning;  // "" for none
    };
    const Case cases[] = {
        {"nothing set", [](MapHints&) {}, ""},
        {"sectors without search aircraft",
         [](MapHints& t) { t.own->SearchSectors[2] = 1; }, "索敵区域に出す索敵機がいません"},
        {"sectors with search aircraft assigned",
         [](MapHints& t) {
             // Sectors with scouts readied leave nothing to warn about.
             t.own->SearchSectors[2] = 1;
             t.own->ScoutReady = 2;
         },
         ""},
        {"a patrol that landed",
         [](MapHints& t) { t.own->CapLaunched[kTurn - 3] = 4; }, "直援機なし（着艦しました"},
        {"a patrol that was shot down",
         [](MapHints& t) {
             // A patrol launched three turns before turn 10 is gone by now. With 4 counted in
             // PatrolLostLastTurn[0], the reason given is that it was shot down rather than that
             // it landed.
             t.own->CapLaunched[kTurn - 3] = 4;
             t.state->Tally.PatrolLostLastTurn[0] = 4;
         },
         "直援機なし（撃墜されました"},
        {"search aircraft that landed",
         [](MapHints& t) { t.own->ScoutLaunched[kTurn - 3] = 2; }, "索敵機なし（着艦しました"},
        {"a patrol still up", [](MapHints& t) { t.own->CapLaunched[kTurn - 1] = 4; }, ""},
        {"a launch at night",
         [](MapHints& t) {
             // Hour 22 is night, so a ready group in air-raid mode cannot take off.
             t.Group(0, kAirReady, 2, 2);
             t.state->MapMode = kMapModeAirRaidTarget;
             t.state->Hour = 22;
         },
         "夜間は発艦できません"},
        {"no group ready",
         [](MapHints& t) {
             // A servicing group makes the warning name each group with its state.
             t.Group(0, kAirServicing, 2, 2);
             t.state->MapMode = kMapModeAirRaidTarget;
         },
         "発艦できる攻撃隊がありません（ 攻撃隊1:整備中 ）"},
        {"a group ready by day",
         [](MapHints& t) {
             t.Group(0, kAirReady, 2, 2);
             t.state->MapMode = kMapModeAirRaidTarget;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh state and SetUp for each case keep one case's changes out of the next, and SetUp
        // also re-points own and enemy.
        state = NewState(1);
        SetUp();
        c.arrange(*this);
        const std::string warnings = OrderWarnings(*state);
        // An empty expected warning demands no warnings at all. Otherwise the text must appear,
        // and the status line must carry the whole warnings string after its prefix.
        if (std::string(c.warning).empty()) {
            EXPECT_EQ(warnings, "");
        } else {
            EXPECT_THAT(warnings, HasSubstr(c.warning));
            EXPECT_THAT(StatusLineText(*state), HasSubstr("注意: " + warnings));
        }
    }
}

}  // namespace
}  // namespace velmora
