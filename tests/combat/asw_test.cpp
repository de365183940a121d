/*
 * Tests anti-submarine targeting. AswCandidates lists detected enemy fleets and contact markers
 * near a map click, each marked with whether it lies within the range of the aircraft type the own
 * fleet carries. OrderAswAttack puts the map into target mode. ChooseAswTarget then resolves a
 * click through a pick dialog, stores the fleet's AswTarget and returns to normal mode, or shows
 * an out-of-range notice. AswAircraftAboard totals the anti-submarine aircraft the ships carry.
 * The fixture places the player's fleet 0 at {100, 100}, armed with aircraft type 4.
 */
#include "combat/asw.h"

#include <gtest/gtest.h>

#include "orders/asw_orders.h"
#include "orders/orders.h"
#include "support/state_fixture.h"

namespace velmora {
namespace {

using testing::NewState;
using testing::PlaceFleet;
using testing::SetClass;

class AswTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state = NewState();
        SetClass(*state, 1, kDestroyer, 10);
        // Type 4's range is the one that decides reach, because AirTypes[5] of the own fleet
        // points to it. The range table test changes only this field and sees the results change.
        state->AircraftTypeTable[4].Range = 100;
        TFleet& own = PlaceFleet(*state, 0, {100, 100}, {1});
        own.AirTypes[5] = 4;
        state->SelectedFleet = 0;
        state->MapMode = kMapModeNormal;
    }
    // A one-ship fleet at the given index with DetectLevel 1; the test below shows that undetected
    // fleets are never candidates.
    TFleet& Enemy(int index, Point at, const char* name) {
        TFleet& f = PlaceFleet(*state, index, at, {1});
        f.DetectLevel = 1;
        f.Designation = name;
        return f;
    }
    // Fills a contact-table entry as an active, detected computer contact rather than a fleet. The
    // table test shows contact 3 reported with index 25.
    TFleet& Marker(int j, Point at, const char* name) {
        TFleet& m = state->ContactTable[static_cast<std::size_t>(j)];
        m.Active = 1;
        m.Side = kComputerSideValue;
        m.DetectLevel = 1;
        m.Position = at;
        m.Designation = name;
        return m;
    }
    std::unique_ptr<GameState> state;
    RecordingFrontend ui;
};

TEST_F(AswTest, RangesOfFleetsAndMarkers) {
    struct Case {
        const char* name;
        bool marker;
        int distance;
        int range;
        bool in_range;
    };
    // Fleets and markers use different reach rules. A fleet 150 away counts as in range for range
    // 100, but 250 away does not. A marker at the same 150 is out of range for range 100 and only
    // comes within reach at range 150.
    const Case cases[] = {
        {"fleet at 150, range 100", false, 150, 100, true},
        {"fleet at 250, range 100", false, 250, 100, false},
        {"fleet at 250, range 250", false, 250, 250, true},
        {"marker at 150, range 100", true, 150, 100, false},
        {"marker at 9, range 0", true, 9, 0, true},
        {"marker at 150, range 150", true, 150, 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->AircraftTypeTable[4].Range = c.range;
        // Clearing the contacts and fleet 13 on every pass leaves exactly one candidate, which the
        // size assertion relies on.
        state->ContactTable = {};
        state->Fleet(13) = TFleet{};
        const Point at{100 + c.distance, 100};
        if (c.marker) {
            Marker(3, at, "ホ");
        } else {
            Enemy(13, at, "ホ");
        }
        const auto found = AswCandidates(*state, state->Fleet(0), at);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].InRange, c.in_range);
        EXPECT_EQ(found[0].Index, c.marker ? 25 : 13);
    }
}

// Three exclusions: fleet 13 is not detected; fleet 14 lies 17 from the click, too far to count;
// and the player's own fleet 1 is excluded even though it sits exactly on the click.
TEST_F(AswTest, UndetectedAndFarFromTheClickAreNoCandidates) {
    Enemy(13, {200, 100}, "イ").DetectLevel = 0;
    Enemy(14, {217, 100}, "ロ");
    PlaceFleet(*state, 1, {200, 100}, {1});  // the player's own
    EXPECT_TRUE(AswCandidates(*state, state->Fleet(0), {200, 100}).empty());
}

TEST_F(AswTest, TheAttackOrderRefusesWhatIsOutOfReachAndStoresThePick) {
    Enemy(13, {400, 100}, "イ");  // 300 away: out of reach
    Enemy(14, {250, 100}, "ロ");  // 150 away: in reach
    Enemy(15, {255, 100}, "ハ");
    // The attack order must succeed and change the map mode before a click is resolved.
    ASSERT_TRUE(OrderAswAttack(*state));
    EXPECT_EQ(state->MapMode, kMapModeAswTarget);
    // The answer is a zero-based position in the pick list, which holds only the in-reach ロ and ハ;
    // 1 picks ハ, fleet 15.
    ui.Answer("1");
    EXPECT_EQ(ChooseAswTarget(*state, ui, {252, 100}), 15);
    EXPECT_EQ(state->Fleet(0).AswTarget, 15);
    EXPECT_EQ(state->MapMode, kMapModeNormal);
    EXPECT_EQ(ui.Transcript(), (std::vector<std::string>{"PickTarget\t目標\tロ|ハ"}));

    ui.ClearTranscript();
    Enemy(16, {402, 100}, "ニ");  // under the same click, also out of reach: one notice
    // Fleets 13 and 16 both lie under this click and both are out of reach, yet the dialog shows a
    // single notice, and the earlier AswTarget of 15 is kept.
    EXPECT_EQ(ChooseAswTarget(*state, ui, {400, 100}), std::nullopt);
    EXPECT_EQ(ui.Transcript(),
              (std::vector<std::string>{"MessageOk\t距離外\t対潜攻撃距離外です。"}));
    EXPECT_EQ(state->Fleet(0).AswTarget, 15);
}

TEST_F(AswTest, AswAircraftAboardCountsOnlyPositiveLoads) {
    // Re-placing fleet 0 replaces the fixture's one-ship fleet with three ships. The negative load
    // of -3 is ignored, giving 4 + 2 = 6.
    TFleet& own = PlaceFleet(*state, 0, {100, 100}, {1, 1, 1});
    own.Ships[0].AircraftAboard[5] = 4;
    own.Ships[1].AircraftAboard[5] = -3;
    own.Ships[2].AircraftAboard[5] = 2;
    EXPECT_EQ(AswAircraftAboard(own), 6);
}

}  // namespace
}  // namespace velmora
