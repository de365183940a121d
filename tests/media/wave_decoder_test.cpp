/*
 * Checks DecodeSoundFile, which reads a WAVE file into interleaved stereo 16-bit samples at
 * kSampleRate. A parameterized test writes a half-second tone in several sample formats, channel
 * counts and rates through WriteSound and compares every 37th decoded frame with the ideal tone.
 * Other tests give broken files, a missing path, an extremely low rate and a truncated data chunk,
 * checking that each failure comes with a reason and that partial input yields what it holds.
 */
#include "files/wave_decoder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "media_fixtures.h"

namespace velmora::media {
namespace {

using testing::Sine;
using testing::WriteBytes;
using testing::WriteSound;

struct WaveCase {
    const char* name;
    int format;
    int channels;
    int rate;
    int tolerance;  // in 16-bit steps; 8-bit sound is coarse
};

void PrintTo(const WaveCase& c, std::ostream* os) {
    *os << c.name;
}

class WaveDecoding : public ::testing::TestWithParam<WaveCase> {
  protected:
    QTemporaryDir dir_;
};

// A 441 Hz tone, left and right in opposite phase so that a swapped or
// dropped channel shows.
float Tone(int frame, int channel, int rate) {
    float v = Sine(frame, rate, 441.0, 0.5f);
    return channel == 0 ? v : -v;
}

TEST_P(WaveDecoding, GivesTheToneAsStereoAt44100) {
    const WaveCase& c = GetParam();
    std::filesystem::path path = dir_.filePath("tone.wav").toStdString();
    // Half a second at the written rate, so the decoded length is kSampleRate / 2 frames whatever
    // c.rate is, within 2.
    const int frames = c.rate / 2;
    ASSERT_TRUE(WriteSound(path, c.format, c.channels, c.rate, frames,
                           [&](int f, int ch) { return Tone(f, ch, c.rate); }));

    std::string why;
    auto sound = DecodeSoundFile(path, &why);
    ASSERT_TRUE(sound) << why;
    EXPECT_NEAR(sound->frameCount(), kSampleRate / 2, 2);
    for (int f = 0; f < sound->frameCount() - 2; f += 37) {
        // Expected values are computed at the output rate, since a resampled tone must keep its
        // frequency; a mono source is copied to both channels, so right then equals left rather
        // than its negation.
        float expectedLeft = Sine(f, kSampleRate, 441.0, 0.5f) * 32767.0f;
        float expectedRight = c.channels == 1 ? expectedLeft : -expectedLeft;
        ASSERT_NEAR(sound->samples[f * 2], expectedLeft, c.tolerance) << "frame " << f;
        ASSERT_NEAR(sound->samples[f * 2 + 1], expectedRight, c.tolerance) << "frame " << f;
    }
}

// Tolerances are in 16-bit steps: one 8-bit step spans 256 of them, so 8-bit cases allow 300 or
// 400, and resampled cases allow more than the 2 of exact 16-bit and wider formats.
INSTANTIATE_TEST_SUITE_P(
    Formats, WaveDecoding,
    ::testing::Values(WaveCase{"Pcm8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, 44100, 300},
                      WaveCase{"Pcm16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 2},
                      WaveCase{"Pcm24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 44100, 2},
                      WaveCase{"Pcm32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, 44100, 2},
                      WaveCase{"Float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 2},
                      WaveCase{"Mono16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 2},
                      // Resampled linearly: the error of a 441 Hz tone stays small.
                      WaveCase{"Mono8At22050", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 22050, 400},
                      WaveCase{"Pcm16At11025", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 11025, 250},
                      WaveCase{"Pcm16At48000", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, 60}),
    [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenWave : public ::testing::TestWithParam<BrokenCase> {
  protected:
    QTemporaryDir dir_;
};

// Any rejection must fill why; what it says is not checked.
TEST_P(BrokenWave, IsRefusedWithAReason) {
    std::filesystem::path path = dir_.filePath("broken.wav").toStdString();
    WriteBytes(path, GetParam().bytes);
    std::string why;
    EXPECT_FALSE(DecodeSoundFile(path, &why));
    EXPECT_FALSE(why.empty());
}

std::string HeaderOnly() {
    // A RIFF header whose format chunk breaks off.
    return std::string("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00", 22);
}

// A 44-byte file (20 + 16 + 8) laid out as a RIFF header, a 16-byte format chunk and an empty data
// chunk.
std::string ZeroChannels() {
    std::string b("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00", 20);
    b += std::string("\x01\x00\x00\x00\x44\xAC\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00", 16);
    b += std::string("data\x00\x00\x00\x00", 8);
    return b;
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenWave,
                         ::testing::Values(BrokenCase{"Empty", ""},
                                           BrokenCase{"NotSound", "this is a text file\n"},
                                           BrokenCase{"HeaderCutShort", HeaderOnly()},
                                           BrokenCase{"ZeroChannels", ZeroChannels()}),
                         [](const auto& info) { return std::string(info.param.name); });

// Failing to open is reported through why just as a broken file is.
TEST(WaveDecodingFailure, MissingFileGivesAReason) {
    std::string why;
    EXPECT_FALSE(DecodeSoundFile("/nonexistent/none.wav", &why));
    EXPECT_FALSE(why.empty());
}

TEST(WaveDecodingLength, ATinySampleRateIsCutAtThreeMinutesOfPlay) {
    // 200 s at 11 Hz would become 8.8 million frames at 44100 Hz; longer
    // claims grew without bound.
    QTemporaryDir dir;
    std::filesystem::path path = dir.filePath("slow.wav").toStdString();
    // 2200 frames of constant 0.25 at 11 Hz claim 200 s; the decoder keeps 180 s, within one 11 Hz
    // frame's span of output frames (kSampleRate / 11 + 1).
    ASSERT_TRUE(WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 11, 11 * 200,
                           [](int, int) { return 0.25f; }));
    std::string why;
    auto sound = DecodeSoundFile(path, &why);
    ASSERT_TRUE(sound) << why;
    EXPECT_NEAR(sound->frameCount(), 180 * kSampleRate, kSampleRate / 11 + 1);
}

TEST(WaveDecodingTruncated, DataCutShortPlaysWhatIsThere) {
    QTemporaryDir dir;
    std::filesystem::path path = dir.filePath("cut.wav").toStdString();
    ASSERT_TRUE(WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100,
                           [](int f, int) { return Sine(f, 44100, 441.0, 0.5f); }));
    // Cut to 44 + 4 × 1000 bytes: with 4 bytes per stereo 16-bit frame after a 44-byte header that
    // is exactly 1000 frames, though the header still claims 44100.
    std::filesystem::resize_file(path, 44 + 4 * 1000);
    std::string why;
    auto sound = DecodeSoundFile(path, &why);
    ASSERT_TRUE(sound) << why;
    EXPECT_EQ(sound->frameCount(), 1000);
}

}  // namespace
}  // namespace velmora::media
