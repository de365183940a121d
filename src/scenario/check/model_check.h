// The model files of ship classes and aircraft types: their outer shape,
// their textures, and the game's own reader.
#pragma once

#include <set>
#include <string>

#include "scenario/check/check_run.h"

namespace velmora::check {

// Model files checked so far; a file several classes share is read once.
class ModelCheck {
  public:
    explicit ModelCheck(CheckRun& run) : run_(run) {}

    void Check(const std::string& name, const fs::path& file, int line);

    // The model files read, by name.
    std::string Summary() const;

  private:
    CheckRun& run_;
    std::set<fs::path> seen_;
};

}  // namespace velmora::check
