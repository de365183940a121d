// Sound cues at one loudness: scenario cues come from many sources, and one
// recorded far louder than the rest startled the player.
#pragma once

#include "files/wave_decoder.h"

namespace velmora::media {

// The highest peak a cue keeps, as a share of full scale (about -12 dBFS,
// the level of the loudest ordinary cues).
inline constexpr double kCuePeakCeiling = 0.25;

// Scales a cue whose peak lies above the ceiling down to it; quieter cues
// and silence stay as they are (raising them would raise their noise too).
void LevelCue(DecodedSound& sound);

}  // namespace velmora::media
