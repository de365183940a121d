/*
 * Builds the tab-separated air status lines for the player's fleets. AirStatusLine writes one
 * fleet's turn, name, patrol and search aircraft aloft this turn, hangar counts, then each of the
 * four strike groups with its state label and aircraft counts. PlayerAirStatus gives one such line
 * per active fleet of the player's side that holds any aircraft.
 */
#include "orders/air_report.h"

#include "air/air_units.h"
#include "model/labels.h"

namespace velmora {
namespace {

constexpr std::array<std::string_view, 4> kGroupNames{"第一次攻撃隊", "第二次攻撃隊",
                                                      "第三次攻撃隊", "第四次攻撃隊"};

// Joins three counts with slashes, e.g. 12, 8 and 3 give "12/8/3".
std::string Counts(int f, int a, int s) {
    return std::to_string(f) + "/" + std::to_string(a) + "/" + std::to_string(s);
}

// A fleet whose fighter, attacker and scout totals are all zero gets no status line.
bool HasAircraft(const GameState& state, const TFleet& f) {
    return FighterTotal(state, f) + AttackerTotal(state, f) + ScoutTotal(state, f) > 0;
}

}  // namespace

std::string AirStatusLine(const GameState& state, int index) {
    const TFleet& f = state.Fleet(index);
    std::string line = "Air\t" + std::to_string(state.Turn) + "\t" + f.Name.str() + "\t直援 " +
                       std::to_string(AircraftAloft(f.CapLaunched, state.Turn)) + "\t索敵 " +
                       std::to_string(AircraftAloft(f.ScoutLaunched, state.Turn)) + "\t格納庫 " +
                       Counts(f.HangarCounts[0], f.HangarCounts[1], f.HangarCounts[2]);
    // Walks the four group names, reading the air unit at the same index.
    for (std::size_t g = 0; g < kGroupNames.size(); ++g) {
        const TAirUnit& u = f.AirUnits[g];
        // Appended piece by piece: GCC 12 misreads `"\t" + std::string(...)`
        // as an overlapping copy (-Wrestrict) in a Release build.
        line += '\t';
        line += kGroupNames[g];
        line += ' ';
        line += LabelAt(AirStateLabels, u.State);
        line += ' ';
        line += Counts(u.Counts[0], u.Counts[1], u.Counts[2]);
    }
    return line;
}

std::vector<std::string> PlayerAirStatus(const GameState& state) {
    std::vector<std::string> lines;
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& f = state.FleetTable[static_cast<std::size_t>(i)];
        // Inactive fleets, the other side's fleets and fleets without aircraft are skipped.
        if (f.Active != 0 && f.Side == state.PlayerSide && HasAircraft(state, f))
            lines.push_back(AirStatusLine(state, i));
    }
    return lines;
}

}  // namespace velmora
