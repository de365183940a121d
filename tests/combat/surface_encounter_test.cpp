/*
 * Tests how `ResolveSurfaceEncounters` brings fleets together. Opposing fleets within 50 meet, the
 * computer's fleet gets a designation, the side that found the other attacks, and missile salvos
 * are exchanged, with a closing check afterwards that marks destroyed bases. `PrepareFleetSalvo`
 * builds a fleet's salvo from its ships' loads before firing. The fixture's cruisers carry no
 * missiles, so most tests see only the meeting, naming and gun aiming, while the transcript test
 * arms both sides.
 */
#include "combat/surface_encounter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "combat/battle_stage.h"
#include "combat_fixture.h"
#include "turn/turn_sequence.h"

namespace velmora {
namespace {

using testing::NewState;
using testing::PlaceFleet;
using testing::SetClass;

constexpr int kCruiserClass = 1;

class EncounterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state = NewState(3);
        SetClass(*state, kCruiserClass, kCruiser, 100);
        // With no missiles, meeting tests see only the encounter and naming, not a salvo exchange.
        state->ShipClassTable[kCruiserClass].MissileLoad = 0;
    }
    // As the set-up leaves every fleet: engaged with nobody.
    void Resolve() {
        for (TFleet& f : state->FleetTable) f.EngagedFleet = kNotEngaged;
        ResolveSurfaceEncounters(*state, ui);
    }
    // Keeps only naming messages, so tests can check designations in the order they were given.
    std::vector<std::string> Designations() const {
        std::vector<std::string> out;
        for (const std::string& line : ui.CallsOf("ShowBattleMessage")) {
            if (line.find("となずけます") != std::string::npos) out.push_back(line);
        }
        return out;
    }
    std::unique_ptr<GameState> state;
    RecordingFrontend ui;
};

TEST_F(EncounterTest, FleetsMeetAtFiftyButNotJustBeyond) {
    struct Case {
        const char* name;
        Point enemy;
        bool meet;
    };
    const Case cases[] = {
        {"50.0 apart", {114, 148}, true},   // 14, 48: exactly 50
        {"50.01 apart", {101, 150}, false},
        // x = 850 counts as 900: 100 beyond x 800 of a fleet at 800.
        {"beyond the map edge", {850, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceFleet(*state, 0, {100, 100}, {kCruiserClass});
        PlaceFleet(*state, 13, c.enemy, {kCruiserClass});
        // The player's fleet moves to x 800 for the edge case, so the enemy at 850 is judged from
        // there.
        if (c.enemy.X == 850) state->Fleet(0).Position = {800, 100};
        ui.ClearTranscript();
        Resolve();
        // A meeting shows as one target window and detection level 4 on the enemy.
        EXPECT_EQ(ui.CallsOf("ChooseTargetShips").size(), c.meet ? 1u : 0u);
        EXPECT_EQ(state->Fleet(13).DetectLevel, c.meet ? 4 : 0);
        EXPECT_EQ(state->Fleet(0).EngagedFleet, kNotEngaged);  // cleared at the end
    }
}

TEST_F(EncounterTest, TwoComputerFleetsGetTheirOwnDesignations) {
    PlaceFleet(*state, 0, {300, 300}, {kCruiserClass});
    PlaceFleet(*state, 13, {320, 300}, {kCruiserClass});
    PlaceFleet(*state, 14, {300, 330}, {kCruiserClass});
    Resolve();
    EXPECT_EQ(Designations(), (std::vector<std::string>{"ShowBattleMessage\tこの敵艦隊をイとなずけます",
                                                        "ShowBattleMessage\tこの敵艦隊をロとなずけます"}));
    // Fleet 13 is named before fleet 14.
    EXPECT_EQ(state->Fleet(13).Designation.str(), "イ");
    EXPECT_EQ(state->Fleet(14).Designation.str(), "ロ");
    // The 3D view opens once for the step and closes once.
    EXPECT_EQ(ui.CallsOf("ShowBattleFleetView").size(), 1u);
}

TEST_F(EncounterTest, WhoFoundWhomDecidesTheAttackLineAndGunsAimAtTheFirstShip) {
    // A main gun on the class gives the cruiser something to aim.
    state->ShipClassTable[kCruiserClass].MainGun = 4;
    TFleet& own = PlaceFleet(*state, 5, {300, 300}, {kCruiserClass});
    own.Name = "第六艦隊";
    TFleet& enemy = PlaceFleet(*state, 2, {300, 300}, {kCruiserClass});
    enemy.Side = kComputerSideValue;  // found first, as fleet i
    enemy.Ships[0].Name = "標的艦";
    Resolve();
    const auto lines = ui.CallsOf("ShowBattleMessage");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ShowBattleMessage\tイが第六艦隊を攻撃"),
              lines.end());
    // Guns aim at the enemy's first ship.
    EXPECT_EQ(own.Ships[0].MainGunTarget, "標的艦");
    EXPECT_EQ(own.Ships[0].SecondaryGunTarget, "");  // no secondary guns
}

TEST_F(EncounterTest, FleetsWithoutDurabilityMeetNobody) {
    PlaceFleet(*state, 0, {300, 300}, {kCruiserClass});
    PlaceFleet(*state, 13, {300, 300}, {kCruiserClass}).Ships[0].Durability = 0;
    Resolve();
    EXPECT_EQ(ui.Transcript(),
              (std::vector<std::string>{std::string("SetBattleCaption\t") + std::string(kSurfaceBattleCaption)}));
}

// The closing check looks at both fleets whatever the salvos reached: a base
// already at 0 beside a live ship (the player chose no target) is destroyed
// with its capture turn set, and a base the player's salvo destroys is
// reported by the salvo's loss pass and again by the check.
TEST_F(EncounterTest, TheClosingCheckMarksADestroyedBaseEvenWithoutASalvo) {
    constexpr int kBaseClass = 2;
    struct Case {
        const char* name;
        int player_missiles;
        const char* aim;
        int reports;
    };
    const Case cases[] = {
        {"no target chosen", 0, "0 0 0 0", 1},
        {"the player's salvo destroys it", 40, "6 1 0 0", 2},  // "地上基地", one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new state because the previous case has already changed fleets
        // and the turn.
        state = NewState(3);
        SetClass(*state, kCruiserClass, kCruiser, 100);
        SetClass(*state, kBaseClass, kGroundBase, 1);
        AircraftType& missile = testing::SetType(*state, 1, "SSM-1");
        missile.BombPower = 10;
        missile.BombAccuracy = 100;
        // Turn 7 makes the expected capture turn 9.
        state->Turn = 7;
        TFleet& own = PlaceFleet(*state, 0, {300, 300}, {kCruiserClass});
        own.MissileSalvo.WeaponKey = "SSM-1";
        own.Ships[0].MissileLoad = c.player_missiles;
        TFleet& enemy = PlaceFleet(*state, 13, {310, 300}, {kBaseClass, kCruiserClass});
        enemy.Ships[1].MissileLoad = 0;
        // In the first case the base is already destroyed before any salvo, and the player fires
        // nothing.
        if (c.player_missiles == 0) enemy.Ships[0].Durability = 0;
        for (TFleet& f : state->FleetTable) f.EngagedFleet = kNotEngaged;
        RecordingFrontend frontend;
        frontend.Answer(c.aim);
        ResolveSurfaceEncounters(*state, frontend);
        EXPECT_EQ(testing::CountContaining(testing::BattleLines(frontend), "を破壊しました。"),
                  c.reports);
        EXPECT_EQ(enemy.Ships[0].DeckState, 4);
        EXPECT_EQ(enemy.Ships[0].CaptureTurn, 9);
        // The destroyed base stays in the fleet and is only marked, so the count stays 2.
        EXPECT_EQ(enemy.ShipCount, 2);
    }
}

TEST_F(EncounterTest, PrepareFleetSalvoSumsMissilesAndTakesTheFirstShipsModels) {
    TFleet& fleet = PlaceFleet(*state, 0, {0, 0}, {kCruiserClass, kCruiserClass});
    fleet.Ships[0].MissileLoad = 8;
    fleet.Ships[1].MissileLoad = 16;
    fleet.Ships[0].ModelName = "m1";
    fleet.Ships[0].ModelName2 = "m2";
    // The salvo count is 8 + 16 = 24, and both models come from the first ship.
    PrepareFleetSalvo(fleet);
    EXPECT_EQ(fleet.MissileSalvo.Counts[1], 24);
    EXPECT_EQ(fleet.MissileSalvo.SalvoModel.str(), "m1");
    EXPECT_EQ(fleet.MissileSalvo.SalvoModel2.str(), "m2");
}

// The player's cruiser (16 missiles) meets a computer destroyer (8 missiles,
// durability 10) with no defences: the whole exchange, line by line.
TEST(EncounterTranscript, ThePlayerFiresFirstAndASunkShipCannotFireBack) {
    auto state = NewState(5);
    testing::SetCues(*state);
    AircraftType& missile = testing::SetType(*state, 1, "SSM-1");
    missile.DisplayName = "ハープーン";
    missile.BombPower = 10;
    missile.BombAccuracy = 100;
    testing::SetDefendedClass(*state, 1, kCruiser, 60, 0, "高雄");
    testing::SetDefendedClass(*state, 2, kDestroyer, 10, 0, "吹雪");
    // Both classes fire SSM-1: 16 missiles for the cruiser and 8 for the destroyer.
    for (int c : {1, 2}) {
        TShip& cls = state->ShipClassTable[static_cast<std::size_t>(c)];
        cls.WeaponKey = "SSM-1";
        cls.MissileLoad = c == 1 ? 16 : 8;
    }
    TFleet& own = PlaceFleet(*state, 0, {300, 300}, {1});
    own.Name = "第一艦隊";
    PlaceFleet(*state, 13, {330, 300}, {2});
    for (TFleet& f : state->FleetTable) {
        f.EngagedFleet = kNotEngaged;
        // Runs after placement, once the classes carry the weapon key and load.
        RefreshFlagshipWeapon(*state, f);
    }
    RecordingFrontend ui;
    ui.Answer("4 9 9 9");  // "駆逐艦", "任意"
    ResolveSurfaceEncounters(*state, ui);
    const std::vector<std::string> expected{
        "SetBattleCaption\t水上戦闘",
        "ShowBattleFleetView\t13",
        "ShowBattleMessage\t敵艦隊と遭遇",
        "ShowBattleMessage\tこの敵艦隊をイとなずけます",
        "ShowBattleMessage\t第一艦隊が敵艦隊イを攻撃",
        "ChooseTargetShips\tミサイル攻撃\t0",
        "PlaySoundCue\tfire.wav",
        "ShowBattleMessage\tハープーン16発fleet13に侵攻中",
        "ShowBattleMessage\tfleet13広域防空戦開始",
        "PlaySoundCue\tfire.wav",
        "ShowBattleMessage\tハープーンを0発阻止しました。",
        "PlaySoundCue\thit.wav",
        "ShowBattleMessage\tハープーン 16発が広域防空圏を突破",
        "ShowAircraftModel\t1",
        "PlaySoundCue\trun.wav",
        "ShowBattleMessage\tハープーン 16発が吹雪型駆逐艦を攻撃。",
        "PlaySoundCue\tfire.wav",
        "ShowShipModel\t2",
        "ShowBattleMessage\t吹雪型駆逐艦のポイントディフェンス",
        "PlaySoundCue\tfire.wav",
        "ShowBattleMessage\tハープーンを0発阻止しました。",
        "PlaySoundCue\tboom.wav",
        "PlaySoundCue\thit.wav",
        "ShowBattleMessage\t吹雪型駆逐艦に攻撃。ハープーン 22発命中。",
        "PlaySoundCue\thit.wav",
        "ShowBattleMessage\tエリアディフェンスに1のダメージ",
        "PlaySoundCue\thit.wav",
        "ShowBattleMessage\t射撃指揮装置に被弾1のダメージ",
        "EndModelView",
        "PlaySoundCue\thit.wav",
        "ShowBattleMessage\t吹雪型駆逐艦が沈没しました。",
        "ShowBattleMessage\t第一艦隊がミサイル攻撃を受けました",
        "ShowBattleSummary\t戦闘結果：味方 損害なし／敵（報告） 沈没 1隻",
        "EndModelView",
    };
    // The destroyer of durability 10 sinks under the player's salvo. The 22 hits shown exceed the
    // 16 launched, as the report on a computer target over-counts.
    EXPECT_EQ(ui.Transcript(), expected);
    // Sunk before it could fire: the computer's salvo engages nothing.
    EXPECT_EQ(state->Fleet(13).ShipCount, 0);
    // The player's cruiser keeps its full 60.
    EXPECT_EQ(state->Fleet(0).Ships[0].Durability, 60);
}

}  // namespace
}  // namespace velmora
