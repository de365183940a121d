/*
 * Checks the numeric fields of a game state against the ranges in model/limits.h and returns a
 * Japanese message for the first field outside its range, or nothing when all fit.
 * FieldOutsideLimits walks the scalars, then both fleet tables, then the two lost-ship lists, then
 * the script line counts. Each walker names its record with Enter before passing fields to one
 * shared LimitWalk. The walk keeps only the first failure and ignores every later check, so the
 * order of the calls decides which field gets reported.
 */
#include "scenario/save_limits.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "model/limits.h"

namespace velmora {
namespace {

using limits::Range;

// Both game sides and each fleet's Side must be 0 or 1.
constexpr Range kSide{0, 1};

// Walks the records in file order, naming each field, and keeps the first
// one outside its range.
class LimitWalk {
  public:
    // Later checks return at once once a failure is set. For example, after
    // Enter("FleetTable[2]"), Value("Side", 3, kSide) stores "FleetTable[2].Side の値 3 は範囲 "
    // followed by kSide's Text() and " の外です".
    void Value(const std::string& field, std::int64_t v, Range range) {
        if (failure_ || range.Holds(v)) return;
        failure_ = Where(field) + " の値 " + std::to_string(v) + " は範囲 " + range.Text() +
                   " の外です";
    }
    // NaN, infinities and negative values fail, as do values above kMostVtFuseFactor. The value is
    // printed through a stream, but the message shows the upper bound cut to an int.
    void Factor(const std::string& field, double v) {
        if (failure_ || (std::isfinite(v) && v >= 0.0 && v <= limits::kMostVtFuseFactor)) return;
        std::ostringstream shown;
        shown << v;
        failure_ = Where(field) + " の値 " + shown.str() + " は範囲 0～" +
                   std::to_string(static_cast<int>(limits::kMostVtFuseFactor)) + " の外です";
    }
    // Each element is checked under the name field[i], so the message carries the index of the
    // first bad element.
    template <class Array>
    void Values(const std::string& field, const Array& values, Range range) {
        for (std::size_t i = 0; i < values.size(); ++i) Value(Indexed(field, i), values[i], range);
    }
    // X is checked before Y; both use the chart coordinate range.
    void Place(const std::string& field, const Point& p) {
        Value(field + ".X", p.X, limits::kChartCoordinate);
        Value(field + ".Y", p.Y, limits::kChartCoordinate);
    }

    // Names the record the following fields belong to.
    void Enter(std::string record) { record_ = std::move(record); }

    // For example, Indexed("Route", 4) gives "Route[4]".
    static std::string Indexed(const std::string& name, std::size_t i) {
        return name + "[" + std::to_string(i) + "]";
    }

    const std::optional<std::string>& Failure() const { return failure_; }

  private:
    // An empty record, which the walkers set for top-level fields, leaves the field name without a
    // prefix.
    std::string Where(const std::string& field) const {
        return record_.empty() ? field : record_ + "." + field;
    }

    std::string record_;
    std::optional<std::string> failure_;
};

// The slot flag only changes the range for ClassIndex: kShipClassIndex when true, the general
// record range when false.
void WalkShip(LimitWalk& w, const TShip& s, bool slot) {
    const Range value = limits::kRecordValue;
    // Each pair has a const char* name and the ship field's value. The fields are checked in list
    // order, so an earlier entry wins when several are out of range.
    for (auto [name, v] : {std::pair{"ElectronicWarfare", s.ElectronicWarfare},
                           {"ElectronicWarfareNow", s.ElectronicWarfareNow},
                           {"AswSensor", s.AswSensor},
                           {"AswAttackPatrol", s.AswAttackPatrol},
                           {"AswAttackMoving", s.AswAttackMoving},
                           {"CaptureTurn", s.CaptureTurn},
                           {"SuppressionResistance", s.SuppressionResistance},
                           {"ClassValue16", s.ClassValue16},
                           {"Manoeuvre", s.Manoeuvre},
                           {"FireControl", s.FireControl},
                           {"AircraftCapacity", s.AircraftCapacity},
                           {"MissileLoad", s.MissileLoad},
                           {"AreaDefence", s.AreaDefence},
                           {"PointDefence", s.PointDefence},
                           {"Durability", s.Durability},
                           {"ReconAircraft", s.ReconAircraft},
                           {"Supplies", s.Supplies}}) {
        w.Value(name, v, value);
    }
    w.Value("ClassIndex", s.ClassIndex, slot ? limits::kShipClassIndex : value);
    w.Values("AircraftTypesAboard", s.AircraftTypesAboard, limits::kAircraftTypeReference);
    w.Values("AircraftTypesSpare", s.AircraftTypesSpare, limits::kAircraftTypeReference);
    w.Values("AircraftAboard", s.AircraftAboard, value);
    w.Values("AircraftAboardAtStart", s.AircraftAboardAtStart, value);
}

void WalkAirUnit(LimitWalk& w, const std::string& name, const TAirUnit& u) {
    w.Values(name + ".Counts", u.Counts, limits::kRecordValue);
    w.Value(name + ".TargetGroup", u.TargetGroup, limits::kRecordValue);
    w.Values(name + ".TargetRequest", u.TargetRequest, limits::kRecordValue);
    w.Value(name + ".AttackKind", u.AttackKind, limits::kRecordValue);
}

// The names here carry no fleet prefix because WalkFleets has already entered the fleet's record
// name.
void WalkFleetFields(LimitWalk& w, const TFleet& f) {
    const Range value = limits::kRecordValue;
    WalkAirUnit(w, "MissileSalvo", f.MissileSalvo);
    w.Value("AswTarget", f.AswTarget, limits::kFleetReference);
    w.Factor("VtFuseFactor", f.VtFuseFactor);
    for (auto [name, v] : {std::pair{"TurnScratch", f.TurnScratch},
                           {"Detour", f.Detour},
                           {"Stance", f.Stance},
                           {"Reserved328", f.Reserved328},
                           {"Reserved19852", f.Reserved19852},
                           {"DetectLevel", f.DetectLevel},
                           {"CapReady", f.CapReady},
                           {"ScoutReady", f.ScoutReady},
                           {"EscortStrikes", f.EscortStrikes}}) {
        w.Value(name, v, value);
    }
    // Every Route slot is checked, including slots at or past RouteLength.
    for (std::size_t i = 0; i < f.Route.size(); ++i) w.Place(LimitWalk::Indexed("Route", i), f.Route[i]);
    w.Values("LastSighting", f.LastSighting, value);
    w.Value("EngagedFleet", f.EngagedFleet, limits::kFleetReference);
    w.Value("TargetFleet", f.TargetFleet, limits::kFleetReference);
    w.Place("Position", f.Position);
    w.Place("Destination", f.Destination);
    w.Value("Side", f.Side, kSide);
    w.Values("HangarCounts", f.HangarCounts, value);
    for (std::size_t k = 0; k < f.AirUnits.size(); ++k) {
        WalkAirUnit(w, LimitWalk::Indexed("AirUnits", k), f.AirUnits[k]);
    }
    w.Values("Reserved21440", f.Reserved21440, value);
    w.Values("LossTallies", f.LossTallies, value);
    w.Values("AirTypes", f.AirTypes, limits::kAircraftTypeReference);
    w.Values("CapLaunched", f.CapLaunched, value);
    w.Values("ScoutLaunched", f.ScoutLaunched, value);
    w.Value("CapType", f.CapType, limits::kAircraftTypeReference);
    w.Value("ScoutType", f.ScoutType, limits::kAircraftTypeReference);
    w.Values("LandingPoints", f.LandingPoints, limits::kLandingPoints);
}

// ShipCount and RouteLength are checked before the other fleet fields. The ships are then walked
// under names like "FleetTable[0].Ships[3]".
template <class Fleets>
void WalkFleets(LimitWalk& w, const char* table, const Fleets& fleets) {
    for (std::size_t i = 0; i < fleets.size(); ++i) {
        const std::string name = LimitWalk::Indexed(table, i);
        w.Enter(name);
        w.Value("ShipCount", fleets[i].ShipCount, {0, kShipSlots});
        w.Value("RouteLength", fleets[i].RouteLength, {0, kRouteSlots});
        WalkFleetFields(w, fleets[i]);
        // Clamping keeps the ship loop inside the Ships array even when ShipCount failed its
        // check. For example, a ShipCount of -3 walks no ships; that count has already been
        // recorded as the failure, unless an earlier one exists.
        const int ships = std::clamp(fleets[i].ShipCount, 0, kShipSlots);
        for (int s = 0; s < ships; ++s) {
            w.Enter(LimitWalk::Indexed(name + ".Ships", static_cast<std::size_t>(s)));
            WalkShip(w, fleets[i].Ships[static_cast<std::size_t>(s)], true);
        }
    }
}

// Clearing the record name makes the count read "LostShipsPlayer.Count" instead of carrying the
// last ship's name.
void WalkLostShips(LimitWalk& w, const char* name, const LostShipList& list) {
    w.Enter("");
    w.Value(std::string(name) + ".Count", list.Count, {0, kTableSize});
    // As with fleets, an out-of-range Count is clamped so the loop stays within the Ships array.
    const int count = std::clamp(list.Count, 0, kTableSize);
    for (int s = 0; s < count; ++s) {
        w.Enter(LimitWalk::Indexed(std::string(name) + ".Ships", static_cast<std::size_t>(s)));
        WalkShip(w, list.Ships[static_cast<std::size_t>(s)], true);
    }
}

// These checks run first, so a bad scalar is reported ahead of any fleet or ship field.
void WalkScalars(LimitWalk& w, const GameState& s) {
    w.Enter("");
    w.Value("Hour", s.Hour, limits::kHour);
    w.Value("Turn", s.Turn, limits::kTurn);
    w.Value("LastTurn", s.LastTurn, limits::kLastTurn);
    w.Value("PlayerSide", s.PlayerSide, kSide);
    w.Value("ComputerSide", s.ComputerSide, kSide);
    // Each side can be in range while both are equal. Checking -1 against the side range then
    // forces a failure named ComputerSide. The -1 is shown only if no earlier failure was
    // recorded.
    if (s.PlayerSide == s.ComputerSide) w.Value("ComputerSide", -1, kSide);
    w.Value("DesignationCounter", s.DesignationCounter, limits::kScore);
    w.Values("ScuttleTally", s.ScuttleTally, limits::kRecordValue);
    w.Values("InterceptTally", s.InterceptTally, limits::kRecordValue);
    w.Values("InitialLandingPoints", s.InitialLandingPoints, limits::kScore);
    w.Value("PlayerScore", s.PlayerScore, limits::kScore);
    w.Value("ComputerScore", s.ComputerScore, limits::kScore);
    w.Value("EventIndex", s.EventIndex, {0, kEventSlots});
    w.Value("TalkCursor", s.TalkCursor, {0, kConversationLines});
    w.Value("TelopTick", s.TelopTick, limits::kRecordValue);
    for (std::size_t i = 0; i < s.StormCells.size(); ++i) {
        // Storm cells are copied into a Point so they pass the same coordinate check as routes and
        // positions.
        w.Place(LimitWalk::Indexed("StormCells", i), {s.StormCells[i].X, s.StormCells[i].Y});
    }
    for (std::size_t r = 0; r < s.WindDirections.size(); ++r) {
        // Each row of wind directions is checked element by element under a name like
        // "WindDirections[r][i]".
        w.Values(LimitWalk::Indexed("WindDirections", r), s.WindDirections[r], limits::kWindBearing);
    }
    for (std::size_t i = 0; i < s.MessageLog.size(); ++i) {
        w.Value(LimitWalk::Indexed("MessageLog", i) + ".Turn", s.MessageLog[i].Turn, limits::kTurn);
        w.Value(LimitWalk::Indexed("MessageLog", i) + ".Hour", s.MessageLog[i].Hour, limits::kHour);
    }
    w.Value("Victory.PlayerTotal", s.Victory.PlayerTotal, limits::kScore);
    w.Value("Victory.ComputerTotal", s.Victory.ComputerTotal, limits::kScore);
    w.Value("Victory.LandingShownPlayer", s.Victory.LandingShownPlayer, limits::kScore);
    w.Value("Victory.LandingShownComputer", s.Victory.LandingShownComputer, limits::kScore);
    // Index 0 and 1 select the two sides' Sunk and Damaged tallies.
    for (std::size_t side = 0; side < 2; ++side) {
        w.Values(LimitWalk::Indexed("Victory.Sunk", side), s.Victory.Sunk[side], limits::kScore);
        w.Values(LimitWalk::Indexed("Victory.Damaged", side), s.Victory.Damaged[side], limits::kScore);
    }
}

// Line counts index the script's fixed line arrays.
void WalkScriptCounts(LimitWalk& w, const GameState& s) {
    // The record name is cleared so these names are not prefixed by the last lost ship walked.
    w.Enter("");
    for (std::size_t i = 0; i < s.EventTable.size(); ++i) {
        w.Value(LimitWalk::Indexed("EventTable", i) + ".LineCount", s.EventTable[i].LineCount,
                {0, kConversationLines});
    }
    // A telop's LineCount and its NextLine share the same range, 0 to kTelopLines.
    constexpr Range telop_lines{0, kTelopLines};
    for (std::size_t i = 0; i < s.TelopTable.size(); ++i) {
        const std::string telop = LimitWalk::Indexed("TelopTable", i);
        w.Value(telop + ".LineCount", s.TelopTable[i].LineCount, telop_lines);
        w.Value(telop + ".NextLine", s.TelopTable[i].NextLine, telop_lines);
    }
}

}  // namespace

// This returns an empty optional when every walked field is within its range. Otherwise it returns
// the message for the first failure, in walk order.
std::optional<std::string> FieldOutsideLimits(const GameState& state) {
    LimitWalk walk;
    WalkScalars(walk, state);
    WalkFleets(walk, "FleetTable", state.FleetTable);
    WalkFleets(walk, "ContactTable", state.ContactTable);
    WalkLostShips(walk, "LostShipsPlayer", state.LostShipsPlayer);
    WalkLostShips(walk, "LostShipsComputer", state.LostShipsComputer);
    WalkScriptCounts(walk, state);
    return walk.Failure();
}

}  // namespace velmora
