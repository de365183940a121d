/*
 * Finds a cue's largest absolute sample and, above the ceiling, scales all samples by one gain: a
 * peak of 16384 against a ceiling of 8192 gives gain 0.5.
 */
#include "media/cue_level.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velmora::media {

void LevelCue(DecodedSound& sound) {
    int peak = 0;
    for (std::int16_t s : sound.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    const double ceiling = kCuePeakCeiling * 32768.0;
    if (peak <= ceiling) return;
    const double gain = ceiling / peak;
    for (std::int16_t& s : sound.samples)
        s = static_cast<std::int16_t>(std::lround(static_cast<double>(s) * gain));
}

}  // namespace velmora::media
