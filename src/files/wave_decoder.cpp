/*
 * Decodes a sound cue, from a file or from bytes in memory, into interleaved 16-bit stereo samples
 * at kSampleRate. DecodeSound gives libsndfile a virtual I/O over a MemoryFile and reads a capped
 * number of float frames. It then passes them through ToStereo, ResampleStereo and ToInt16, in
 * that order. On any failure it returns nothing and, when why is given, stores a reason through
 * SetWhy. DecodeSoundFile first reads the file through ReadLimitedFile and reports that step's
 * problem the same way.
 */
#include "files/wave_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "files/paths.h"

namespace velmora::media {

namespace {

// Cues are short; a huge file is cut rather than filling the memory.
constexpr sf_count_t kMaxSourceFrames = sf_count_t{10} * 60 * 192000;
// A cue is a sound effect: past three minutes of play the rest is dropped, so
// a file claiming a tiny sample rate cannot grow into gigabytes when it is
// brought to 44100 Hz.
constexpr sf_count_t kMaxPlaySeconds = 180;

// Lets SndFilePtr close the handle with sf_close whenever it leaves scope, including on each early
// return in DecodeSound.
struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

// Does nothing when why is null, so every caller may pass a null reason pointer.
void SetWhy(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

// Mono is doubled; more than two channels keep the first two.
std::vector<float> ToStereo(const std::vector<float>& interleaved, int channels) {
    // Frames are counted in whole channel groups, and a trailing partial group is dropped.
    // channels must be at least 1, which DecodeSound checks first. Example: 7 samples with 3
    // channels give 2 frames, and each frame takes the first two samples of its group.
    std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    std::vector<float> stereo(frames * kChannels);
    for (std::size_t f = 0; f < frames; ++f) {
        const float* in = &interleaved[f * static_cast<std::size_t>(channels)];
        stereo[f * 2] = in[0];
        stereo[f * 2 + 1] = channels > 1 ? in[1] : in[0];
    }
    return stereo;
}

// libsndfile reads from memory through these.
struct MemoryFile {
    // Points into the caller's bytes, so those bytes must outlive the SNDFILE reading them; at is
    // the current read offset.
    std::string_view bytes;
    sf_count_t at = 0;
};

sf_count_t MemoryLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    // Any whence other than SEEK_CUR or SEEK_END counts from the start. Example: with size 100 and
    // at 40, SEEK_CUR with -50 gives -10, which is refused with -1 and leaves at unchanged.
    sf_count_t base = whence == SEEK_CUR ? file->at : whence == SEEK_END ? size : 0;
    sf_count_t target = base + offset;
    if (target < 0 || target > size) return -1;
    file->at = target;
    return file->at;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    // Copies the smaller of the bytes left and count, and never a negative amount; at the end of
    // the data this is 0, which libsndfile takes as end of file.
    sf_count_t n = std::clamp<sf_count_t>(size - file->at, 0, std::max<sf_count_t>(count, 0));
    std::memcpy(out, file->bytes.data() + file->at, static_cast<std::size_t>(n));
    file->at += n;
    return n;
}

// Reports nothing written, since the data is only opened for reading.
sf_count_t MemoryWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t MemoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->at;
}

// Bits per sample of an integer PCM source, or 0 for any other encoding, such as float or
// compressed.
int PcmBits(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
            return 8;
        case SF_FORMAT_PCM_16:
            return 16;
        case SF_FORMAT_PCM_24:
            return 24;
        case SF_FORMAT_PCM_32:
            return 32;
        default:
            return 0;
    }
}

std::int16_t ToInt16(float value) {
    // Clamping first makes out-of-range samples saturate: 1.0 becomes 32767 and -1.0 becomes
    // -32767, and lround rounds halves away from zero.
    float scaled = std::clamp(value, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lround(scaled));
}

}  // namespace

std::vector<float> ResampleStereo(const std::vector<float>& frames, int fromRate, int toRate) {
    // Returns the input as it is when the rates match or there is nothing to resample.
    if (fromRate == toRate || frames.empty()) return frames;
    const std::size_t inFrames = frames.size() / kChannels;
    // The output length rounds up. Example: 3 frames from 22050 to 44100 Hz give (3*44100 +
    // 22049)/22050 = 6 frames; long double keeps the product from overflowing.
    const auto outFrames = static_cast<std::size_t>(
        (static_cast<long double>(inFrames) * toRate + fromRate - 1) / fromRate);
    std::vector<float> out(outFrames * kChannels);
    const double step = static_cast<double>(fromRate) / toRate;
    for (std::size_t o = 0; o < outFrames; ++o) {
        // Interpolates linearly between source frame i and the next one, clamping both to the last
        // frame. In the example above the step is 0.5, so output frame 5 sits at 2.5, i and next
        // are both 2, and the last frame is repeated.
        double position = static_cast<double>(o) * step;
        auto i = static_cast<std::size_t>(position);
        if (i >= inFrames) i = inFrames - 1;
        std::size_t next = std::min(i + 1, inFrames - 1);
        auto t = static_cast<float>(position - static_cast<double>(i));
        for (int c = 0; c < kChannels; ++c) {
            float a = frames[i * kChannels + c];
            float b = frames[next * kChannels + c];
            out[o * kChannels + c] = a + (b - a) * t;
        }
    }
    return out;
}

std::optional<DecodedSound> DecodeSoundFile(const std::filesystem::path& path, std::string* why) {
    FileProblem problem;
    std::optional<std::string> bytes = ReadLimitedFile(path, FileKind::kCue, &problem);
    if (!bytes) {
        SetWhy(why, problem.reason);
        return std::nullopt;
    }
    return DecodeSound(*bytes, why);
}

std::optional<DecodedSound> DecodeSound(std::string_view bytes, std::string* why) {
    MemoryFile memory{bytes};
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    SF_INFO info{};
    // sf_open_virtual fills info from the header; when it fails, sf_strerror(nullptr) gives the
    // reason for the failed open.
    SndFilePtr file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file) {
        SetWhy(why, sf_strerror(nullptr));
        return std::nullopt;
    }
    // A source with no channels, no rate or no frames is refused before any buffer is sized from
    // these values.
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 1) {
        SetWhy(why, "音のデータがありません");
        return std::nullopt;
    }
    // Example: an 8000 Hz file one hour long reports 28,800,000 frames. The play cap of 8000*180 =
    // 1,440,000 frames is the smallest limit, so only the first three minutes are read.
    sf_count_t wanted =
        std::min({info.frames, kMaxSourceFrames, sf_count_t{info.samplerate} * kMaxPlaySeconds});
    std::vector<float> interleaved(static_cast<std::size_t>(wanted) *
                                   static_cast<std::size_t>(info.channels));
    // The read may return fewer frames than asked for, and the buffer is shrunk to what came; no
    // frames at all counts as a failure.
    sf_count_t got = sf_readf_float(file.get(), interleaved.data(), wanted);
    if (got < 1) {
        SetWhy(why, sf_strerror(file.get()));
        return std::nullopt;
    }
    interleaved.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(info.channels));

    std::vector<float> stereo =
        ResampleStereo(ToStereo(interleaved, info.channels), info.samplerate, kSampleRate);
    DecodedSound sound;
    // Keeps the source's integer depth, or 0 when it is not PCM, although the samples are now
    // always 16-bit.
    sound.sourceBits = PcmBits(info.format);
    sound.samples.reserve(stereo.size());
    for (float v : stereo) sound.samples.push_back(ToInt16(v));
    return sound;
}

}  // namespace velmora::media
