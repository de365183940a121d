// What the map tells the player before he decides: the strike radius in
// air-raid mode, the strikes in flight, what is known of a symbol under the
// pointer, and orders of the selected fleet that will do nothing.
#pragma once

#include <string>
#include <vector>

#include "model/game_state.h"
#include "orders/map_composition.h"

namespace velmora {

inline constexpr std::uint32_t kMapStrikeRingColour = 0xFF8040;
inline constexpr std::uint32_t kMapStrikeOutColour = 0xFF6060;
inline constexpr std::uint32_t kMapStrikeHomeColour = 0x60E060;

// In air-raid mode, a ring around the selected fleet for the radius its
// ready groups may strike at (the radius a target is accepted within),
// labelled with it; one ring for each different radius.
std::vector<MapDrawing> StrikeRings(const GameState& state);

// The player's strikes from launch until they are home: a line out from the
// fleet to the target and a line back, each with the group's number.
std::vector<MapDrawing> StrikesInFlight(const GameState& state);

// The distance circle's label: its radius and the unit it is measured in.
MapDrawing DistanceLabel(const TFleet& fleet, int radius);

// What the player knows of each fleet or contact whose symbol lies under p,
// one line each; empty when there is none.
std::string SymbolTooltip(const GameState& state, Point p);

// Orders of the selected fleet that will do nothing now, and why; empty
// when there is nothing to warn of.
std::string OrderWarnings(const GameState& state);

}  // namespace velmora
