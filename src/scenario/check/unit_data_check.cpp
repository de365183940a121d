/*
 * Loads plane.dat and then ship.dat into the state through the game's readers. It then reads each
 * loaded file's raw lines again to report what those readers accept silently: blank records,
 * values outside the guide's ranges, bad ship types and speeds, duplicate class names, and weapon
 * keys with no aircraft type. Both files are loaded before either is checked line by line, because
 * the ship.dat check looks up aircraft type names in the state. One ModelCheck collects the model
 * named on every aircraft and class line, and its summary is reported once, under the 3Dimage
 * folder.
 */
#include "scenario/check/unit_data_check.h"

#include <map>
#include <set>
#include <string_view>

#include "model/labels.h"
#include "scenario/check/columns.h"
#include "scenario/check/model_check.h"
#include "scenario/script.h"
#include "scenario/unit_data.h"

namespace velmora::check {
namespace {

std::string AircraftTypeSummary(const GameState& state) {
    std::vector<std::string> names;
    for (int i = 0; i < state.AircraftTypeCount; ++i) {
        names.push_back(state.AircraftTypeTable[static_cast<std::size_t>(i)].Name.str());
    }
    return std::to_string(state.AircraftTypeCount) + " aircraft types: " + Join(names, ", ");
}

std::string ShipClassSummary(const GameState& state) {
    std::vector<std::string> names;
    for (int i = 0; i <= state.ShipClassLast; ++i) {
        const TShip& cls = state.ShipClassTable[static_cast<std::size_t>(i)];
        names.push_back(cls.Name.str() + "(" +
                        std::string(LabelAt(ShipTypeLabels, cls.ShipType())) + ")");
    }
    return std::to_string(state.ShipClassLast + 1) + " ship classes: " + Join(names, ", ");
}

bool IsAircraftTypeName(const GameState& state, std::string_view name) {
    for (int i = 0; i < state.AircraftTypeCount; ++i) {
        if (state.AircraftTypeTable[static_cast<std::size_t>(i)].Name == name) return true;
    }
    return false;
}

void WarnBlankRecord(CheckRun& run, const fs::path& file, int line, const char* what) {
    run.Warn(
        file, line,
        std::string("空行も中身のない") + what + " " + std::to_string(line - 1) + " 番になります");
}

// The ranges the guide gives for plane.dat.
void CheckAircraftValues(CheckRun& run, const fs::path& file, int line,
                         const std::vector<std::string>& columns) {
    // Column 11 must be 1..6. Column 8 must be exactly one of the three names in the set, compared
    // as whole strings.
    int evasion = ColumnInt(columns, 11);
    if (evasion < 1 || evasion > 6) {
        run.Warn(file, line,
                 "列 11 の回避 (防御力) " + std::to_string(evasion) +
                     " は 1～6 の外です (6 面のさいころと比べる値です)");
    }
    static const std::set<std::string> stealth{"非ステルス", "ステルス", "ビジュアルステルス"};
    if (stealth.count(columns[8]) == 0) {
        run.Warn(file, line,
                 "列 8 のステルス区分" + Quoted(columns[8]) +
                     "は 非ステルス・ステルス・ビジュアルステルス のどれでもないため "
                     "非ステルスになります");
    }
}

// Bases never move, but the computer splits ships slower than 10 off their
// fleet; a warship of speed 0 holds its whole fleet in place.
void CheckClassSpeed(CheckRun& run, const fs::path& file, int line, int type, int speed) {
    // Bases and anti-aircraft sites below 10 are warned. The warship test covers every type from
    // kCarrier through kDestroyer.
    if ((type == kGroundBase || type == kAntiAircraftSite) && speed < 10) {
        run.Warn(file, line,
                 "基地・防空陣地の速力 " + std::to_string(speed) +
                     " は 10 未満です (敵軍の計画が艦隊から切り離します: 10 以上にしてください)");
    } else if (type >= kCarrier && type <= kDestroyer && speed == 0) {
        run.Warn(file, line, "戦闘艦の速力が 0 です (艦隊は最も遅い艦の速さで動くため動けません)");
    }
}

void CheckAircraftLines(CheckRun& run, const fs::path& file, ModelCheck& models) {
    auto lines = ReadTextLines(run, file);
    if (!lines) return;
    // Only the first kTableSize lines are looked at; any lines after them go unchecked.
    std::size_t count = std::min(lines->size(), static_cast<std::size_t>(kTableSize));
    for (std::size_t i = 0; i < count; ++i) {
        int number = static_cast<int>(i) + 1;
        if (IsBlankLine((*lines)[i])) {
            WarnBlankRecord(run, file, number, "機種");
            continue;
        }
        if (!SeparatorsFit(run, file, number, (*lines)[i], kAircraftLayout)) continue;
        auto columns = SplitColumns((*lines)[i], kAircraftLayout.skip_leading_separators);
        if (!CheckColumns(run, file, number, columns, kAircraftLayout)) continue;
        if (ColumnInt(columns, 13) < 0) {
            run.Warn(file, number,
                     "列 13 の航続距離 " + columns[13] + " は負のため 0 として読みます");
        }
        CheckAircraftValues(run, file, number, columns);
        models.Check(columns[10], file, number);
    }
}

void CheckShipClassLines(CheckRun& run, const GameState& state, const fs::path& file,
                         ModelCheck& models) {
    auto lines = ReadTextLines(run, file);
    if (!lines) return;
    // Keeps the line of each class name's first appearance, so that every later line with the same
    // exact name is reported against it.
    std::map<std::string, int> first_line_of_name;
    std::size_t count = std::min(lines->size(), static_cast<std::size_t>(kTableSize));
    for (std::size_t i = 0; i < count; ++i) {
        int number = static_cast<int>(i) + 1;
        if (IsBlankLine((*lines)[i])) {
            WarnBlankRecord(run, file, number, "艦級");
            continue;
        }
        if (!SeparatorsFit(run, file, number, (*lines)[i], kShipClassLayout)) continue;
        auto columns = SplitColumns((*lines)[i], kShipClassLayout.skip_leading_separators);
        if (!CheckColumns(run, file, number, columns, kShipClassLayout)) continue;
        int type = ColumnInt(columns, 0);
        // An out-of-range type is an error, but the rest of the line is still checked.
        if (type < kCarrier || type > kAntiAircraftSite) {
            run.Error(file, number, "艦種 " + std::to_string(type) + " は 1～7 ではありません");
        }
        CheckClassSpeed(run, file, number, type, ColumnInt(columns, 21));
        auto [at, inserted] = first_line_of_name.emplace(columns[1], number);
        if (!inserted) {
            run.Error(file, number,
                      "艦級名" + Quoted(columns[1]) + "は " + std::to_string(at->second) +
                          " 行目と重複しています (最初の艦級が使われます)");
        }
        // Column 23 must equal the name of an aircraft type loaded from plane.dat.
        if (!IsAircraftTypeName(state, columns[23])) {
            run.Error(file, number,
                      "兵装キー" + Quoted(columns[23]) + "に当たる機種が plane.dat にありません");
        }
        models.Check(columns[24], file, number);
    }
}

}  // namespace

// A file counts as read only when it was located and its load succeeded. Only files that were read
// get a summary and line checks, and the function returns true only when both were read.
bool CheckUnitData(CheckRun& run, GameState& state, const fs::path& scenario_folder) {
    ModelCheck models(run);
    auto plane = LocateOwnFile(run, scenario_folder, "plane.dat", FileKind::kData);
    bool planes_read = plane && run.Load(*plane, [&](const fs::path& p, Diagnostics& d) {
        ReadAircraftTypes(state, p, d);
    });
    auto ship = LocateOwnFile(run, scenario_folder, "ship.dat", FileKind::kData);
    bool ships_read = ship && run.Load(*ship, [&](const fs::path& p, Diagnostics& d) {
        ReadShipClasses(state, p, d);
    });
    if (planes_read) {
        run.Summary(*plane, AircraftTypeSummary(state));
        CheckAircraftLines(run, *plane, models);
    }
    if (ships_read) {
        run.Summary(*ship, ShipClassSummary(state));
        CheckShipClassLines(run, state, *ship, models);
    }
    run.Summary(scenario_folder / "3Dimage", models.Summary());
    return planes_read && ships_read;
}

}  // namespace velmora::check
