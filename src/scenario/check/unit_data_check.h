// plane.dat and ship.dat, line by line, with the model of every type and class.
#pragma once

#include "model/game_state.h"
#include "scenario/check/check_run.h"

namespace velmora::check {

// Loads plane.dat and ship.dat into state and checks them line by line,
// with the model file of every type and class. False when one is missing.
bool CheckUnitData(CheckRun& run, GameState& state, const fs::path& scenario_folder);

}  // namespace velmora::check
