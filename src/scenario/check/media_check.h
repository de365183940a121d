// Music, cues and clips named by a script, read with the game's own readers.
#pragma once

#include <string>

#include "scenario/check/check_run.h"

namespace velmora::check {

enum class MediaKind { kMusic, kCue, kClip };

void CheckMediaFile(CheckRun& run, MediaKind kind, const std::string& name, const fs::path& file,
                    int line);

}  // namespace velmora::check
