// The bounds of every number a scenario file or a save may carry. The
// set-up, the save loader and velmora-check judge values by this one table,
// so what the checker passes the game plays, and nothing the rules see can
// overflow or run a loop for ever. Each bound lies far beyond what a game
// reaches (docs/save-format.md and docs/scenario-authoring.md list them).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "model/records.h"

namespace velmora::limits {

struct Range {
    std::int64_t Low;
    std::int64_t High;

    constexpr bool Holds(std::int64_t v) const { return v >= Low && v <= High; }
    constexpr std::int32_t Clamp(std::int64_t v) const {
        return static_cast<std::int32_t>(v < Low ? Low : v > High ? High : v);
    }
    // "-2001～4002", for messages.
    std::string Text() const { return std::to_string(Low) + "～" + std::to_string(High); }
};

// The last turn a game can play: the clock stops here. One turn is one hour.
inline constexpr int kLastPlayableTurn = 10000;

// Where a fleet, a waypoint, a contact marker or a storm may stand: the
// land mask and as much again around it.
inline constexpr Range kChartCoordinate{-kLandMaskSize, 2 * kLandMaskSize};
// Where a create line may place a fleet: the visible map.
inline constexpr Range kMapX{0, kMapWidth - 1};
inline constexpr Range kMapY{0, kMapHeight - 1};

inline constexpr Range kTurn{0, kLastPlayableTurn};
inline constexpr Range kLastTurn{0, kLastPlayableTurn};
inline constexpr Range kHour{0, 24};
inline constexpr Range kFleetIndex{0, kFleetCount - 1};
// Fleet references that may also say "none" (-1, or 25 for no fleet).
inline constexpr Range kFleetReference{-1, kFleetCount + kContactCount};
inline constexpr Range kShipClassIndex{-1, kTableSize - 1};
// An aircraft type number; 255 and other numbers past the table mean none.
inline constexpr Range kAircraftTypeReference{-1, 255};
inline constexpr int kNoAircraft = 255;
// A type number read from a file as the records keep it: one outside the
// range reads as none.
constexpr std::int32_t AircraftTypeWord(std::int32_t v) {
    return kAircraftTypeReference.Holds(v) ? v : kNoAircraft;
}
inline constexpr Range kWindBearing{0, 360};

// Any other number of a record (strengths, counts, supplies, tallies): a
// bound that keeps every sum and product the rules form inside 32 bits.
inline constexpr Range kRecordValue{-1000000, 1000000};
// Victory points and scores grow with every turn of a long game.
inline constexpr Range kScore{-100000000, 100000000};
// The integer columns of plane.dat, ship.dat and the side files.
inline constexpr Range kUnitDataValue{-9999, 9999};

// Landing points: one roll each in ground combat. A base starts with its
// first ship's supplies, which may be negative.
inline constexpr Range kLandingPoints{kUnitDataValue.Low, 1000000};

// setvtfuse: a factor outside this is not used.
inline constexpr double kLeastVtFuseFactor = 0.0;  // exclusive: 0 leaves a side as it is
inline constexpr double kMostVtFuseFactor = 100.0;
inline bool VtFuseFactorUsable(double f) {
    return std::isfinite(f) && f > kLeastVtFuseFactor && f <= kMostVtFuseFactor;
}

// Texts of a save: one text (every text comes from a scenario file, and a
// script is at most 4 MiB), all texts the records are given together (a
// text counts once for every field that names it), and the message log's
// lines. The string table holds at most one entry per text field.
inline constexpr std::size_t kLongestSavedText = 4u << 20;
inline constexpr std::size_t kMostSavedTextBytes = 64u << 20;
inline constexpr std::size_t kMostLogEntries = 5000;

}  // namespace velmora::limits
