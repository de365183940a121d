/*
 * Tests how supplies come ashore and how the base is then fought for. `LandingStep` moves
 * transport `Supplies` within 10 of a ground base into that base's per-side `LandingPoints`.
 * `GroundCombatStep` (and `ResolveGroundCombat` for a single exchange) then trades hits between
 * the two sides' points and can hand the base to the attacker. Each test builds a fresh
 * `GameState`, registers classes with `SetClass`, places fleets with `PlaceFleet` and checks every
 * frontend call recorded by `RecordingFrontend`. Seeded randomness lets the example tests pin down
 * exact hit counts.
 */
#include "combat/landings.h"

#include "combat/battle_summary.h"

#include <gtest/gtest.h>

#include "support/state_fixture.h"

namespace velmora {
namespace {

using testing::NewState;
using testing::PlaceFleet;
using testing::SetClass;

// Class ids are indices into the state's class table; each is registered once per test in `SetUp`.
constexpr int kBaseClass = 1;
constexpr int kTransportClass = 2;
constexpr int kCarrierClass = 3;

class LandingTest : public ::testing::Test {
  protected:
    // A fresh state per test keeps fleets, seeds and scores from leaking between tests.
    void SetUp() override {
        state = NewState();
        SetClass(*state, kBaseClass, kGroundBase, 100);
        SetClass(*state, kTransportClass, kTransport, 10);
        SetClass(*state, kCarrierClass, kCarrier, 10);
    }
    std::unique_ptr<GameState> state;
    RecordingFrontend ui;
};

// The base belongs to fleet 13 and the convoy to fleet 0, so the landed supplies count in
// `LandingPoints[0]`.
TEST_F(LandingTest, ATransportLandsItsWholeLoadAndKeepsWhatIsOverFifty) {
    TFleet& base = PlaceFleet(*state, 13, {300, 300}, {kBaseClass});
    TFleet& convoy = PlaceFleet(*state, 0, {306, 308}, {kCarrierClass, kTransportClass});
    convoy.Ships[0].Supplies = 500;  // a carrier lands nothing
    convoy.Ships[1].Supplies = 120;
    // Each step credits the transport's current `Supplies` to the base and then takes 50 off them,
    // not below 0. Trace: 120 gives 120 points and leaves 70; +70 gives 190 and leaves 20; +20
    // gives 210 and leaves 0; the last step changes nothing.
    const std::pair<int, int> steps[] = {{120, 70}, {190, 20}, {210, 0}, {210, 0}};
    for (const auto& [points, left] : steps) {
        LandingStep(*state, ui);
        EXPECT_EQ(base.LandingPoints[0], points);
        EXPECT_EQ(convoy.Ships[1].Supplies, left);
    }
    EXPECT_EQ(convoy.DetectLevel, 1);
    EXPECT_EQ(convoy.Designation.str(), "ハ");  // three landings took イ, ロ, ハ
    EXPECT_TRUE(ui.CallsOf("MessageOk").empty());  // the player's landings are not announced
}

// The base's own fleet index is 0, while the landing fleets are 13 and 14, so their points go to
// `LandingPoints[1]`.
TEST_F(LandingTest, OnlyFleetsWithinTenLandAndTheComputersAreAnnounced) {
    TFleet& base = PlaceFleet(*state, 0, {300, 300}, {kBaseClass});
    TFleet& near = PlaceFleet(*state, 13, {306, 308}, {kTransportClass});  // exactly 10
    // sqrt(7² + 8²) ≈ 10.6, just outside the landing range.
    TFleet& far = PlaceFleet(*state, 14, {307, 308}, {kTransportClass});
    near.Ships[0].Supplies = 40;
    far.Ships[0].Supplies = 40;
    LandingStep(*state, ui);
    EXPECT_EQ(base.LandingPoints[1], 40);
    EXPECT_EQ(near.Ships[0].Supplies, 0);
    EXPECT_EQ(far.Ships[0].Supplies, 40);
    EXPECT_EQ(ui.Transcript(),
              (std::vector<std::string>{"MessageOk\t物資揚陸\t沿岸監視員からの報告によると\\r"
                                        "敵軍が揚陸を開始しております"}));
}

// Both fleets are on the computer's side, so the points go to the computer's own slot with no
// message.
TEST_F(LandingTest, TheComputerSupplyingItsOwnBaseIsNotReportedAsALanding) {
    TFleet& base = PlaceFleet(*state, 13, {300, 300}, {kBaseClass});
    TFleet& convoy = PlaceFleet(*state, 14, {304, 304}, {kTransportClass});
    base.Side = state->ComputerSide;
    convoy.Ships[0].Supplies = 40;
    LandingStep(*state, ui);
    EXPECT_EQ(base.LandingPoints[state->ComputerSide], 40);
    EXPECT_TRUE(ui.CallsOf("MessageOk").empty());
}

// S = 40 defends at 50 percent per point; the attacker hits at 10.
TEST_F(LandingTest, GroundCombatDefenceValueAndHitChances) {
    // 100 points each side over many exchanges: with S = 40 about half the
    // defender's rolls hit, a tenth of the attacker's.
    TFleet& base = PlaceFleet(*state, 0, {300, 300}, {kBaseClass});
    base.Ships[0].Durability = 120;
    base.HangarCounts = {20, 10, 10, 0, 0, 0};  // 40 div 4 + 120 div 4 = 40
    long defender_hits = 0;
    long attacker_hits = 0;
    for (int i = 0; i < 200; ++i) {
        // Both the points and `Side` are reset every round, so each exchange starts from 1000
        // against 1000 with side 0 defending.
        base.LandingPoints = {1000, 1000};
        base.Side = 0;
        ResolveGroundCombat(*state, ui, 0);
        // Side 1's loss is what the defender hit; side 0's loss is what the attacker hit.
        defender_hits += 1000 - base.LandingPoints[1];
        attacker_hits += 1000 - base.LandingPoints[0];
    }
    // 200 rounds of 1000 rolls gives 200000 rolls per side, so each quotient is the measured hit
    // rate.
    EXPECT_NEAR(defender_hits / 200000.0, 0.50, 0.01);
    EXPECT_NEAR(attacker_hits / 200000.0, 0.10, 0.01);
}

// Finds a seed whose exchange gives the wanted hits, so the example runs
// through the real rules.
std::uint64_t SeedFor(int defender_points, int defence_limit, int wanted_defender_hits,
                      int attacker_points, int wanted_attacker_hits) {
    // Draws the rolls in the order the combat uses: every defender point first, at
    // `defence_limit`, then every attacker point, at 10. Returns 0 if no seed below 200000 fits.
    for (std::uint64_t seed = 1; seed < 200000; ++seed) {
        Rng r;
        r.Seed(seed);
        int d = 0;
        // `Random(100) + 1` is 1..100, so a roll hits when it is at most the percentage limit.
        for (int i = 0; i < defender_points; ++i) d += r.Random(100) + 1 <= defence_limit;
        if (d != wanted_defender_hits) continue;
        int a = 0;
        for (int i = 0; i < attacker_points; ++i) a += r.Random(100) + 1 <= 10;
        if (a == wanted_attacker_hits) return seed;
    }
    return 0;
}

TEST_F(LandingTest, TheGroundCombatExamples) {
    struct Example {
        const char* name;
        // `defender_hits` may exceed the attacker's points; the attacker then loses only what it
        // has, which is why the expected text uses `min`.
        int attacker, defender, defender_hits, attacker_hits;
        int attacker_after, defender_after;
        bool falls;
    };
    // Row "falls" still leaves the defenders 4 points, yet the base changes hands. Row "attackers
    // wiped out" caps 12 hits at the attacker's 2.
    const Example examples[] = {
        {"holds", 30, 20, 8, 3, 22, 17, false},
        {"falls", 50, 10, 2, 6, 48, 4, true},
        {"defenders wiped out", 5, 1, 0, 1, 5, 0, true},
        {"attackers wiped out", 2, 40, 12, 0, 0, 40, false},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        // S = 0 div 4 + 160 div 4 = 40: the defender hits at 50.
        const std::uint64_t seed = SeedFor(e.defender, 50, e.defender_hits, e.attacker, e.attacker_hits);
        // A zero seed means the search found no sequence with the wanted counts, so the example
        // cannot run.
        ASSERT_NE(seed, 0u);
        // The game's `Random` seeded the same way reproduces the rolls `SeedFor` counted, provided
        // nothing else draws first.
        state->Random.Seed(seed);
        state->PlayerScore = 0;
        // Fleet 13 makes the computer the defender, and `LandingPoints[0]` is the player's
        // attacking force.
        TFleet& base = PlaceFleet(*state, 13, {300, 300}, {kBaseClass});
        base.Ships[0].Durability = 160;
        base.Ships[0].Name = "要塞";
        base.LandingPoints = {e.attacker, e.defender};
        // The fixture's `ui` is shared by all examples, so earlier transcripts are cleared.
        ui.ClearTranscript();
        GroundCombatStep(*state, ui);
        std::vector<std::string> told{
            "BattleWindowShow", "BattleSayText\t地上戦解決",
            "BattleSayText\t侵攻側揚陸ポイントに" + std::to_string(std::min(e.defender_hits, e.attacker)) +
                "のダメ－ジ残り" + std::to_string(e.attacker_after),
            "BattleSayText\t防御側揚陸ポイントに" + std::to_string(e.attacker_hits) + "のダメ－ジ残り" +
                std::to_string(e.defender_after)};
        if (e.falls) told.push_back("BattleSayText\t要塞が陥落しました。");
        SideLosses attackers;  // the player's
        attackers.LandingPoints = std::min(e.defender_hits, e.attacker);
        SideLosses defenders;
        defenders.LandingPoints = e.attacker_hits;
        defenders.BasesLost = e.falls ? 1 : 0;
        // The summary is built with `LossesText` itself, so the test follows its formatting rather
        // than copying it.
        told.push_back("ShowBattleSummary\t戦闘結果：" + LossesText({attackers, defenders}));
        told.push_back("BattleWindowClose");
        EXPECT_EQ(ui.Transcript(), told);
        // A fall hands the base to side 0, clears the old defenders' points and adds 1000 to the
        // player's score.
        EXPECT_EQ(base.Side, e.falls ? 0 : 1);
        EXPECT_EQ(state->PlayerScore, e.falls ? 1000 : 0);
        EXPECT_EQ(base.LandingPoints[0], e.attacker_after);
        EXPECT_EQ(base.LandingPoints[1], e.falls ? 0 : e.defender_after);
        EXPECT_EQ(base.DetectLevel, 4);
    }
}

// Two guards are checked here: no combat while the attacker has 0 points, and none while the fleet
// is inactive. Both leave the transcript empty.
TEST_F(LandingTest, NoCombatWhereOnlyOneSideHasLanded) {
    TFleet& base = PlaceFleet(*state, 13, {300, 300}, {kBaseClass});
    base.LandingPoints = {0, 50};
    GroundCombatStep(*state, ui);
    base.LandingPoints = {50, 50};
    base.Active = 0;
    GroundCombatStep(*state, ui);
    EXPECT_TRUE(ui.Transcript().empty());
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A computer convoy lands at the player's base and the garrison fights it,
// told line by line.
TEST(LandingTranscript, ConvoyLandsAndTheBaseIsFoughtFor) {
    // Seed 5 fixes the rolls behind the 4 and 6 damage lines below.
    auto state = testing::NewState(5);
    testing::SetClass(*state, 1, kGroundBase, 100);
    testing::SetClass(*state, 2, kTransport, 10);
    TFleet& base = testing::PlaceFleet(*state, 12, {300, 300}, {1});
    base.Ships[0].Name = "リゼッタ基地";
    base.LandingPoints[0] = 20;
    // Only the second transport carries supplies. All 90 land, and 90 − 50 leaves it 40.
    TFleet& convoy = testing::PlaceFleet(*state, 13, {305, 305}, {2, 2});
    convoy.Ships[1].Supplies = 90;
    RecordingFrontend ui;
    // The landing runs first, so the combat sees 90 attacking points against the garrison's 20.
    LandingStep(*state, ui);
    GroundCombatStep(*state, ui);
    EXPECT_EQ(ui.Transcript(),
              (std::vector<std::string>{
                  "MessageOk\t物資揚陸\t沿岸監視員からの報告によると\\r敵軍が揚陸を開始しております",
                  "BattleWindowShow",
                  "BattleSayText\t地上戦解決",
                  "BattleSayText\t侵攻側揚陸ポイントに4のダメ－ジ残り86",
                  "BattleSayText\t防御側揚陸ポイントに6のダメ－ジ残り14",
                  "BattleSayText\tリゼッタ基地が陥落しました。",
                  "ShowBattleSummary\t戦闘結果：味方 揚陸ポイント 6 基地陥落 1／敵（報告） 揚陸ポイント 4",
                  "BattleWindowClose",
              }));
    EXPECT_EQ(convoy.Ships[1].Supplies, 40);
    EXPECT_EQ(convoy.Designation.str(), "イ");
    EXPECT_EQ(base.Side, kComputerSideValue);
    // After the fall the defenders' 14 are cleared and the attackers' 86 remain.
    EXPECT_EQ(base.LandingPoints, (std::array<std::int32_t, 2>{0, 86}));
    EXPECT_EQ(state->ComputerScore, 1000);
}

}  // namespace
}  // namespace velmora
