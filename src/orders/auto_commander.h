// An automatic commander for the player's side, for the simulator's balance
// runs: it gives the player's fleets sensible orders each turn through the
// same orders a person gives. It is a fair opponent, not the computer's own
// rules: it only uses what the player's side can see.
#pragma once

#include "frontend/recording_frontend.h"
#include "model/game_state.h"

namespace velmora {

// A fleet whose ships hold less than this share of their class durability
// sails home; a ship below it leaves a fleet that is still fit to fight.
inline constexpr double kAutoRetireShare = 0.5;
// Carrier fleets keep the enemy at this share of their strike range.
inline constexpr double kAutoStandOffShare = 0.9;
// Share of the hangar's fighters sent up as patrol each turn.
inline constexpr double kAutoPatrolShare = 0.25;
// Share once the enemy's search aircraft have found the fleet.
inline constexpr double kAutoFoundPatrolShare = 0.5;
// A found enemy fleet this close to one of our bases or loaded convoys
// threatens it and is struck before others of its worth.
inline constexpr double kAutoThreatReach = 150.0;
// Carrier fleets and convoys keep this far from found enemy fleets at sea
// that could overwhelm them in a surface encounter.
inline constexpr double kAutoSurfaceSafety = 90.0;
// Surface groups seek out found enemy fleets within this distance whose
// salvo they can outmatch.
inline constexpr double kAutoHuntReach = 160.0;

// Orders for every fleet of the player's side in play, before the turn end.
// The commander answers the windows' questions (numbers, OK) through the
// front end's answer queue, as the orders scripts do, and aims the attack
// windows of the turn end itself.
void CommandPlayerFleets(GameState& state, RecordingFrontend& ui);

// The role that decides where a fleet sails.
enum class FleetRole { kBase, kRetiring, kConvoy, kCarrierGroup, kSubmarines, kSurfaceGroup };
FleetRole RoleOf(const GameState& state, int index);

}  // namespace velmora
