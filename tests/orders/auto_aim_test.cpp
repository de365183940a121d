#include "orders/auto_aim.h"

#include <gtest/gtest.h>

#include "frontend/recording_frontend.h"
#include "orders/auto_commander.h"
#include "support/state_fixture.h"

namespace velmora {
namespace {

using testing::NewState;
using testing::PlaceFleet;
using testing::SetClass;

// Durability of a carrier, battleship, cruiser, destroyer and transport; each
// weapon is expected to do 10.
AimFacts Facts(std::array<int, 6> known, int weapons) {
    AimFacts facts;
    facts.Known = known;
    facts.Weapons = weapons;
    facts.DamagePerWeapon = 10;
    facts.Durability = {0, 340, 420, 190, 100, 75};
    return facts;
}

TEST(AutoAimTest, AimsWhereTheWeaponsSinkTheMost) {
    struct Case {
        const char* name;
        std::array<int, 6> known;  // by type: -, carriers, battleships, cruisers, destroyers, transports
        int weapons;
        AttackAim aim;
    };
    const Case cases[] = {
        {"a strike that can sink the carrier takes it", {0, 1, 0, 1, 2, 0}, 60, {kCarrier, {1, 1, 1}}},
        {"a smaller one sinks destroyers", {0, 1, 0, 0, 3, 0}, 24, {kDestroyer, {2, 2, 2}}},
        {"transports are the cheapest ships", {0, 0, 0, 0, 1, 3}, 30, {kTransport, {3, 3, 3}}},
        {"nothing sinkable: the carrier's deck", {0, 1, 0, 0, 2, 0}, 6, {kCarrier, {1, 1, 1}}},
        {"nothing sinkable, no carrier: the ship hurt most", {0, 0, 1, 1, 0, 0}, 5, {kCruiser, {1, 1, 1}}},
        {"an unidentified fleet: its destroyers", {}, 30, {kDestroyer, {2, 2, 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseAttackAim(Facts(c.known, c.weapons)), c.aim) << c.name;
    }
}

enum Classes { kCarrierClass = 1, kDestroyerClass };

// The attack window of the turn end, left unanswered, takes the
// commander's aim: a strike's record still holds the group it was set up
// with (battleships) until the commander aims it.
TEST(AutoAimTest, TheCommanderAnswersTheAttackWindowOfItsStrikes) {
    auto state = NewState();
    SetClass(*state, kCarrierClass, kCarrier, 340);
    SetClass(*state, kDestroyerClass, kDestroyer, 100);
    state->AircraftTypeTable[2].MissilesPerAircraft = 2;
    state->AircraftTypeTable[2].BombPower = 22;
    state->AircraftTypeTable[2].BombAccuracy = 45;
    TFleet& own = PlaceFleet(*state, 0, {400, 400}, {kCarrierClass});
    TFleet& enemy = PlaceFleet(*state, 14, {400, 200},
                               {kCarrierClass, kDestroyerClass, kDestroyerClass, kDestroyerClass});
    enemy.DetectLevel = 3;
    TAirUnit& strike = own.AirUnits[0];
    strike.StrikeTarget = 14;
    strike.AircraftTypes = {1, 2, 0, 0, 0, 0};
    strike.Counts = {6, 12, 0, 0, 0, 0};
    strike.TargetGroup = 2;
    strike.TargetRequest = {1, 1, 1, 0, 0, 0, 0, 0, 0};

    RecordingFrontend ui;
    CommandPlayerFleets(*state, ui);
    ui.ChooseTargetShips(strike, "ミサイル攻撃");
    // 24 missiles of 9.9 each: two destroyers, not the carrier.
    EXPECT_EQ(strike.TargetGroup, kDestroyer);
    EXPECT_EQ(strike.TargetRequest[0], 2);

    // The computer's records are not the commander's to aim.
    TAirUnit& theirs = enemy.AirUnits[0];
    theirs.TargetGroup = 0;
    ui.ChooseTargetShips(theirs, "ミサイル攻撃");
    EXPECT_EQ(theirs.TargetGroup, 0);
}

}  // namespace
}  // namespace velmora
