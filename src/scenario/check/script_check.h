// The scenario script: what each line does, the create lines against the
// side files and the land mask, and the media it names.
#pragma once

#include "model/game_state.h"
#include "scenario/check/check_run.h"
#include "scenario/check/side_file_check.h"

namespace velmora::check {

void CheckScript(CheckRun& run, const GameState& units, const fs::path& script,
                 const fs::path& scenario_folder, const SideFileSet& sides,
                 const LandMaskGrid* mask);

}  // namespace velmora::check
