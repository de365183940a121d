// An automatic commander for the player's side, for the simulator's balance
// runs: it gives the player's fleets sensible orders each turn through the
// same orders a person gives. It is a fair opponent, not the computer's own
// rules: it only uses what the player's side can see.
#pragma once

#include "frontend/recording_frontend.h"
#include "model/game_state.h"

namespace velmora {

// A fleet whose ships hold less than this share of their class durability
// sails home.
inline constexpr double kAutoRetireShare = 0.5;
// Carrier fleets keep the enemy at this share of their strike range.
inline constexpr double kAutoStandOffShare = 0.6;
// Share of the hangar's fighters kept over the fleet as patrol.
inline constexpr double kAutoPatrolShare = 0.25;
// Share once the enemy's search aircraft have found the fleet.
inline constexpr double kAutoFoundPatrolShare = 0.4;
// A found enemy fleet this close to one of our bases or loaded convoys
// threatens it and is struck before others of its worth.
inline constexpr double kAutoThreatReach = 150.0;
// Search aircraft sent out each turn, when the hangar has them.
inline constexpr int kAutoScouts = 4;

// Orders for every fleet of the player's side in play, before the turn end.
// The commander answers the windows' questions (numbers, OK) through the
// front end's answer queue, as the orders scripts do.
void CommandPlayerFleets(GameState& state, RecordingFrontend& ui);

}  // namespace velmora
