/*
 * Checks the side files of the ShipData folder, one for each side and order-of-battle variant,
 * against the ship and aircraft tables already loaded into the state. Each file is first read by
 * the game's own reader into a freshly reset fleet table, then its raw lines are read again to
 * report what that reader accepts without comment. The problems found are out-of-range or foreign
 * fleet numbers, overfull fleets, unknown classes and aircraft types, and aircraft above capacity.
 * Whole fleets are then judged from the resulting table: patrol fighter agreement, base first
 * ships and convoy supplies. What the script check needs is returned as SideFileFacts for each
 * file.
 */
#include "scenario/check/side_file_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/fleet_ops.h"
#include "model/labels.h"
#include "scenario/check/columns.h"
#include "scenario/script.h"
#include "scenario/unit_data.h"

namespace velmora::check {
namespace {


// The fleets as the set-up leaves them just before the side files are read.
void ResetFleetsForSideFile(GameState& state) {
    // One GameState serves every side file in turn, so every slot is cleared before each read;
    // without this the fleets of the previous file would still be active and would show up in this
    // file's summary and checks.
    for (int i = 0; i < kFleetCount; ++i) {
        TFleet& fleet = state.FleetTable[static_cast<std::size_t>(i)];
        fleet = TFleet{};
        fleet.Number = static_cast<std::uint8_t>(i);
        fleet.Speed = 255;
    }
}

// The computer's fleets 13..23 are named like the player's 0..10, and its
// last fleet is its base.
std::string FleetLabel(int index) {
    // A player index passes through unchanged, and a computer index drops by kPlayerFleetLast + 1,
    // so 13 becomes 0 as the names above assume. The last fleet takes the label at
    // kPlayerFleetLast.
    int within_side = index;
    if (index == kFleetCount - 1) {
        within_side = kPlayerFleetLast;
    } else if (index > kPlayerFleetLast) {
        within_side = index - kPlayerFleetLast - 1;
    }
    return std::string(LabelAt(FleetNameLabels, within_side));
}

// Only the fleets the reader marked active are counted. Ship totals come from ShipCount as the
// reader left it, not from the lines the checker accepts.
std::string SideFileSummary(const GameState& state) {
    int fleets = 0;
    int ships = 0;
    std::vector<std::string> parts;
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& fleet = state.FleetTable[static_cast<std::size_t>(i)];
        if (!fleet.Active) continue;
        ++fleets;
        ships += fleet.ShipCount;
        parts.push_back(FleetLabel(i) + " [" + std::to_string(i) +
                        "]: " + std::to_string(fleet.ShipCount) + " ships, speed " +
                        std::to_string(fleet.Speed));
    }
    return std::to_string(fleets) + " fleets, " + std::to_string(ships) +
           " ships: " + Join(parts, "; ");
}

// Keeps a line count per fleet in ships_ across calls, so one instance must see every line of one
// file, in file order. CheckSideFile builds a new instance for each file.
class SideFileLineCheck {
  public:
    SideFileLineCheck(CheckRun& run, const GameState& state, const fs::path& file, Side side)
        : run_(run), state_(state), file_(file), side_(side) {}

    // Checks one line; the fleet it fills, or -1 when the game skips it.
    int Check(int line, const std::vector<std::string>& columns) {
        // Stored so the private helpers can report against the current line without passing it
        // along.
        line_ = line;
        if (!CheckColumns(run_, file_, line, columns, kSideFileLayout)) return -1;
        int fleet = ColumnInt(columns, 0);
        if (!FleetFits(fleet)) return -1;
        // An unknown class gives -1: the aircraft columns are still checked, but the capacity
        // comparison is skipped.
        int class_index = ClassOf(columns[1]);
        CheckAircraft(columns, class_index);
        return fleet;
    }

  private:
    bool FleetFits(int fleet) {
        if (fleet < 0 || fleet >= kFleetCount) {
            run_.Warn(file_, line_,
                      "艦隊番号 " + std::to_string(fleet) +
                          " は 0～24 の範囲外のため、この行は読み込みません");
            return false;
        }
        // A fleet of the other side is an error, but the line still counts toward the fleet and is
        // kept. Out-of-range numbers and overfull fleets, by contrast, are warnings and drop the
        // line.
        if (SideOfFleet(fleet) != side_) {
            run_.Error(file_, line_,
                       "艦隊番号 " + std::to_string(fleet) + " は " + SideLetter(side_) +
                           " ファイルの艦隊 (" + std::to_string(FirstFleetOf(side_)) + "～" +
                           std::to_string(LastFleetOf(side_)) + ") ではありません");
        }
        // The count includes this line and grows even for rejected lines. With kShipSlots lines
        // already accepted, every further line of that fleet is refused.
        int& ships = ships_[static_cast<std::size_t>(fleet)];
        if (++ships > kShipSlots) {
            run_.Warn(file_, line_,
                      "艦隊 " + std::to_string(fleet) + " は既に " + std::to_string(kShipSlots) +
                          " 隻のため、この行は読み込みません");
            return false;
        }
        return true;
    }

    // The class index of a name; -1 (reported) when ship.dat has no such class.
    int ClassOf(const std::string& name) {
        // Without ship.dat every name would be reported; its absence is.
        if (state_.ShipClassLast < 0) return -1;
        // The index is checked by comparing the name stored at it with the requested name. A
        // mismatch is reported, and the message says that the first class takes its place.
        int index = ClassIndexByName(state_, name);
        if (!(state_.ShipClassTable[static_cast<std::size_t>(index)].Name == name)) {
            run_.Error(file_, line_,
                       "艦級" + Quoted(name) + "が ship.dat にありません (最初の艦級になります)");
            return -1;
        }
        return index;
    }

    // The three aircraft pairs sit in columns 6/7, 8/9 and 10/11, each a count followed by a type.
    // Negative counts are reported and then added as 0.
    void CheckAircraft(const std::vector<std::string>& columns, int class_index) {
        int aboard = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            int count = ColumnInt(columns, 6 + 2 * j);
            int type = ColumnInt(columns, 7 + 2 * j);
            if (count < 0) {
                run_.Warn(file_, line_,
                          "列 " + std::to_string(6 + 2 * j) + " の機数 " + std::to_string(count) +
                              " は負のため 0 機として読みます");
                count = 0;
            }
            aboard += count;
            CheckAircraftType(7 + 2 * j, count, type);
        }
        // Without a known class there is no capacity to compare with.
        if (class_index < 0) return;
        const TShip& cls = state_.ShipClassTable[static_cast<std::size_t>(class_index)];
        if (aboard > cls.AircraftCapacity) {
            run_.Error(file_, line_,
                       "搭載機数 " + std::to_string(aboard) + " が艦級" + Quoted(cls.Name.str()) +
                           "の搭載能力 " + std::to_string(cls.AircraftCapacity) +
                           " を超えています");
        }
    }

    void CheckAircraftType(std::size_t column, int count, int type) {
        // Any type from 0 to AircraftTypeCount - 1 passes. Otherwise, with planes aboard it is an
        // error; with none aboard, 255 passes silently and anything else is a warning. For
        // example, count 0 with type 255 gives nothing, count 0 with type 300 a warning, and count
        // 2 with type 300 an error.
        if (type >= 0 && type < state_.AircraftTypeCount) return;
        std::string message = "列 " + std::to_string(column) + " の機種番号 " +
                              std::to_string(type) + " は plane.dat にありません (0～" +
                              std::to_string(state_.AircraftTypeCount - 1) + ")";
        if (count > 0) {
            run_.Error(file_, line_, message);
        } else if (type != kNoAircraftType) {
            run_.Warn(file_, line_, message);
        }
    }

    CheckRun& run_;
    const GameState& state_;
    fs::path file_;
    Side side_;
    int line_ = 0;
    std::array<int, kFleetCount> ships_{};
};

// One accepted line of a fleet and the type read from its column 7, collected in file order.
struct PatrolFighterLine {
    int Line;
    int Type;
};

// The last line of a fleet sets its patrol fighter; another type on an
// earlier line is a slip the author does not see in play.
void CheckPatrolFighter(CheckRun& run, const fs::path& file, int fleet,
                        const std::vector<PatrolFighterLine>& lines) {
    // A single line cannot disagree. Each line is compared with the last one, and only the first
    // disagreement is reported, once, at the last line's number.
    if (lines.size() < 2) return;
    const PatrolFighterLine& last = lines.back();
    for (const PatrolFighterLine& other : lines) {
        if (other.Type == last.Type) continue;
        run.Warn(file, last.Line,
                 "艦隊 " + std::to_string(fleet) + " の直衛戦闘機は最後の行の列 7 の機種 " +
                     std::to_string(last.Type) + " になります (" + std::to_string(other.Line) +
                     " 行目は機種 " + std::to_string(other.Type) +
                     "): 艦隊のすべての行の列 7 に同じ戦闘機の番号を書いてください");
        return;
    }
}

// A base's landing points are the supplies of its first ship. Any fleet
// index may hold a base: the computer's transports sail for its last base,
// whatever its index.
void CheckBaseFleet(CheckRun& run, const GameState& state, const fs::path& file, int fleet,
                    int first_line) {
    // Only Ships[0] matters: its class type and its Supplies decide the base's landing points.
    const TFleet& base = state.FleetTable[static_cast<std::size_t>(fleet)];
    const TShip& first = base.Ships[0];
    int type = state.ClassOf(first).ShipType();
    std::string which = "基地艦隊 " + std::to_string(fleet);
    // Supplies are checked only once the first ship is an installation; otherwise the warning
    // about the first ship covers the case.
    if (type != kGroundBase && type != kAntiAircraftSite) {
        run.Warn(file, first_line,
                 which + " の最初の艦が基地でも防空陣地でもありません (上陸点になるのは最初の艦の"
                         "物資です: 基地の行を艦隊の最初に置いてください)");
    } else if (first.Supplies <= 0) {
        run.Warn(file, first_line,
                 which + " の最初の艦の物資 (列 3) が 0 のため、基地の上陸点が 0 になります");
    }
}

// A convoy lands only what its ships carry: transports without supplies,
// and no escort with any, can never take or strengthen a base.
void CheckConvoySupplies(CheckRun& run, const GameState& state, const fs::path& file, int fleet,
                         int first_line) {
    // The fleet stays silent as soon as any transport, destroyer or cruiser carries supplies. The
    // warning is given only when at least one transport is aboard. For example, an empty transport
    // with a destroyer carrying 5 passes, two empty transports are warned, and cruisers alone
    // carrying nothing pass.
    const TFleet& convoy = state.FleetTable[static_cast<std::size_t>(fleet)];
    bool transports = false;
    // The clamp keeps the loop inside Ships even if ShipCount holds a value outside 0..kShipSlots.
    const int ships = std::clamp(convoy.ShipCount, 0, kShipSlots);
    for (int i = 0; i < ships; ++i) {
        const TShip& ship = convoy.Ships[static_cast<std::size_t>(i)];
        const int type = state.ClassOf(ship).ShipType();
        if (type == kTransport) transports = true;
        const bool lands = type == kTransport || type == kDestroyer || type == kCruiser;
        if (lands && ship.Supplies > 0) return;
    }
    if (!transports) return;
    run.Warn(file, first_line,
             "艦隊 " + std::to_string(fleet) +
                 " の輸送船はどれも物資 (列 3) を積んでいないため、この艦隊は揚陸できません");
}

SideFileFacts CheckSideFile(CheckRun& run, GameState& state, const fs::path& file, Side side) {
    SideFileFacts facts;
    facts.File = file;
    ResetFleetsForSideFile(state);
    // The checker names every problem itself; the reader's own warnings would
    // repeat them. Its errors are values outside the limits table.
    Diagnostics reader_notes;
    try {
        ReadSideFile(state, file, reader_notes);
    } catch (const ScenarioError& e) {
        run.Error(file, 0, e.message());
        return facts;
    }
    for (const Finding& note : reader_notes.Findings()) {
        if (note.severity == Severity::kError) run.Report(note);
    }
    // Read is set before the raw lines are fetched; if they cannot be read, Read stays true with
    // no fleet marked Filled.
    facts.Read = true;
    run.Summary(file, SideFileSummary(state));
    auto lines = ReadTextLines(run, file);
    if (!lines) return facts;
    SideFileLineCheck check(run, state, file, side);
    std::array<std::vector<PatrolFighterLine>, kFleetCount> fighters;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        if (IsBlankLine((*lines)[i])) continue;
        // Line numbers are 1-based and count blank lines, matching the numbers in the file.
        int line = static_cast<int>(i) + 1;
        if (!SeparatorsFit(run, file, line, (*lines)[i], kSideFileLayout)) continue;
        auto columns = SplitColumns((*lines)[i], false);
        int fleet = check.Check(line, columns);
        if (fleet < 0) continue;
        FleetFacts& f = facts.Fleets[static_cast<std::size_t>(fleet)];
        // FirstLine is the first accepted line of the fleet; the base and convoy warnings point
        // there.
        if (!f.Filled) f.FirstLine = line;
        f.Filled = true;
        // Column 7 is the type of the first aircraft pair, which is where the patrol fighter is
        // read from.
        fighters[static_cast<std::size_t>(fleet)].push_back({line, ColumnInt(columns, 7)});
    }
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& fleet = state.FleetTable[static_cast<std::size_t>(i)];
        FleetFacts& f = facts.Fleets[static_cast<std::size_t>(i)];
        // Whether a fleet is a base comes from the table the reader built, not from the lines, so
        // any fleet index can be a base.
        f.IsBase = fleet.Active && FleetHasInstallation(state, fleet);
        CheckPatrolFighter(run, file, i, fighters[static_cast<std::size_t>(i)]);
        if (f.IsBase) CheckBaseFleet(run, state, file, i, f.FirstLine);
        // Active fleets without an installation are checked as convoys; bases never are.
        if (fleet.Active && !f.IsBase) CheckConvoySupplies(run, state, file, i, f.FirstLine);
    }
    return facts;
}

}  // namespace

// The ShipData folder is matched without regard to case. When it is missing, every entry keeps
// Read false. Otherwise files j0.dat, j1.dat and so on, then a0.dat and so on, are checked in that
// order, and a file that is not found leaves its entry at its defaults. Afterwards the state holds
// the fleets of the last file checked.
SideFileSet CheckSideFiles(CheckRun& run, GameState& state, const fs::path& snr_folder) {
    SideFileSet set;
    auto ship_data = FindCaseInsensitive(snr_folder, "ShipData");
    if (!ship_data || !IsDirectory(*ship_data)) {
        run.Error(snr_folder / "ShipData", 0, kMissingFileMessage);
        return set;
    }
    for (Side side : {Side::kPlayer, Side::kComputer}) {
        for (int n = 0; n < kOrderOfBattleVariants; ++n) {
            std::string name = SideLetter(side) + std::to_string(n) + ".dat";
            auto file = LocateOwnFile(run, *ship_data, name, FileKind::kData);
            if (file)
                set[SideSlot(side)][static_cast<std::size_t>(n)] =
                    CheckSideFile(run, state, *file, side);
        }
    }
    return set;
}

}  // namespace velmora::check
