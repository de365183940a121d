// Every number a save carries, judged against the limits table
// (model/limits.h) before a loaded game reaches the rules.
#pragma once

#include <optional>
#include <string>

#include "model/game_state.h"

namespace velmora {

// The first field outside its limit, as "FleetTable[3].Position.X の値
// 2147483647 は範囲 -2001～4002 の外です"; nothing when every field holds.
std::optional<std::string> FieldOutsideLimits(const GameState& state);

}  // namespace velmora
