/*
 * Gives the air-unit advance the turn step's signature; the frontend goes unused.
 */
#include "air/air_turn.h"

#include "air/air_units.h"

namespace velmora {

void AdvanceAirUnits(GameState& state, Frontend&) { AdvanceAirUnits(state); }

}  // namespace velmora
