/*
 * Checks that LevelCue brings a cue whose peak lies above kCuePeakCeiling down to that ceiling and
 * leaves quieter cues untouched. Each case writes a half-second 440 Hz sine at a given amplitude
 * as 16-bit WAVE, decodes it with DecodeSoundFile, levels it in place and measures the peak again.
 */
#include "media/cue_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "media_fixtures.h"

namespace velmora::media {
namespace {

// Largest sample magnitude as a fraction of 32768, compared in int so that -32768 has a magnitude,
// which makes a full-scale sample read as exactly 1.0.
double PeakOf(const DecodedSound& sound) {
    int peak = 0;
    for (std::int16_t s : sound.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32768.0;
}

struct LevelCase {
    const char* name;
    float amplitude;
    double peakAfter;
};

class CueLoudness : public ::testing::TestWithParam<LevelCase> {};

// A tone written as a WAVE file and read as the game reads cues.
TEST_P(CueLoudness, LoudCuesComeDownToTheCeilingOthersStay) {
    const auto file = std::filesystem::temp_directory_path() /
                      (std::string("velmora-cue-level-") + GetParam().name + ".wav");
    const float amplitude = GetParam().amplitude;
    ASSERT_TRUE(testing::WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kSampleRate,
                                    kSampleRate / 2, [amplitude](int f, int) {
                                        return testing::Sine(f, kSampleRate, 440, amplitude);
                                    }));
    auto sound = DecodeSoundFile(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(sound);
    const DecodedSound before = *sound;
    LevelCue(*sound);
    EXPECT_NEAR(PeakOf(*sound), GetParam().peakAfter, 0.002);
    // Only the cases expected to keep their peak (Ordinary, Silent) also demand equal samples,
    // which shows LevelCue did not rescale them at all.
    if (GetParam().peakAfter == static_cast<double>(GetParam().amplitude)) {
        EXPECT_EQ(sound->samples, before.samples);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, CueLoudness,
    ::testing::Values(LevelCase{"Loud", 0.8f, kCuePeakCeiling},
                      LevelCase{"Full", 1.0f, kCuePeakCeiling},
                      LevelCase{"Ordinary", 0.18f, 0.18f}, LevelCase{"Silent", 0.0f, 0.0f}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

}  // namespace
}  // namespace velmora::media
