// The map picture and the land mask of one scenario folder.
#pragma once

#include "model/game_state.h"
#include "scenario/check/check_run.h"

namespace velmora::check {

// Checks MAP.Bmp and BMAP.Bmp and builds state's LandMask from the mask.
// False when the mask could not be loaded.
bool CheckMapPictures(CheckRun& run, GameState& state, const fs::path& snr_folder);

bool LandNear(const LandMaskGrid& mask, int x, int y, int reach);

}  // namespace velmora::check
