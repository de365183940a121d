// The outcome of a game as one line of JSON: what velmora-sim prints, and
// what the desktop writes at its end for the replay test.
#pragma once

#include <string>

#include "model/game_state.h"

namespace velmora {

std::string OutcomeJson(const GameState& state);

}  // namespace velmora
