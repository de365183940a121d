/*
 * Checks one music, cue or clip file named by a script, using the game's own readers. The name is
 * resolved under the kind's folder, and errors in that step go to the script's line. The file is
 * then read and tested by kind, with problems reported at the file itself.
 */
#include "scenario/check/media_check.h"

#include "files/midi_file.h"
#include "files/ogg_container.h"
#include "files/wave_decoder.h"

namespace velmora::check {
namespace {

struct MediaFolder {
    const char* folder;
    FileKind kind;
};

// Also the fallback for any value outside the enum, since the switch returns nothing for it.
MediaFolder FolderOf(MediaKind kind) {
    switch (kind) {
        case MediaKind::kMusic:
            return {"Midi", FileKind::kMusic};
        case MediaKind::kCue:
            return {"Wave", FileKind::kCue};
        case MediaKind::kClip:
            break;
    }
    return {"Movie", FileKind::kClip};
}

// The cue as the game decodes it; the guide asks for 16-bit PCM.
void CheckCue(CheckRun& run, const fs::path& found, const std::string& bytes) {
    std::string why;
    auto sound = media::DecodeSound(bytes, &why);
    if (!sound) {
        run.Error(found, 0, "WAVE として読めません: " + why);
    } else if (sound->sourceBits != 16) {
        // A cue that decodes is only warned of; sourceBits 0 gives the message without a bit
        // count, while 8 gives "8 ビットの音です".
        run.Warn(
            found, 0,
            sound->sourceBits == 0
                ? std::string("16 ビット PCM ではありません (16 ビット PCM で保存してください)")
                : std::to_string(sound->sourceBits) +
                      " ビットの音です (16 ビット PCM で保存してください)");
    }
}

}  // namespace

void CheckMediaFile(CheckRun& run, MediaKind kind, const std::string& name, const fs::path& file,
                    int line) {
    MediaFolder where = FolderOf(kind);
    auto found = ResolveNamed(run, where.folder, name, where.kind, file, line);
    if (!found) return;
    FileProblem problem;
    std::optional<std::string> bytes = ReadLimitedFile(*found, where.kind, &problem);
    if (!bytes) {
        run.Error(*found, 0, problem.reason);
        return;
    }
    std::string why;
    switch (kind) {
        case MediaKind::kMusic:
            if (!media::IsPlayableMidi(*bytes, &why)) run.Error(*found, 0, why);
            break;
        case MediaKind::kCue:
            CheckCue(run, *found, *bytes);
            break;
        case MediaKind::kClip:
            if (!media::IsWholeOggFile(*bytes, &why)) run.Error(*found, 0, why);
            break;
    }
}

}  // namespace velmora::check
