// The automatic commander's air operations for one fleet of the player's
// side: patrol over it, search where the enemy is likely, strike groups
// formed and launched at the most valuable found fleet in reach.
#pragma once

#include <optional>

#include "frontend/recording_frontend.h"
#include "model/game_state.h"

namespace velmora {

// Search aircraft go out only in these hours, so that they are aloft by day
// when strikes can follow what they find.
inline constexpr int kAutoFirstSearchHour = 4;
inline constexpr int kAutoLastSearchHour = 17;
bool IsAutoSearchHour(int hour);

// How much a found enemy fleet is worth striking: carriers far above all,
// then fleets close to our bases and landing convoys, then the ships known
// (an installation least of all).
double StrikeValue(const GameState& state, const TFleet& target);
// The most valuable found enemy fleet within `reach` of `from` (fortresses
// are left alone); nothing when none is.
std::optional<int> MostValuableTarget(const GameState& state, Point from, double reach);
// The longest strike range of the fleet's aircraft (0 without attackers).
int FleetStrikeRange(const GameState& state, const TFleet& fleet);

// Where the enemy is likely, seen from a fleet: the most valuable found
// enemy at sea, else the nearest contact marker, else the nearest enemy base.
std::optional<Point> LikelyEnemy(const GameState& state, const TFleet& fleet);

// Patrol, search and strikes of the selected fleet `index`.
void CommandAirArm(GameState& state, RecordingFrontend& ui, int index);

}  // namespace velmora
