/*
 * Tests the fleet information helpers: the own-fleet tree, the selection that tracks which fleet
 * is drawn and which ship to open, the formation sketch layout, label/value data lines for ships
 * and aircraft, aircraft button types, ship stances, and scuttling with its points table. The
 * fixture builds a fresh GameState per test. It fills ship classes 1 to 7 so that class slot c
 * holds ShipType c, and its helpers write fleets and ships straight into the state's tables.
 * Several tests chain calls. Selection works over the node vector that BuildOwnFleetTree returns,
 * and the tree is rebuilt after a scuttle to see how the emptied fleet is listed.
 */
#include "orders/fleet_info.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora {
namespace {

class FleetInfoTest : public ::testing::Test {
  protected:
    // A new state per test keeps fleets, tallies and class edits from one test out of the next.
    void SetUp() override {
        state = std::make_unique<GameState>();
        // Class c has ShipType c for c = 1..7.
        for (int type = 1; type <= 7; ++type) {
            // Class durability 60 is a baseline. The scuttle tests overwrite it per class, because
            // scuttle points depend on the class value, not on the ship's.
            TShip& c = state->ShipClassTable[static_cast<std::size_t>(type)];
            c.ClassIndex = type;
            c.Durability = 60;
        }
        state->ShipClassTable[1].Name = "翔鶴";
        // Records slot 7 as the last filled class slot.
        state->ShipClassLast = 7;
    }

    // Commander and speed are fixed so the fleet line of the tree has a known text. Side 0 is the
    // player's side here; the tree test shows side 1 left out.
    TFleet& MakeFleet(int index, std::uint8_t side, std::string_view name) {
        TFleet& f = state->FleetTable[static_cast<std::size_t>(index)];
        f.Active = 1;
        f.Side = side;
        f.Name = name;
        f.Commander = "山口";
        f.Speed = 28;
        return f;
    }

    static void AddShip(TFleet& f, int ship_type, std::string_view name) {
        // Each call fills slot ShipCount and then bumps it, so ships take slots 0, 1, 2 in call
        // order. The tree, selection and scuttle tests assert those slot numbers.
        TShip& s = f.Ships[static_cast<std::size_t>(f.ShipCount++)];
        s.ClassIndex = ship_type;
        s.Name = name;
        s.Speed = 30;
    }

    std::unique_ptr<GameState> state;
};

// ---- own fleet tree and selection ----------------------------------------

TEST_F(FleetInfoTest, TreeListsActivePlayerFleetsWithTheirShips) {
    // Fleet 2 is inactive and fleet 14 is on side 1, so neither is listed. That leaves 5 nodes:
    // fleet 1, its two ships, fleet 12 and its base.
    TFleet& first = MakeFleet(1, 0, "第一艦隊");
    AddShip(first, kCarrier, "赤城");
    AddShip(first, kDestroyer, "雪風");
    MakeFleet(2, 0, "第二艦隊").Active = 0;
    AddShip(MakeFleet(14, 1, "敵艦隊"), kCruiser, "敵");
    TFleet& base = MakeFleet(12, 0, "基地");
    AddShip(base, kGroundBase, "硫黄島");

    const auto nodes = BuildOwnFleetTree(*state);
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[0].Text, "第一艦隊 山口指揮 速力28");
    EXPECT_FALSE(nodes[0].IsShip());
    EXPECT_EQ(nodes[1].Text, "赤城");
    // Ship nodes carry their fleet index and slot, so the destroyer added second is slot 1.
    EXPECT_EQ(nodes[2].Slot, 1);
    EXPECT_EQ(nodes[3].Fleet, 12);
    EXPECT_EQ(nodes[4].Text, "硫黄島");
}

TEST_F(FleetInfoTest, SelectionRedrawsOnlyWhenTheFleetChangesAndOpensOnlyShips) {
    AddShip(MakeFleet(0, 0, "A"), kCarrier, "a0");
    TFleet& b = MakeFleet(3, 0, "B");
    AddShip(b, kCruiser, "b0");
    AddShip(b, kCruiser, "b1");
    // Node indexes: 0 = fleet A, 1 = a0, 2 = fleet B, 3 = b0, 4 = b1. Reset draws the fleet of the
    // first node.
    const auto nodes = BuildOwnFleetTree(*state);  // A a0 B b0 b1
    FleetTreeSelection sel;
    sel.Reset(nodes);
    EXPECT_EQ(sel.DrawnFleet(), 0);

    // Select gives a value only when the drawn fleet changes. A ship node still records which ship
    // to open, even with no redraw.
    EXPECT_FALSE(sel.Select(nodes, 1));  // a0: fleet 0 is already drawn
    ASSERT_TRUE(sel.ShipToOpen());
    EXPECT_EQ(sel.ShipToOpen()->Fleet, 0);
    EXPECT_EQ(sel.ShipToOpen()->Slot, 0);

    EXPECT_EQ(sel.Select(nodes, 4), 3);  // b1 draws fleet 3
    EXPECT_EQ(sel.ShipToOpen()->Slot, 1);
    EXPECT_FALSE(sel.Select(nodes, 3));  // b0, same fleet

    // A fleet node and an index past the end (99) both clear the ship to open and draw nothing
    // new.
    EXPECT_FALSE(sel.Select(nodes, 2));  // fleet node: no ship to open
    EXPECT_FALSE(sel.ShipToOpen());
    EXPECT_FALSE(sel.Select(nodes, 99));
    EXPECT_FALSE(sel.ShipToOpen());
}

// ---- formation sketch -------------------------------------------------------

TEST(PolarPoint, ZeroIsUpAndAnglesGrowClockwise) {
    // Angle 0 points up, with y shrinking, and 90 points right. Radius 65 from (100, 100) lands at
    // (100, 35), (165, 100) and (100, 165).
    EXPECT_EQ(PolarPoint(100, 100, 0, 65), (PixelPoint{100, 35}));
    EXPECT_EQ(PolarPoint(100, 100, 90, 65), (PixelPoint{165, 100}));
    EXPECT_EQ(PolarPoint(100, 100, 180, 65), (PixelPoint{100, 165}));
}

TEST_F(FleetInfoTest, ThreeCarriersSitAtThirdsOfTheInnerRing) {
    TFleet& f = MakeFleet(0, 0, "A");
    AddShip(f, kDestroyer, "d");
    for (int i = 0; i < 3; ++i) AddShip(f, kCarrier, "cv");
    AddShip(f, kTransport, "t");
    // Three carriers on the 65 ring at 0, 120 and 240 degrees, then the destroyer on the 260 ring;
    // the transport gets no mark. The carriers come first in slot order, ahead of the destroyer in
    // slot 0.
    const auto marks = FormationLayout(*state, f);
    ASSERT_EQ(marks.size(), 4u);
    // The centre x leaves 150 pixels of the width out; the centre y is half the height.
    const int cx = (kFormationWidth - 150) / 2;
    const int cy = kFormationHeight / 2;
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(marks[static_cast<std::size_t>(j)].Slot, j + 1);
        const PixelPoint p = PolarPoint(cx, cy, 120.0 * j, 65);
        EXPECT_EQ(marks[static_cast<std::size_t>(j)].X, p.X);
        EXPECT_EQ(marks[static_cast<std::size_t>(j)].Y, p.Y);
    }
    EXPECT_EQ(marks[3].Slot, 0);  // the destroyer, on the 260 ring straight up
    EXPECT_EQ(marks[3].Y, cy - 260);
}

TEST_F(FleetInfoTest, SevenDestroyersStepBy51Degrees) {
    TFleet& f = MakeFleet(0, 0, "A");
    for (int i = 0; i < 7; ++i) AddShip(f, kDestroyer, "dd");
    // The explicit 577 by 561 size replaces the default sketch size. 360/7 is about 51.4, but the
    // expected seventh mark sits at 6 × 51 = 306 degrees.
    const auto marks = FormationLayout(*state, f, 577, 561);
    ASSERT_EQ(marks.size(), 7u);
    const PixelPoint last = PolarPoint((577 - 150) / 2, 561 / 2, 51.0 * 6, 260);
    EXPECT_EQ(marks[6].X, last.X);
    EXPECT_EQ(marks[6].Y, last.Y);
}

TEST_F(FleetInfoTest, TransportsAndInstallationsAreNotDrawn) {
    TFleet& f = MakeFleet(0, 0, "A");
    AddShip(f, kTransport, "t");
    AddShip(f, kGroundBase, "g");
    AddShip(f, kAntiAircraftSite, "aa");
    // A fleet made only of transports, ground bases and anti-aircraft sites yields an empty
    // layout.
    EXPECT_TRUE(FormationLayout(*state, f).empty());
}

// ---- unit data --------------------------------------------------------------

TEST_F(FleetInfoTest, ShipDataMixesShipAndClassFigures) {
    TFleet& f = MakeFleet(0, 0, "A");
    AddShip(f, kCarrier, "赤城");
    f.LandingPoints = {5, 9};
    TShip& s = f.Ships[0];
    s.Durability = 44;
    // Deck state 2 must show the cannot-take-off text in the state line.
    s.DeckState = 2;
    TShip& c = state->ShipClassTable[1];
    c.SideArmour = 7;
    c.AswAttackMoving = 3;
    // Lines mix per-ship figures (name, durability 44, deck state, stance) with class figures
    // (side armour 7, anti-submarine attack 3) and the fleet's two landing points.
    const auto lines = ShipDataLines(*state, 0, 0);
    auto value = [&](std::string_view label) {
        for (const DataLine& l : lines) {
            if (l.Label == label) return l.Value;
        }
        // A sentinel value makes a missing label fail as a visible mismatch instead of stopping
        // the test.
        return std::string("<missing>");
    };
    EXPECT_EQ(value("艦名"), "赤城");
    EXPECT_EQ(value("艦型"), "翔鶴型");
    EXPECT_EQ(value("耐久力"), "44");
    EXPECT_EQ(value("舷側防御力"), "7");
    EXPECT_EQ(value("状態"), "発艦不能");
    EXPECT_EQ(value("自軍側揚陸ポイント"), "5");
    EXPECT_EQ(value("敵軍側揚陸ポイント"), "9");
    EXPECT_EQ(value("対潜攻撃力(移動)"), "3");
    // The ship's stance was never set, so the default stance 0 shows as the anti-air alert text.
    EXPECT_EQ(value("戦闘状態"), "対空警戒");
}

TEST_F(FleetInfoTest, BadFleetSlotOrTypeGiveNoFigures) {
    AddShip(MakeFleet(0, 0, "A"), kCarrier, "赤城");
    // A slot past ShipCount, fleet 25, fleet -1, aircraft type 201 and type -1 all give empty
    // lists.
    EXPECT_TRUE(ShipDataLines(*state, 0, 1).empty());
    EXPECT_TRUE(ShipDataLines(*state, 25, 0).empty());
    EXPECT_TRUE(ShipDataLines(*state, -1, 0).empty());
    EXPECT_TRUE(AircraftDataLines(*state, 201).empty());
    EXPECT_TRUE(AircraftDataLines(*state, -1).empty());
}

TEST_F(FleetInfoTest, AircraftFiguresShowEvasionAsDefence) {
    AircraftType& a = state->AircraftTypeTable[4];
    a.Name = "零戦";
    a.Evasion = 12;
    a.AttackPower = 30;
    const auto lines = AircraftDataLines(*state, 4);
    // Ten lines, in order: name, then attack power, then evasion shown under the defence label.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].Value, "零戦");
    EXPECT_EQ(lines[1].Label, "攻撃力");
    EXPECT_EQ(lines[1].Value, "30");
    EXPECT_EQ(lines[2].Label, "防御力");
    EXPECT_EQ(lines[2].Value, "12");
}

TEST_F(FleetInfoTest, AircraftButtonsTakeShipTypesThenFleetTypesFourThreeFive) {
    TFleet& f = MakeFleet(0, 0, "A");
    AddShip(f, kCarrier, "赤城");
    f.Ships[0].AircraftTypesAboard = {3, 255, 7000};
    f.AirTypes = {0, 0, 0, 11, 12, 255};
    // Buttons 0 to 2 come from the ship's three aboard types; 255 and 7000 both give no type.
    // Buttons 3 to 5 come from fleet AirTypes entries 4, 3, 5 in that order: 12, 11 and the
    // unusable 255.
    const auto types = AircraftButtonTypes(*state, 0, 0);
    EXPECT_EQ(types[0], 3);
    EXPECT_FALSE(types[1]);  // none
    EXPECT_FALSE(types[2]);  // outside the table: inert too
    EXPECT_EQ(types[3], 12);
    EXPECT_EQ(types[4], 11);
    EXPECT_FALSE(types[5]);

    // A destroyer of the same fleet carries none of the fleet's aircraft.
    AddShip(f, kDestroyer, "雪風");
    f.Ships[1].AircraftTypesAboard = {255, 255, 255};
    // With all aboard slots set to 255 on a destroyer, the fleet's types are not offered either,
    // so all six buttons are empty.
    for (const auto& type : AircraftButtonTypes(*state, 0, 1)) EXPECT_FALSE(type);
}

TEST_F(FleetInfoTest, StanceButtonsSetTheStanceAndTheLabel) {
    AddShip(MakeFleet(0, 0, "A"), kDestroyer, "雪風");
    // Setting a stance stores its number in CombatStance (anti-submarine patrol is 1) and returns
    // the button text.
    EXPECT_EQ(SetShipStance(*state, 0, 0, ShipStance::kAntiSubmarinePatrol), "対潜哨戒");
    EXPECT_EQ(state->FleetTable[0].Ships[0].CombatStance, 1);
    EXPECT_EQ(StanceLabel(1), "対潜哨戒");

    // The returned text differs from StanceLabel(0), which is what a reopened window shows. Any
    // stance other than 1, such as 0 or 7, labels as the anti-air alert.
    EXPECT_EQ(SetShipStance(*state, 0, 0, ShipStance::kAntiAirAlert), "対空哨戒");
    EXPECT_EQ(state->FleetTable[0].Ships[0].CombatStance, 0);
    EXPECT_EQ(StanceLabel(0), "対空警戒");  // what the window shows when opened again
    EXPECT_EQ(StanceLabel(7), "対空警戒");

    // A slot with no ship gives no text.
    EXPECT_FALSE(SetShipStance(*state, 0, 1, ShipStance::kAntiSubmarinePatrol));
}

// ---- scuttling ----------------------------------------------------------------

struct ScuttleCase {
    int ship_type;
    int durability;
    int points;
};

// Each pair of cases brackets one threshold. Type 1: 50 points up to class durability 50, then 70.
// Type 2: 30 up to 65, then 60. Type 3: 25 up to 40, then 40. Type 4: 5 up to 15, then 10. Type 5:
// always 40. Types 0, 6, 7 and 12 give 0.
class ScuttlePointsTable : public ::testing::TestWithParam<ScuttleCase> {};

TEST_P(ScuttlePointsTable, ByTypeAndClassDurability) {
    TShip cls;
    cls.ClassIndex = GetParam().ship_type;
    cls.Durability = GetParam().durability;
    EXPECT_EQ(ScuttlePoints(cls), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, ScuttlePointsTable,
                         ::testing::Values(ScuttleCase{1, 50, 50}, ScuttleCase{1, 51, 70},
                                           ScuttleCase{2, 65, 30}, ScuttleCase{2, 66, 60},
                                           ScuttleCase{3, 40, 25}, ScuttleCase{3, 41, 40},
                                           ScuttleCase{4, 15, 5}, ScuttleCase{4, 16, 10},
                                           ScuttleCase{5, 1, 40}, ScuttleCase{5, 200, 40},
                                           ScuttleCase{6, 100, 0}, ScuttleCase{7, 100, 0},
                                           ScuttleCase{0, 100, 0}, ScuttleCase{12, 100, 0}),
                         [](const ::testing::TestParamInfo<ScuttleCase>& info) {
                             // Builds case names such as Type1Durability51, so a failing row names
                             // its own type and durability.
                             return "Type" + std::to_string(info.param.ship_type) + "Durability" +
                                    std::to_string(info.param.durability);
                         });

TEST_F(FleetInfoTest, ScuttleUsesTheClassDurabilityAndRemovesTheShip) {
    TFleet& f = MakeFleet(0, 0, "A");
    AddShip(f, kBattleship, "大和");
    AddShip(f, kDestroyer, "雪風");
    state->ShipClassTable[kBattleship].Durability = 66;
    f.Ships[0].Durability = 10;  // the ship's own damage does not matter
    state->ScuttleTally = {3, 5};

    // The class durability of 66 scores 60 points, while the ship's own 10 is ignored. The points
    // go to tally entry 1 (5 + 60 = 65) and entry 0 stays 3. The remaining destroyer moves down to
    // slot 0.
    EXPECT_EQ(ScuttleShip(*state, 0, 0), 60);
    EXPECT_EQ(state->ScuttleTally[0], 3);
    EXPECT_EQ(state->ScuttleTally[1], 65);
    ASSERT_EQ(f.ShipCount, 1);
    EXPECT_EQ(f.Ships[0].Name.str(), "雪風");
}

TEST_F(FleetInfoTest, ScuttlingTheLastShipLeavesTheFleetListedEmpty) {
    TFleet& f = MakeFleet(0, 0, "A");
    AddShip(f, kTransport, "丸");
    // The transport scores 40. Its fleet is still listed, now as a lone fleet node with no ship
    // nodes.
    EXPECT_EQ(ScuttleShip(*state, 0, 0), 40);
    const auto nodes = BuildOwnFleetTree(*state);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_FALSE(nodes[0].IsShip());
}

TEST_F(FleetInfoTest, ScuttleOfAMissingShipChangesNothing) {
    AddShip(MakeFleet(0, 0, "A"), kCarrier, "赤城");
    // The fleet copy, compared with operator==, proves that failed scuttles change nothing in the
    // fleet record.
    const TFleet before = state->FleetTable[0];
    // Slot 1 of a one-ship fleet, fleet 25 and slot -1 each give no points and leave the tally at
    // 0.
    EXPECT_FALSE(ScuttleShip(*state, 0, 1));
    EXPECT_FALSE(ScuttleShip(*state, 25, 0));
    EXPECT_FALSE(ScuttleShip(*state, 0, -1));
    EXPECT_TRUE(state->FleetTable[0] == before);
    EXPECT_EQ(state->ScuttleTally[1], 0);
}

}  // namespace
}  // namespace velmora
