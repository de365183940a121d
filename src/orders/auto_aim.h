// How the automatic commander answers the attack window: which ship group
// of the target fleet its strike or salvo aims at, and at how many ships.
#pragma once

#include <array>

#include "model/game_state.h"

namespace velmora {

struct AttackAim {
    int Group = 0;
    std::array<int, 3> Requests{};
    friend bool operator==(const AttackAim&, const AttackAim&) = default;
};

// What the aim is chosen from: the ship counts by type (1..5) the player's
// side knows of the target fleet (0 where it knows none), the weapons that
// reach it and the damage each is expected to do, and the durability of a
// ship of each type.
struct AimFacts {
    std::array<int, 6> Known{};
    int Weapons = 0;
    double DamagePerWeapon = 0;
    std::array<double, 6> Durability{};
};

// The group where the weapons are expected to sink the most (a carrier
// counting for three ships), with as many of its ships as they can sink;
// when they can sink none, the carriers, or else the type they damage
// most. Unknown ships are taken for destroyers.
AttackAim ChooseAttackAim(const AimFacts& facts);

// Aims `attack`, one of the player's strikes or salvos as the attack window
// opens on it, at the fleet it attacks with what the player's side knows
// of it. A record that is not the player's attack is left as it is.
void AimPlayersAttack(const GameState& state, TAirUnit& attack);

}  // namespace velmora
