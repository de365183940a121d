/*
 * Reads the three kinds of unit data text into GameState. Each file is read with a size limit,
 * decoded, split into lines, and each line is split into space-separated columns. Listed integer
 * columns are checked against the limits table, and out-of-range values are reported and clamped
 * before each line is mapped field by field into AircraftTypeTable, ShipClassTable or, for side
 * files, a new ship in FleetTable. Aircraft and ship class lines go to table index i, capped at
 * kTableSize. Side-file lines resolve class names against the state, and the mismatch warning only
 * appears once ShipClassLast is at least 0, so ship classes are meant to be read first.
 */
#include "scenario/unit_data.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "files/paths.h"
#include "model/fleet_ops.h"
#include "model/limits.h"
#include "model/text.h"

namespace velmora {
namespace {


// Only space and CR separate columns, so a tab stays inside a column and a CR left at a line end
// makes no extra column.
bool IsSeparator(char c) {
    return c == ' ' || c == '\r';
}

// True for an empty line as well as for one of only spaces or CRs; ReadSideFileLines skips such
// lines.
bool IsBlank(std::string_view line) {
    for (char c : line) {
        if (!IsSeparator(c)) return false;
    }
    return true;
}

// Keeps only the low 8 bits of the column's int, so 300 becomes 44 and -1 becomes 255; a missing
// or unparseable column gives 0.
std::uint8_t ColumnByte(const std::vector<std::string>& columns, std::size_t index) {
    return static_cast<std::uint8_t>(ColumnInt(columns, index) & 0xFF);
}

// Reports integer columns outside the limits table and keeps them at the limit.
template <std::size_t N>
std::vector<std::string> BoundedColumns(std::vector<std::string> columns,
                                        const std::array<std::size_t, N>& integers,
                                        const std::filesystem::path& path, std::size_t line,
                                        Diagnostics& diag) {
    // The columns are taken by value and rewritten in place, so the field mapping that follows
    // reads the clamped number; text that is not a number reads as 0 before the check.
    for (std::size_t i : integers) {
        const std::int32_t value = ColumnInt(columns, i);
        if (limits::kUnitDataValue.Holds(value)) continue;
        // Reported with the 1-based line number, yet reading goes on with the clamped value so
        // later columns and lines are still checked.
        diag.Error(path.string(), static_cast<int>(line),
                   "列 " + std::to_string(i) + " の値 " + std::to_string(value) + " は範囲 " +
                       limits::kUnitDataValue.Text() + " の外です");
        columns[i] = std::to_string(limits::kUnitDataValue.Clamp(value));
    }
    return columns;
}

// The file's lines as UTF-8; throws when the file cannot be read.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    FileProblem problem;
    std::optional<std::string> bytes = ReadLimitedFile(path, FileKind::kData, &problem);
    if (!bytes) throw ScenarioError(path.string(), 0, problem.reason);
    // Decoding comes before splitting, so line breaks are found in the decoded text.
    return SplitLines(DecodeFileText(*bytes));
}

// How many of the lines fit the 201-entry tables; warns about each one past.
std::size_t StorableLines(const std::vector<std::string>& lines, const std::filesystem::path& path,
                          Diagnostics& diag) {
    for (std::size_t i = kTableSize; i < lines.size(); ++i) {
        diag.Warn(path.string(), static_cast<int>(i + 1),
                  "表には " + std::to_string(kTableSize) +
                      " 件までしか入らないため、この行は読み込みません");
    }
    return std::min(lines.size(), static_cast<std::size_t>(kTableSize));
}

AircraftType AircraftTypeFromColumns(const std::vector<std::string>& c) {
    AircraftType t;
    t.TypeNumber = ColumnInt(c, 0);
    t.Name = ColumnText(c, 1);
    t.TypeText1 = ColumnText(c, 2);
    // Column 3 feeds no field.
    t.DisplayName = ColumnText(c, 4);
    t.MissilesPerAircraft = ColumnInt(c, 5);
    t.OrdnanceName = ColumnText(c, 6);
    t.Column7 = ColumnInt(c, 7);
    t.StealthClass = ColumnText(c, 8);
    t.Description = ColumnText(c, 9);
    t.AircraftModelFile = ColumnText(c, 10);
    t.Evasion = ColumnInt(c, 11);
    t.AttackPower = ColumnInt(c, 12);
    // A negative range is stored as 0.
    t.Range = std::max(0, ColumnInt(c, 13));
    t.BombPower = ColumnInt(c, 14);
    t.BombAccuracy = ColumnInt(c, 15);
    t.TorpedoPower = ColumnInt(c, 16);
    t.TorpedoAccuracy = ColumnInt(c, 17);
    t.ElectronicWarfare = ColumnInt(c, 18);
    t.ElectronicWarfareCopy = t.ElectronicWarfare;
    t.AswSensor = ColumnInt(c, 19);
    t.AswPower = ColumnInt(c, 20);
    return t;
}

TShip ShipClassFromColumns(const std::vector<std::string>& c) {
    TShip s;
    s.ClassIndex = ColumnInt(c, 0);  // a class template keeps its ShipType here
    s.Name = ColumnText(c, 1);
    s.ClassTitle = ColumnText(c, 2);
    s.ClassCode = ColumnText(c, 3);
    s.ElectronicWarfare = ColumnInt(c, 4);
    s.ElectronicWarfareNow = s.ElectronicWarfare;
    s.AswSensor = ColumnInt(c, 5);
    s.AswAttackPatrol = ColumnInt(c, 6);
    s.AswAttackMoving = ColumnInt(c, 7);
    s.Durability = ColumnInt(c, 8);
    s.AircraftCapacity = ColumnInt(c, 9);
    // Byte columns are not in kShipClassIntegerColumns, so instead of a range check they are cut
    // to their low 8 bits.
    s.DeckStandby = ColumnByte(c, 10);
    s.MainGun = ColumnByte(c, 11);
    s.MainGunRange = ColumnByte(c, 12);
    s.SecondaryGun = ColumnByte(c, 13);
    s.SecondaryGunRange = ColumnByte(c, 14);
    s.MissileLoad = ColumnInt(c, 15);
    s.ClassValue16 = ColumnInt(c, 16);
    s.SideArmour = ColumnByte(c, 17);
    s.DeckArmour = ColumnByte(c, 18);
    s.AreaDefence = ColumnInt(c, 19);
    s.PointDefence = ColumnInt(c, 20);
    s.Speed = ColumnByte(c, 21);
    s.ReconAircraft = ColumnInt(c, 22);
    s.WeaponKey = ColumnText(c, 23);
    s.ModelFile = ColumnText(c, 24);
    s.Loaded = 1;
    return s;
}

SideFileValues SideValuesFromColumns(const std::vector<std::string>& c) {
    SideFileValues v;
    // Columns 0 to 2 (fleet, class name, ship name) are read by AddSideFileShip; the numbers start
    // at column 3.
    v.Supplies = ColumnInt(c, 3);
    v.SuppressionResistance = ColumnInt(c, 4);
    v.FireControl = ColumnInt(c, 5);
    // Three aircraft groups sit in pairs: counts in columns 6, 8 and 10, types in 7, 9 and 11.
    for (std::size_t j = 0; j < 3; ++j) {
        // A negative count reads as no aircraft.
        v.Aircraft[j] = std::max(0, ColumnInt(c, 6 + 2 * j));
        v.AircraftType[j] = limits::AircraftTypeWord(ColumnInt(c, 7 + 2 * j));
    }
    return v;
}

bool IsClassName(const GameState& state, int class_index, std::string_view name) {
    // class_index is used as given; AddSideFileShip calls this only after AddShip succeeded and
    // ShipClassLast is at least 0.
    return state.ShipClassTable[static_cast<std::size_t>(class_index)].Name == name;
}

// Adds the ship of one side-file line; a warning instead when it has no slot.
void AddSideFileShip(GameState& state, const std::vector<std::string>& columns,
                     const std::string& file, int line, Diagnostics& diag) {
    // An unparseable fleet column reads as 0 and so lands in fleet 0.
    std::int32_t f = ColumnInt(columns, 0);
    if (f < 0 || f >= kFleetCount) {
        diag.Warn(
            file, line,
            "艦隊番号 " + std::to_string(f) + " は 0～24 の範囲外のため、この行は読み込みません");
        return;
    }
    TFleet& fleet = state.FleetTable[static_cast<std::size_t>(f)];
    SideFileValues values = SideValuesFromColumns(columns);
    std::string class_name = ColumnText(columns, 1);
    // The name is kept so the lookup's result can be compared with it below.
    int class_index = ClassIndexByName(state, class_name);
    if (!AddShip(state, fleet, class_index, ColumnText(columns, 2), values)) {
        diag.Warn(file, line,
                  "艦隊 " + std::to_string(f) + " は既に " + std::to_string(kShipSlots) +
                      " 隻のため、この行は読み込みません");
        return;
    }
    // The game takes the first class then, as it always has; the author hears of it.
    if (state.ShipClassLast >= 0 && !IsClassName(state, class_index, class_name)) {
        diag.Warn(file, line,
                  "艦級「" + class_name + "」が艦船データにないため、最初の艦級を使います");
    }
    // The ship just added is read back from slot ShipCount - 1.
    TShip& ship = fleet.Ships[static_cast<std::size_t>(fleet.ShipCount - 1)];
    for (std::size_t j = 0; j < 3; ++j) ship.AircraftAboard[j] = values.Aircraft[j];
    // Every stored line activates the fleet and sets CapType from its first aircraft group, so the
    // last line for a fleet decides CapType.
    fleet.Active = 1;
    fleet.CapType = values.AircraftType[0];
}

}  // namespace

// Example: "  a  b " with skip_leading_separators true gives {a, b}; with false it gives {"", a,
// b}, because the leading run becomes an empty column 0.
std::vector<std::string> SplitColumns(std::string_view line, bool skip_leading_separators) {
    std::vector<std::string> columns;
    columns.reserve(16);  // a side-file line (12 columns) without regrowing
    std::size_t i = 0;
    if (skip_leading_separators) {
        while (i < line.size() && IsSeparator(line[i])) ++i;
    }
    while (i < line.size()) {
        const std::size_t start = i;
        while (i < line.size() && !IsSeparator(line[i])) ++i;
        columns.emplace_back(line.substr(start, i - start));
        while (i < line.size() && IsSeparator(line[i])) ++i;  // a run is one separator
    }
    return columns;
}

// from_chars takes a leading minus but not a plus, so a plus is stripped first: "+12" gives 12,
// while "+-3", "12x" and a value beyond int32 all give 0.
std::int32_t ColumnInt(const std::vector<std::string>& columns, std::size_t index) {
    if (index >= columns.size()) return 0;
    std::string_view text = columns[index];
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return 0;  // "+-3"
    }
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

std::string ColumnText(const std::vector<std::string>& columns, std::size_t index) {
    return index < columns.size() ? columns[index] : std::string();
}

// All lines are read before the table is touched, so a throw leaves it unchanged; entries past
// count keep their old contents, and only AircraftTypeCount marks the end.
void ReadAircraftTypes(GameState& state, const std::filesystem::path& path, Diagnostics& diag) {
    std::vector<std::string> lines = ReadLines(path);
    std::size_t count = StorableLines(lines, path, diag);
    for (std::size_t i = 0; i < count; ++i) {
        state.AircraftTypeTable[i] = AircraftTypeFromColumns(
            BoundedColumns(SplitColumns(lines[i], true), kAircraftIntegerColumns, path, i + 1, diag));
    }
    state.AircraftTypeCount = static_cast<std::int32_t>(count);
}

void ReadShipClasses(GameState& state, const std::filesystem::path& path, Diagnostics& diag) {
    std::vector<std::string> lines = ReadLines(path);
    std::size_t count = StorableLines(lines, path, diag);
    for (std::size_t i = 0; i < count; ++i) {
        state.ShipClassTable[i] = ShipClassFromColumns(
            BoundedColumns(SplitColumns(lines[i], false), kShipClassIntegerColumns, path, i + 1, diag));
    }
    // An empty file gives -1, which AddSideFileShip takes as no classes loaded, so it gives no
    // class-name warning.
    state.ShipClassLast = static_cast<std::int32_t>(count) - 1;
}

void ReadSideFile(GameState& state, const std::filesystem::path& path, Diagnostics& diag) {
    ReadSideFileLines(state, ReadLines(path), path, diag);
}

void ReadSideFileLines(GameState& state, const std::vector<std::string>& lines,
                       const std::filesystem::path& path, Diagnostics& diag) {
    std::string file = path.string();
    // Messages use i + 1 with blank lines counted, so the numbers match the file.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A blank line would otherwise put a nameless ship of class 0 into fleet 0.
        if (IsBlank(lines[i])) continue;
        AddSideFileShip(state,
                        BoundedColumns(SplitColumns(lines[i], false), kSideFileIntegerColumns, path,
                                       i + 1, diag),
                        file, static_cast<int>(i + 1), diag);
    }
}

}  // namespace velmora
