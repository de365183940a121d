// The columns a line of plane.dat, ship.dat or a side file must hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/check/check_run.h"

namespace velmora::check {

struct TextColumn {
    std::size_t index;
    std::size_t capacity;  // bytes in CP932; 0 for no limit
};

// What one line of a data file must hold.
struct ColumnLayout {
    std::size_t count;
    bool skip_leading_separators;
    std::vector<std::size_t> integers;
    std::vector<std::size_t> bytes;  // integers that keep only their low 8 bits
    std::vector<TextColumn> texts;
};

extern const ColumnLayout kAircraftLayout;
extern const ColumnLayout kShipClassLayout;
extern const ColumnLayout kSideFileLayout;

// A tab or a leading blank shifts every column; said once, instead of the
// column errors it would cause. False when the line has one.
bool SeparatorsFit(CheckRun& run, const fs::path& file, int line, std::string_view text,
                   const ColumnLayout& layout);

// Checks the columns of one line; false when the line is too short to be
// checked further.
bool CheckColumns(CheckRun& run, const fs::path& file, int line,
                  const std::vector<std::string>& columns, const ColumnLayout& layout);

}  // namespace velmora::check
