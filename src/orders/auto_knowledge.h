// What the automatic commander reads from the game: only what the player's
// side can see (its own fleets, the enemy fleets it has found and the
// contact markers on its map), and a few plain measures of them.
#pragma once

#include <optional>

#include "model/game_state.h"
#include "model/ship_counts.h"

namespace velmora {

int ShipsIn(const TFleet& fleet);
const TFleet& FleetAt(const GameState& state, int index);

// The fleet's durability as a share of its ships' class durability.
double DurabilityShare(const GameState& state, const TFleet& fleet);
// The share of the ship's class durability it still has.
double ShipDurabilityShare(const GameState& state, const TShip& ship);

// A computer fleet the player's side has found.
bool IsFoundEnemy(const GameState& state, const TFleet& fleet);
// A found enemy fleet with ships afloat that holds no installation.
bool IsFoundEnemyAtSea(const GameState& state, const TFleet& fleet);
// What the player's side knows a found fleet holds, by type: the counts by
// type from detection level 3, whether carriers are present from level 2.
ShipTypeCounts KnownCounts(const GameState& state, const TFleet& fleet);

// A landing convoy: transports with supplies still aboard.
bool CarriesLandingSupplies(const GameState& state, const TFleet& fleet);
bool HasCarriers(const GameState& state, const TFleet& fleet);

// The fleet index of the player's fleet holding an installation nearest to
// `from`; nothing when it has none.
std::optional<int> NearestHomeBase(const GameState& state, Point from);
// The nearest enemy base a landing can take (a fortress is left alone).
std::optional<int> NearestEnemyBase(const GameState& state, Point from);
// The nearest contact marker on the player's map: where an enemy may be.
std::optional<Point> NearestMarker(const GameState& state, Point from);

}  // namespace velmora
