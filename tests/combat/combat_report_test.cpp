/*
 * Tests how report lines join a type name to a count. NameCount puts a space between them only
 * when the name ends in a digit, with full-width digits counted too. The DigitNames fixture gives
 * every aircraft type a name ending in digits and sets up an enemy one-destroyer fleet with a
 * patrol. Its three helpers play a fleet missile salvo, a patrol-versus-escort air fight and a
 * missile-carrier strike, and each returns the battle lines. The table test rebuilds the state for
 * every case and checks that the expected joined line appears.
 */
#include "combat/combat_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "combat/air_combat.h"
#include "combat/missile_attack.h"
#include "combat_fixture.h"

namespace velmora {
namespace {

using ::testing::Contains;
using testing::BattleLines;
using testing::NewState;
using testing::PlaceFleet;
using testing::SetDefendedClass;
using testing::SetType;

struct NameCountCase {
    const char* name;
    long long count;
    const char* expected;
};

// An empty name yields the bare count, with no leading space.
TEST(NameCount, ASpaceOnlyAfterANameThatEndsInADigit) {
    const NameCountCase cases[] = {
        {"空対艦ミサイルVRK-9", 0, "空対艦ミサイルVRK-9 0"},
        {"VRK-17", 32, "VRK-17 32"},
        {"ＶＲＫ－９", 5, "ＶＲＫ－９ 5"},  // full-width digits read the same
        {"烈風", 3, "烈風3"},
        {"SSM-1B", 4, "SSM-1B4"},
        {"", 7, "7"},
    };
    for (const NameCountCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameCount(c.name, c.count), c.expected);
    }
}

constexpr int kMissile = 1;
constexpr int kPatrol = 2;
constexpr int kFighter = 3;
constexpr int kMissileCarrier = 4;
constexpr int kTurn = 10;

// The report lines that join a type name and a count, played with names
// that end in digits.
class DigitNames : public ::testing::Test {
  public:  // the table of cases plays through these
    // SetUp is public and rebuilds target each time, because the table test calls it again after
    // replacing state.
    void SetUp() override {
        state->Turn = kTurn;
        SetDefendedClass(*state, 0, kDestroyer, 30, 0, "吹雪");
        SetType(*state, kMissile, "VRK-9").DisplayName = "空対艦ミサイルVRK-9";
        SetType(*state, kPatrol, "F-14");
        SetType(*state, kFighter, "MiG-29");
        // Shown in reports as "VRK-17". Each aircraft carries two missiles, so 16 carriers per
        // slot report 32 missiles.
        AircraftType& carrier = SetType(*state, kMissileCarrier, "Tu-22M3");
        carrier.DisplayName = "VRK-17";
        carrier.MissilesPerAircraft = 2;
        target = &PlaceFleet(*state, 13, {100, 100}, {0});
        target->Name = "敵艦隊";
        target->CapType = kPatrol;
    }

    std::vector<std::string> Salvo(int missiles) {
        TAirUnit salvo;
        // The salvo's missile count goes in slot 1 of Counts, and WeaponKey names the missile type
        // by its SetType name.
        salvo.Counts[1] = missiles;
        salvo.WeaponKey = "VRK-9";
        salvo.TargetGroup = kDestroyer;
        salvo.TargetRequest = {1, 1, 1, 1, 1, 1, 1, 1, 1};
        LaunchFleetMissiles(*state, frontend, salvo, *target);
        return BattleLines(frontend);
    }

    // The escort count goes in slot 0 of Counts; the carriers in slot 1 are left at zero.
    std::vector<std::string> PatrolFight(int patrol, int escorts) {
        target->CapLaunched[kTurn] = patrol;
        TAirUnit strike;
        strike.AircraftTypes = {kFighter, kMissileCarrier, 0, 0, 0, 0};
        strike.Counts = {escorts, 0, 0, 0, 0, 0};
        AirCombat(*state, frontend, strike, *target);
        return BattleLines(frontend);
    }

    // Both slots hold the missile-carrier type. The queued answer picks destroyers as the
    // target-ship type.
    std::vector<std::string> MissileStrike(int carriers) {
        TFleet& attacker = PlaceFleet(*state, 0, {100, 100}, {0});
        TAirUnit strike;
        strike.AircraftTypes = {kMissileCarrier, kMissileCarrier, 0, 0, 0, 0};
        strike.Counts = {carriers, carriers, 0, 0, 0, 0};
        strike.AttackKind = 0;
        frontend.Answer(std::to_string(kDestroyer) + " 1 1 1");
        DeliverAirStrike(*state, frontend, attacker, strike, *target);
        return BattleLines(frontend);
    }

    std::unique_ptr<GameState> state = NewState(3);
    RecordingFrontend frontend;
    TFleet* target = nullptr;
};

TEST_F(DigitNames, EveryCountStandsApartFromTheName) {
    struct Case {
        const char* what;
        std::function<std::vector<std::string>(DigitNames&)> play;
        const char* line;
    };
    const Case cases[] = {
        {"salvo approaching", [](DigitNames& t) { return t.Salvo(0); },
         "空対艦ミサイルVRK-9 0発敵艦隊に侵攻中"},
        {"patrol against escorts", [](DigitNames& t) { return t.PatrolFight(3, 12); },
         "F-14 3機 対 MiG-29 12機"},
        {"missiles through the area defence",
         [](DigitNames& t) { return t.MissileStrike(16); },
         "VRK-17 32発 VRK-17  32発が広域防空圏を突破"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // State and transcript are reset before SetUp runs again, so each case starts from the
        // same seed with an empty transcript.
        state = NewState(3);
        frontend.ClearTranscript();
        SetUp();
        EXPECT_THAT(c.play(*this), Contains(std::string(c.line)));
    }
}

}  // namespace
}  // namespace velmora
