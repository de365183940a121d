/*
 * Reads order scripts and plays them against the game through the same orders API the windows use.
 * ParseOrdersScript turns text into header values and per-turn blocks of orders, checking each
 * order's argument count and words against its entry in the verb table at parse time. OrdersPlayer
 * then runs the current turn's block through the verbs' Run functions on a shared ScriptContext,
 * which holds the game state, the front ends, the open formation, launch or reorganisation session
 * and the words queued for the next question. It stops at "end", after which TakeReply hands out
 * the following "reply" lines to the turn end's questions and FinishTurn skips the ones no
 * question took. Player verbs such as "move" or "attack" drive the palette, map and windows and
 * turn a no-op into a warning, while log verbs such as "click" or "edit" replay one logged call
 * each without checking its result.
 */
#include "orders/orders_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <ostream>
#include <sstream>

#include "chart/geometry.h"
#include "model/fleet_ops.h"
#include "model/scuttle.h"
#include "orders/asw_orders.h"
#include "orders/fleet_info.h"
#include "orders/logged_frontend.h"
#include "orders/orders.h"

namespace velmora {
namespace {

// ReadOrdersScript refuses any file above this size before reading it, so a script is parsed from
// one in-memory string.
constexpr std::size_t kMaxScriptBytes = 4 * 1024 * 1024;

// std::from_chars rejects a leading '+', so it is dropped first; the whole text must be consumed,
// so "+12" gives 12, "-3" gives -3, while "12x", "+" and an out-of-range value all give nothing.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, value);
    if (text.empty() || ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

// Check functions have already vetted the arguments at parse time, so the fallback mostly serves
// optional arguments that are absent; "selected" passes -1 to turn a bad value into a refusal.
int Arg(const ScriptOrder& order, std::size_t i, int fallback = 0) {
    if (i >= order.Args.size()) return fallback;
    return ParseInt(order.Args[i]).value_or(fallback);
}

// Every argument is a whole number.
std::optional<std::string> Numbers(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (!ParseInt(a)) return "'" + a + "' is not a whole number";
    }
    return std::nullopt;
}

// The first argument is a strike group 1..4; the rest are whole numbers.
std::optional<std::string> GroupAndNumbers(const std::vector<std::string>& args) {
    if (auto bad = Numbers(args)) return bad;
    const int g = ParseInt(args.front()).value_or(0);
    if (g < 1 || g > 4) return "strike group " + args.front() + " is not 1..4";
    return std::nullopt;
}

// 0 for an anti-ship load, 1 for an anti-ground load; the English word and both Japanese forms are
// accepted.
std::optional<int> LoadKind(std::string_view word) {
    if (word == "ship" || word == "対艦" || word == "対艦兵装") return 0;
    if (word == "ground" || word == "対地" || word == "対地兵装") return 1;
    return std::nullopt;
}

// Only the group is checked as a number, since the second word is a load name; args[1] exists
// because "load" takes exactly two arguments.
std::optional<std::string> GroupAndLoad(const std::vector<std::string>& args) {
    if (auto bad = GroupAndNumbers({args.front()})) return bad;
    if (!LoadKind(args[1])) return "weapon load '" + args[1] + "' is not ship or ground";
    return std::nullopt;
}

// For verbs whose arguments are free words checked only when they run: a fleet designation, an
// answer or a reply.
std::optional<std::string> Anything(const std::vector<std::string>&) { return std::nullopt; }

// An OrderRefusal holding text means the order was refused; std::nullopt means it was carried out.
OrderRefusal Refused(std::string why) { return OrderRefusal(std::move(why)); }

// The answers an "answer" line gave go first; `fallback` fills in the
// regroup or target question when the script said nothing.
void QueueAnswers(ScriptContext& c, std::vector<std::string> then,
                  std::optional<std::string> fallback = std::nullopt) {
    // Script "answer" lines win over the fallback: with "answer no" before "fighters 1 12" on a
    // group that asks to regroup, the queue is "no", "12"; without it, "yes", "12".
    if (c.Answers.empty() && fallback) c.Queue.Answer(*fallback);
    for (const std::string& a : c.Answers) c.Queue.Answer(a);
    for (std::string& a : then) c.Queue.Answer(std::move(a));
}

// Player verbs that act on the selected fleet check this first, before anything dereferences
// SelectedFleetRecord.
OrderRefusal NeedsFleet(const ScriptContext& c) {
    if (SelectedFleetRecord(c.State) == nullptr) return Refused("no fleet is selected");
    return std::nullopt;
}

// Player verbs open one window session at a time; the formation and launch sessions share one
// message because both are the strike-group window.
OrderRefusal NeedsNoWindow(const ScriptContext& c) {
    if (c.Formation || c.Launch) return Refused("the strike-group window is open");
    if (c.Reorganisation) return Refused("the reorganisation window is open");
    return std::nullopt;
}

// Every simulated click goes through MapClick, so it is logged and handled exactly as a player's
// click in the current map mode.
MapClickResult Click(ScriptContext& c, MouseButton button, Point at) {
    return MapClick(c.State, c.Ui, c.Overlay, button, at);
}

// The air and the ASW search sectors are marked the same way, each with its
// own palette button and sector set.
struct SectorKind {
    // The palette order that puts the map into this kind's sector mode.
    bool (*Enter)(GameState&, MapOverlay&);
    // Member pointer to the fleet's eight sector flags, compared before and after a click to see
    // whether it toggled anything.
    std::array<std::uint8_t, 8> TFleet::*Sectors;
};
constexpr SectorKind kAirSectors{OrderSearchSectors, &TFleet::SearchSectors};
constexpr SectorKind kAswSectors{OrderAswSearchSectors, &TFleet::AswSectors};

// Whether the click hit a sector is judged only by comparing the sector array before and after the
// left click, since MapClick reports no toggle.
OrderRefusal ToggleSectorAt(ScriptContext& c, const SectorKind& kind, Point at) {
    if (auto r = NeedsFleet(c)) return r;
    const auto before = SelectedFleetRecord(c.State)->*kind.Sectors;
    kind.Enter(c.State, c.Overlay);
    Click(c, MouseButton::kLeft, at);
    const bool changed = SelectedFleetRecord(c.State)->*kind.Sectors != before;
    // The right click is sent even when nothing changed, so the map never stays in sector mode
    // after a refused order.
    Click(c, MouseButton::kRight, at);  // leaves the sector mode
    if (!changed) return Refused("the point lies in no sector within the search radius");
    return std::nullopt;
}

// Eight sectors, numbered 0..7, matching the eight-entry sector arrays.
std::optional<std::string> SectorNumber(const std::vector<std::string>& a) {
    if (auto bad = Numbers(a)) return bad;
    const int s = ParseInt(a[0]).value_or(-1);
    if (s < 0 || s > 7) return "sector " + a[0] + " is not 0..7";
    return std::nullopt;
}

// A point in the middle of sector s, halfway out to the search radius.
Point SectorMiddle(const GameState& state, int s) {
    const TFleet& f = *SelectedFleetRecord(state);
    const int radius = AircraftRange(state, f.ScoutType);
    return PolarOffset(f.Position.X, f.Position.Y, 22.5 + 45.0 * s, radius / 2.0);
}

// g is the zero-based strike group and value_arg the argument holding the new count, which is
// queued as the answer to the window's count question.
OrderRefusal EditBox(ScriptContext& c, const ScriptOrder& o, FormationBox box, int g,
                     std::size_t value_arg) {
    if (!c.Formation) return Refused("the formation window is not open");
    // Only the fighter and attacker boxes belong to a strike group; patrol and scout counts ignore
    // g and the airborne and regroup checks.
    const bool group_box = box == FormationBox::kFighters || box == FormationBox::kAttackers;
    if (group_box && c.Formation->InTheAir(g)) {
        // g is zero-based here, so one is added to report the number the script used.
        return Refused("strike group " + std::to_string(g + 1) + " is in the air");
    }
    std::optional<std::string> regroup;
    if (group_box && c.Formation->AsksRegroup(g)) regroup = "yes";
    QueueAnswers(c, {o.Args[value_arg]}, regroup);
    if (!c.Formation->EditCount(c.Ui, box, g)) return Refused("the window kept the old value");
    return std::nullopt;
}

// An empty session means Split or Join could not open; otherwise the name boxes start from what
// the session reports and the session becomes the open window.
OrderRefusal OpenReorganisation(ScriptContext& c, std::optional<ReorganisationSession> session,
                                 std::string_view refusal) {
    if (!session) return Refused(std::string(refusal));
    c.Names = session->OpeningNames(c.State, c.Names);
    c.Reorganisation = std::move(session);
    return std::nullopt;
}

// ">" or "<" with ROW picked in the list the ship leaves.
OrderRefusal MoveShip(ScriptContext& c, const ScriptOrder& o, bool to_right) {
    if (!c.Reorganisation) return Refused("the reorganisation window is not open");
    ReorganisationSession& r = *c.Reorganisation;
    const bool moved = to_right ? (r.PickLeft(Arg(o, 0)), r.MoveRight(c.State))
                                : (r.PickRight(Arg(o, 0)), r.MoveLeft(c.State));
    if (!moved) return Refused("no ship on that row, or the other fleet is full (30 ships or 6 carriers)");
    return std::nullopt;
}

// Closing the reorganisation window; with "決定" the name boxes are stored.
void CloseReorganisation(ScriptContext& c, bool decided) {
    if (decided) c.Reorganisation->Decide(c.State, c.Names);
    c.Reorganisation->Close(c.State, c.Ui);
    c.Reorganisation.reset();
}

// The map click of the launch window and the pick in the target list: the
// entry is a line number, or the name of the line to pick.
OrderRefusal ClickStrikeTarget(ScriptContext& c, Point at, const std::string& entry) {
    if (!c.Launch) return Refused("the launch window is not open");
    if (c.Launch->LastSelected() < 0) return Refused("no strike group is selected");
    std::string pick = entry;
    // A name is turned into its row number by listing the targets at the same point the map will
    // report, which lies 8 up and left of the click as in MapClickResult.
    if (!ParseInt(entry)) {
        const std::vector<StrikeTargetEntry> list = c.Launch->TargetsAt(c.Ui, {at.X - 8, at.Y - 8});
        const auto named = std::find_if(list.begin(), list.end(),
                                        [&](const StrikeTargetEntry& e) { return e.Name == entry; });
        if (named == list.end()) return Refused("no known enemy fleet in range there");
        // The row is the index in that list, e.g. the third entry named becomes "2".
        pick = std::to_string(named - list.begin());
    }
    QueueAnswers(c, {pick});
    const MapClickResult click = Click(c, MouseButton::kLeft, at);
    if (!click.TargetPoint) return Refused("the map is not waiting for a target");
    const std::optional<int> target = c.Launch->ChooseStrikeTarget(c.Ui, *click.TargetPoint);
    if (!target) return Refused("no known enemy fleet in range there");
    c.Launch->Launch(c.Ui, *target);
    c.Launch.reset();
    return std::nullopt;
}

// A computer fleet the player's map shows under this designation, or, for
// "*", the nearest fleet at sea to the selected fleet (bases are always on
// the map and are named by their designation when they are meant).
std::optional<int> KnownEnemy(const ScriptContext& c, const std::string& name) {
    const TFleet* own = SelectedFleetRecord(c.State);
    std::optional<int> found;
    double best = 0;
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& f = c.State.FleetTable[static_cast<std::size_t>(i)];
        if (!f.Active || f.Side == c.State.PlayerSide || f.DetectLevel < 1) continue;
        if (name != "*") {
            if (f.Designation.str() == name) return i;
            continue;
        }
        if (FleetHasInstallation(c.State, f)) continue;
        const double d = own ? MapDistance(own->Position, f.Position) : 0.0;
        if (!found || d < best) {
            found = i;
            best = d;
        }
    }
    return found;
}

// The button word sits between the numbers, so only arguments 0, 2 and 3 are checked as numbers;
// the mode must fit the 1..255 byte that MapMode holds.
std::optional<std::string> ClickArgs(const std::vector<std::string>& a) {
    if (auto bad = Numbers({a[0], a[2], a[3]})) return bad;
    const int mode = ParseInt(a[0]).value_or(-1);
    if (mode < 1 || mode > 255) return "map mode " + a[0] + " is not 1..255";
    if (!ButtonFromWord(a[1])) return "button '" + a[1] + "' is not left, right or middle";
    return std::nullopt;
}

// Fleet indices run from 0 to kFleetCount - 1.
std::optional<std::string> FleetNumber(const std::vector<std::string>& a) {
    if (auto bad = Numbers(a)) return bad;
    const int f = ParseInt(a[0]).value_or(-1);
    if (f < 0 || f >= kFleetCount) return "fleet " + a[0] + " is not 0..24";
    return std::nullopt;
}

// The box name is checked first, then the group as a number.
std::optional<std::string> BoxAndGroup(const std::vector<std::string>& a) {
    if (!FormationBoxFromWord(a[0])) return "box '" + a[0] + "' is not fighters, attackers, patrol or scouts";
    return Numbers({a[1]});
}

// Every word must decode, which lets "reorg-decide" dereference FromLogWord without a further
// check.
std::optional<std::string> LogWords(const std::vector<std::string>& a) {
    for (const std::string& w : a) {
        if (!FromLogWord(w)) return "'" + w + "' has a broken %XX escape";
    }
    return std::nullopt;
}

// Each entry gives the verb name, its usage text, the least and most arguments, the parse-time
// check and the play-time Run. The player verbs come first; the log verbs after "save" replay
// order-log lines.
const std::vector<OrderVerb> kVerbs{
    {"select", "select FLEET", 1, 1, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         // SelectFleet refreshes the palette, unlike the log verb "selected".
         if (!SelectFleet(c.State, c.Ui, Arg(o, 0))) return Refused("fleet is not in play");
         return std::nullopt;
     }},
    {"move", "move X Y", 2, 2, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (auto r = NeedsFleet(c)) return r;
         // A waypoint refused for the ten-waypoint limit is seen only as an unchanged route length
         // after the click.
         const int before = SelectedFleetRecord(c.State)->RouteLength;
         OrderMove(c.State, c.Ui, c.Overlay);
         Click(c, MouseButton::kLeft, {Arg(o, 0), Arg(o, 1)});
         if (SelectedFleetRecord(c.State)->RouteLength == before)
             return Refused("the fleet has ten waypoints already");
         return std::nullopt;
     }},
    {"unmove", "unmove", 0, 0, Numbers,
     [](ScriptContext& c, const ScriptOrder&) -> OrderRefusal {
         if (auto r = NeedsFleet(c)) return r;
         const int before = SelectedFleetRecord(c.State)->RouteLength;
         OrderMove(c.State, c.Ui, c.Overlay);
         // In move mode a right click drops the newest waypoint; an unchanged route length means
         // there was none.
         Click(c, MouseButton::kRight, SelectedFleetRecord(c.State)->Position);
         if (SelectedFleetRecord(c.State)->RouteLength == before)
             return Refused("the fleet has no waypoint");
         return std::nullopt;
     }},
    {"search", "search X Y", 2, 2, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) { return ToggleSectorAt(c, kAirSectors, {Arg(o, 0), Arg(o, 1)}); }},
    {"sector", "sector N", 1, 1, SectorNumber,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         // NeedsFleet comes before SectorMiddle, which dereferences the selected fleet.
         if (auto r = NeedsFleet(c)) return r;
         return ToggleSectorAt(c, kAirSectors, SectorMiddle(c.State, Arg(o, 0)));
     }},
    {"distance", "distance [RADIUS]", 0, 1, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (auto r = NeedsFleet(c)) return r;
         // The optional radius is queued as the answer to the distance question; without it only
         // earlier "answer" lines, if any, reach the question.
         QueueAnswers(c, o.Args);
         if (!OrderDistance(c.State, c.Ui, c.Overlay)) return Refused("no circle was drawn");
         return std::nullopt;
     }},
    {"weather", "weather", 0, 0, Numbers,
     [](ScriptContext& c, const ScriptOrder&) -> OrderRefusal {
         OrderWeather(c.State, c.Overlay);
         return std::nullopt;
     }},
    {"inspect", "inspect X Y [ENTRY]", 2, 3, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         // The list is built at the click point less 8, the point MapClick itself inspects, so an
         // empty spot is refused before any click is logged.
         if (InspectionList(c.State, {Arg(o, 0) - 8, Arg(o, 1) - 8}).empty())
             return Refused("no known enemy fleet there");
         // Entry 0 picks the first line of the inspection list when the script names none.
         QueueAnswers(c, {o.Args.size() > 2 ? o.Args[2] : "0"});
         // Normal mode is forced so the left click inspects rather than adding a waypoint or
         // toggling a sector.
         c.State.MapMode = kMapModeNormal;
         Click(c, MouseButton::kLeft, {Arg(o, 0), Arg(o, 1)});
         return std::nullopt;
     }},
    {"formation", "formation", 0, 0, Numbers,
     [](ScriptContext& c, const ScriptOrder&) -> OrderRefusal {
         if (auto r = NeedsFleet(c)) return r;
         if (auto r = NeedsNoWindow(c)) return r;
         // The formation session is opened for whichever fleet is selected at this moment.
         c.Formation.emplace(c.State, c.State.SelectedFleet);
         return std::nullopt;
     }},
    {"fighters", "fighters GROUP COUNT", 2, 2, GroupAndNumbers,
     [](ScriptContext& c, const ScriptOrder& o) {
         // The script numbers groups 1..4; the session uses 0..3, with the count in argument 1.
         return EditBox(c, o, FormationBox::kFighters, Arg(o, 0) - 1, 1);
     }},
    {"attackers", "attackers GROUP COUNT", 2, 2, GroupAndNumbers,
     [](ScriptContext& c, const ScriptOrder& o) {
         return EditBox(c, o, FormationBox::kAttackers, Arg(o, 0) - 1, 1);
     }},
    {"patrol", "patrol COUNT", 1, 1, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) { return EditBox(c, o, FormationBox::kPatrol, 0, 0); }},
    {"scouts", "scouts COUNT", 1, 1, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) { return EditBox(c, o, FormationBox::kSearch, 0, 0); }},
    {"load", "load GROUP ship|ground", 2, 2, GroupAndLoad,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (!c.Formation) return Refused("the formation window is not open");
         const int g = Arg(o, 0) - 1;
         // "yes" confirms the load change unless an "answer" line said otherwise.
         QueueAnswers(c, {}, std::string("yes"));
         if (!c.Formation->ChangeLoad(c.Ui, g, *LoadKind(o.Args[1])))
             return Refused("the weapon load stays as it was");
         return std::nullopt;
     }},
    {"decide", "decide", 0, 0, Numbers,
     [](ScriptContext& c, const ScriptOrder&) -> OrderRefusal {
         // One verb closes whichever window is open, checked in the order formation, launch,
         // reorganisation; a formation that fails Decide stays open.
         if (c.Formation) {
             if (!c.Formation->Decide())
                 return Refused("the formation does not fit the pools or the deck; the window stays open");
             c.Formation.reset();
             return std::nullopt;
         }
         if (c.Launch) {
             c.Launch->Close();
             c.Launch.reset();
             return std::nullopt;
         }
         if (c.Reorganisation) {
             CloseReorganisation(c, true);
             return std::nullopt;
         }
         return Refused("no window is open");
     }},
    {"launch", "launch", 0, 0, Numbers,
     [](ScriptContext& c, const ScriptOrder&) -> OrderRefusal {
         if (auto r = NeedsFleet(c)) return r;
         if (auto r = NeedsNoWindow(c)) return r;
         // Launch and formation sessions exclude each other through NeedsNoWindow.
         c.Launch.emplace(c.State, c.State.SelectedFleet);
         return std::nullopt;
     }},
    {"attack", "attack GROUP", 1, 1, GroupAndNumbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (!c.Launch) return Refused("the launch window is not open");
         const int g = Arg(o, 0) - 1;
         // Checked before any question is asked so the script gets a specific reason instead of a
         // cancelled target question.
         if (!c.Launch->CanSelect(g))
             return Refused("strike group " + o.Args[0] +
                            " cannot take off now (not ready, empty, or not between 5 and 19 o'clock)");
         // Nothing beyond the script's own "answer" lines is queued for the target question.
         QueueAnswers(c, {});
         if (!c.Launch->SelectGroup(c.Ui, g)) return Refused("the target question was cancelled");
         return std::nullopt;
     }},
    {"target", "target X Y [ENTRY]", 2, 3, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         return ClickStrikeTarget(c, {Arg(o, 0), Arg(o, 1)}, o.Args.size() > 2 ? o.Args[2] : "0");
     }},
    {"target-fleet", "target-fleet NAME|*", 1, 1, Anything,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         // The fleet is found by name first so a missing or undetected fleet is refused before the
         // launch window is touched.
         const std::optional<int> fleet = KnownEnemy(c, o.Args[0]);
         if (!fleet) return Refused("no enemy fleet on the map is named " + o.Args[0]);
         const TFleet& f = c.State.FleetTable[static_cast<std::size_t>(*fleet)];
         // A click on its symbol, which sits 8 up and left of its position.
         return ClickStrikeTarget(c, {f.Position.X + 8, f.Position.Y + 8}, f.Designation.str());
     }},
    {"split", "split", 0, 0, Numbers,
     [](ScriptContext& c, const ScriptOrder&) -> OrderRefusal {
         if (auto r = NeedsFleet(c)) return r;
         if (auto r = NeedsNoWindow(c)) return r;
         // Split needs a free fleet slot; the empty session from Split becomes the refusal.
         return OpenReorganisation(c, ReorganisationSession::Split(c.State),
                                   "no free fleet slot for a new fleet");
     }},
    {"join", "join [ENTRY]", 0, 1, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (auto r = NeedsFleet(c)) return r;
         if (auto r = NeedsNoWindow(c)) return r;
         // Entry 0 answers the pick question Join asks, choosing the first listed fleet.
         QueueAnswers(c, {o.Args.empty() ? "0" : o.Args[0]});
         return OpenReorganisation(c, ReorganisationSession::Join(c.State, c.Ui),
                                   "no fleet of ours is close enough to join, or none was picked");
     }},
    {"right", "right ROW", 1, 1, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) { return MoveShip(c, o, true); }},
    {"left", "left ROW", 1, 1, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) { return MoveShip(c, o, false); }},
    {"close", "close", 0, 0, Numbers,
     [](ScriptContext& c, const ScriptOrder&) -> OrderRefusal {
         // Closing never decides; the reorganisation session is checked first, and the formation
         // session is dropped without any call to it.
         if (c.Reorganisation) {
             CloseReorganisation(c, false);
         } else if (c.Launch) {
             c.Launch->Close();
             c.Launch.reset();
         } else if (c.Formation) {
             c.Formation.reset();
         } else {
             return Refused("no window is open");
         }
         return std::nullopt;
     }},
    {"asw-search", "asw-search X Y", 2, 2, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) {
         return ToggleSectorAt(c, kAswSectors, {Arg(o, 0), Arg(o, 1)});
     }},
    {"asw-sector", "asw-sector N", 1, 1, SectorNumber,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (auto r = NeedsFleet(c)) return r;
         return ToggleSectorAt(c, kAswSectors, SectorMiddle(c.State, Arg(o, 0)));
     }},
    {"asw-attack", "asw-attack X Y [ENTRY]", 2, 3, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (auto r = NeedsFleet(c)) return r;
         // The palette order puts the map into ASW target mode so the left click returns a target
         // point.
         OrderAswAttack(c.State);
         // The entry answers the list question ChooseAswTarget may ask, defaulting to the first
         // line.
         QueueAnswers(c, {o.Args.size() > 2 ? o.Args[2] : "0"});
         const MapClickResult click = Click(c, MouseButton::kLeft, {Arg(o, 0), Arg(o, 1)});
         if (!click.TargetPoint || !ChooseAswTarget(c.State, c.Ui, *click.TargetPoint))
             return Refused("no known enemy in anti-submarine reach there");
         return std::nullopt;
     }},
    {"stance", "stance SLOT patrol|alert", 2, 2,
     [](const std::vector<std::string>& a) -> std::optional<std::string> {
         if (auto bad = Numbers({a[0]})) return bad;
         if (a[1] != "patrol" && a[1] != "alert") return "stance '" + a[1] + "' is not patrol or alert";
         return std::nullopt;
     },
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (auto r = NeedsFleet(c)) return r;
         // Any word other than "patrol" means "alert", which the check has already restricted to.
         const ShipStance stance = o.Args[1] == "patrol" ? ShipStance::kAntiSubmarinePatrol
                                                          : ShipStance::kAntiAirAlert;
         if (!SetShipStance(c.State, c.State.SelectedFleet, Arg(o, 0), stance))
             return Refused("the selected fleet has no ship in slot " + o.Args[0]);
         return std::nullopt;
     }},
    {"scuttle", "scuttle SLOT", 1, 1, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (auto r = NeedsFleet(c)) return r;
         // The slot refers to the selected fleet's ship list.
         if (!OrderScuttle(c.State, c.State.SelectedFleet, Arg(o, 0)))
             return Refused("the selected fleet has no ship in slot " + o.Args[0]);
         return std::nullopt;
     }},
    {"answer", "answer WORD", 1, 1, Anything,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         // Collected answers stay queued only until the next order that is not an "answer";
         // PlayTurn clears them after it.
         c.Answers.push_back(o.Args[0]);
         return std::nullopt;
     }},
    {"save", "save SLOT", 1, 1, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         // Saves into the player's save directory under the given slot.
         if (!OrderSave(c.State, c.Ui, c.SaveDir, Arg(o, 0))) return Refused("the game was not saved");
         return std::nullopt;
     }},
    // The order log's lines: each is one call of the orders API, as the
    // windows made it; the answers follow as "reply" lines.
    {"selected", "selected FLEET", 1, 1, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         // Unlike "select", any value up to kFleetCount is taken and set directly, so the log can
         // restore "no fleet selected"; no palette refresh happens.
         const int n = Arg(o, 0, -1);
         if (n < 0 || n > kFleetCount) return Refused("fleet " + o.Args[0] + " is not 0..25");
         c.State.SelectedFleet = static_cast<std::uint8_t>(n);
         // Logged here because the value is set directly instead of through an order function that
         // logs.
         RecordOrder(c.State, "selected " + o.Args[0]);
         return std::nullopt;
     }},
    {"click", "click MODE left|right|middle X Y", 4, 4, ClickArgs,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         // The logged mode is set first so the click is handled as it was when recorded.
         c.State.MapMode = static_cast<std::uint8_t>(Arg(o, 0));
         Click(c, *ButtonFromWord(o.Args[1]), {Arg(o, 2), Arg(o, 3)});
         return std::nullopt;
     }},
    {"waypoint", "waypoint X Y", 2, 2, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         // Results of the log verbs are ignored: each replays one logged call and is not judged.
         AddWaypoint(c.State, {Arg(o, 0), Arg(o, 1)});
         return std::nullopt;
     }},
    {"unwaypoint", "unwaypoint", 0, 0, Numbers,
     [](ScriptContext& c, const ScriptOrder&) -> OrderRefusal {
         RemoveNewestWaypoint(c.State);
         return std::nullopt;
     }},
    {"toggle-sector", "toggle-sector X Y", 2, 2, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         ToggleSearchSector(c.State, {Arg(o, 0), Arg(o, 1)}, c.Overlay);
         return std::nullopt;
     }},
    {"asw-target", "asw-target X Y", 2, 2, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         ChooseAswTarget(c.State, c.Ui, {Arg(o, 0), Arg(o, 1)});
         return std::nullopt;
     }},
    {"open-formation", "open-formation FLEET", 1, 1, FleetNumber,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         // Any launch session is dropped first, since the strike-group window shows only one of
         // the two, and the fleet comes from the log, not the selection.
         c.Launch.reset();
         c.Formation.emplace(c.State, Arg(o, 0));
         return std::nullopt;
     }},
    {"edit", "edit fighters|attackers|patrol|scouts GROUP", 2, 2, BoxAndGroup,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (!c.Formation) return Refused("the formation window is not open");
         // The group is passed as logged, already zero-based.
         c.Formation->EditCount(c.Ui, *FormationBoxFromWord(o.Args[0]), Arg(o, 1));
         return std::nullopt;
     }},
    {"set-load", "set-load GROUP KIND", 2, 2, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (!c.Formation) return Refused("the formation window is not open");
         // Group and load kind are passed as logged numbers, without the 1..4 or word checks of
         // "load".
         c.Formation->ChangeLoad(c.Ui, Arg(o, 0), Arg(o, 1));
         return std::nullopt;
     }},
    {"formation-decide", "formation-decide", 0, 0, Numbers,
     [](ScriptContext& c, const ScriptOrder&) -> OrderRefusal {
         if (!c.Formation) return Refused("the formation window is not open");
         // A failed Decide leaves the window open without a warning, as in the log.
         if (c.Formation->Decide()) c.Formation.reset();
         return std::nullopt;
     }},
    {"open-launch", "open-launch FLEET", 1, 1, FleetNumber,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         // The formation session is dropped first for the same reason as in "open-formation".
         c.Formation.reset();
         c.Launch.emplace(c.State, Arg(o, 0));
         return std::nullopt;
     }},
    {"pick-group", "pick-group GROUP", 1, 1, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (!c.Launch) return Refused("the launch window is not open");
         // The group index is used as logged.
         c.Launch->SelectGroup(c.Ui, Arg(o, 0));
         return std::nullopt;
     }},
    {"strike-target", "strike-target X Y", 2, 2, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (!c.Launch) return Refused("the launch window is not open");
         // The chosen target is only remembered; "take-off" launches against the target its own
         // argument names.
         c.StrikeTarget = c.Launch->ChooseStrikeTarget(c.Ui, {Arg(o, 0), Arg(o, 1)});
         return std::nullopt;
     }},
    {"take-off", "take-off TARGET", 1, 1, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (!c.Launch) return Refused("the launch window is not open");
         c.Launch->Launch(c.Ui, Arg(o, 0));
         c.Launch.reset();
         return std::nullopt;
     }},
    {"launch-close", "launch-close", 0, 0, Numbers,
     [](ScriptContext& c, const ScriptOrder&) -> OrderRefusal {
         if (!c.Launch) return Refused("the launch window is not open");
         c.Launch->Close();
         c.Launch.reset();
         return std::nullopt;
     }},
    {"open-split", "open-split", 0, 0, Numbers,
     [](ScriptContext& c, const ScriptOrder&) -> OrderRefusal {
         // A session left open is discarded without Close before the new one opens.
         c.Reorganisation.reset();
         return OpenReorganisation(c, ReorganisationSession::Split(c.State), "no fleet to split");
     }},
    {"open-join", "open-join", 0, 0, Numbers,
     [](ScriptContext& c, const ScriptOrder&) -> OrderRefusal {
         c.Reorganisation.reset();
         return OpenReorganisation(c, ReorganisationSession::Join(c.State, c.Ui), "no fleet to join");
     }},
    {"ship-right", "ship-right ROW", 1, 1, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         // Pick then move, as the window did; a refused move is not reported.
         if (!c.Reorganisation) return Refused("the reorganisation window is not open");
         c.Reorganisation->PickLeft(Arg(o, 0));
         c.Reorganisation->MoveRight(c.State);
         return std::nullopt;
     }},
    {"ship-left", "ship-left ROW", 1, 1, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (!c.Reorganisation) return Refused("the reorganisation window is not open");
         c.Reorganisation->PickRight(Arg(o, 0));
         c.Reorganisation->MoveLeft(c.State);
         return std::nullopt;
     }},
    {"reorg-decide", "reorg-decide COMMANDER NAME COMMANDER NAME", 4, 4, LogWords,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         if (!c.Reorganisation) return Refused("the reorganisation window is not open");
         // The four words are decoded from the log's %XX escaping, so names with blanks, '#' or
         // '%' come back intact.
         c.Names = {*FromLogWord(o.Args[0]), *FromLogWord(o.Args[1]), *FromLogWord(o.Args[2]),
                    *FromLogWord(o.Args[3])};
         c.Reorganisation->Decide(c.State, c.Names);
         return std::nullopt;
     }},
    {"reorg-close", "reorg-close", 0, 0, Numbers,
     [](ScriptContext& c, const ScriptOrder&) -> OrderRefusal {
         if (!c.Reorganisation) return Refused("the reorganisation window is not open");
         c.Reorganisation->Close(c.State, c.Ui);
         c.Reorganisation.reset();
         return std::nullopt;
     }},
    {"ship-stance", "ship-stance FLEET SLOT patrol|alert", 3, 3,
     [](const std::vector<std::string>& a) -> std::optional<std::string> {
         if (auto bad = Numbers({a[0], a[1]})) return bad;
         if (a[2] != "patrol" && a[2] != "alert") return "stance '" + a[2] + "' is not patrol or alert";
         return std::nullopt;
     },
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         // Both fleet and slot come from the log rather than the selection.
         SetShipStance(c.State, Arg(o, 0), Arg(o, 1),
                       o.Args[2] == "patrol" ? ShipStance::kAntiSubmarinePatrol : ShipStance::kAntiAirAlert);
         return std::nullopt;
     }},
    {"ship-scuttle", "ship-scuttle FLEET SLOT", 2, 2, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         OrderScuttle(c.State, Arg(o, 0), Arg(o, 1));
         return std::nullopt;
     }},
    // The turn end and the answers are taken by the player and the front end.
    {"end", "end [MODE]", 0, 1, Numbers,
     [](ScriptContext& c, const ScriptOrder& o) -> OrderRefusal {
         // The turn end itself is done by PlayTurn and the front end; this only sets the logged
         // map mode, clamped into a valid mode byte.
         if (!o.Args.empty()) c.State.MapMode = static_cast<std::uint8_t>(std::clamp(Arg(o, 0), 1, 255));
         return std::nullopt;
     }},
    {"reply", "reply KIND [WORD...]", 1, 12, Anything,
     [](ScriptContext&, const ScriptOrder&) -> OrderRefusal { return Refused("no question was asked for this answer"); }},
};

// All-blank input gives the empty string.
std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// Splits on any whitespace, so runs of blanks or tabs separate words the same as one blank.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

// The verb table itself, in table order.
const std::vector<OrderVerb>& OrderVerbs() { return kVerbs; }

// Linear search; names in the table are distinct, so the first match is the only one.
const OrderVerb* FindOrderVerb(std::string_view name) {
    for (const OrderVerb& v : kVerbs) {
        if (v.Name == name) return &v;
    }
    return nullptr;
}

// Stops at the first bad line, filling `error` in the compiler-style form "file:line: error:
// message" and returning nothing.
std::optional<OrdersScript> ParseOrdersScript(std::string_view text, const std::string& file,
                                              std::string& error) {
    // A UTF-8 byte-order mark at the very start is skipped so the first word still matches.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    OrdersScript script;
    script.File = file;
    std::optional<int> turn;
    int line_number = 0;
    auto fail = [&](const std::string& message) {
        error = file + ":" + std::to_string(line_number) + ": error: " + message;
        return std::nullopt;
    };
    while (!text.empty()) {
        ++line_number;
        const std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        // The last line may lack a newline; then the whole remainder is consumed and the loop
        // ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Everything after '#' is a comment; LogWord escapes '#', so logged words never lose text
        // here.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const std::string trimmed = Trim(line);
        const std::vector<std::string> words = Words(trimmed);
        if (words.empty()) continue;
        if (words[0] == "scenario" || words[0] == "seed" || words[0] == "version") {
            if (turn) return fail("'" + words[0] + "' belongs to the header, before the first turn line");
            // The value is the rest of the line after the keyword, so a scenario or version may
            // contain blanks.
            const std::string value = Trim(trimmed.substr(words[0].size()));
            if (words[0] == "scenario") script.Scenario = value;
            if (words[0] == "version") script.Version = value;
            if (words[0] == "seed") {
                std::uint64_t seed = 0;
                // An unsigned parse, so a sign, a negative number or trailing text are all
                // rejected.
                auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
                if (ec != std::errc() || ptr != value.data() + value.size())
                    return fail("usage: seed NUMBER (0 or more)");
                script.Seed = seed;
            }
            continue;
        }
        if (words[0] == "turn") {
            // Exactly one number of at least 1 is accepted.
            const std::optional<int> n = words.size() == 2 ? ParseInt(words[1]) : std::nullopt;
            if (!n || *n < 1) return fail("usage: turn NUMBER (1 or more)");
            // Turns may repeat but not go back: a second "turn 3" continues the same block, "turn
            // 2" after it fails.
            if (turn && *n < *turn) return fail("turn " + words[1] + " comes after turn " + std::to_string(*turn));
            turn = n;
            // Creates the block even when no orders follow, so an empty turn still has an entry.
            script.Turns[*n];
            continue;
        }
        const OrderVerb* verb = FindOrderVerb(words[0]);
        if (verb == nullptr) return fail("unknown order '" + words[0] + "'");
        // Unknown verbs are reported before misplaced ones.
        if (!turn) return fail("'" + words[0] + "' comes before the first turn line");
        std::vector<std::string> args(words.begin() + 1, words.end());
        const int count = static_cast<int>(args.size());
        if (count < verb->MinArgs || count > verb->MaxArgs)
            return fail("usage: " + std::string(verb->Usage));
        if (auto bad = verb->Check(args)) return fail(*bad);
        // Each order keeps its line number for warnings when it is played.
        script.Turns[*turn].push_back({line_number, words[0], std::move(args)});
    }
    return script;
}

// Failures leave the message in `error` as "path: error: ..." and return nothing.
std::optional<OrdersScript> ReadOrdersScript(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path.string() + ": error: not a readable file";
        return std::nullopt;
    }
    if (std::filesystem::file_size(path, ec) > kMaxScriptBytes) {
        error = path.string() + ": error: larger than 4 MiB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A stream that failed for a reason other than reaching the end of the file counts as
    // unreadable.
    if (!in && !in.eof()) {
        error = path.string() + ": error: cannot be read";
        return std::nullopt;
    }
    return ParseOrdersScript(text.str(), path.string(), error);
}

// Counts "end" orders across all turns, including several in one block.
int OrdersScript::TurnEnds() const {
    int ends = 0;
    for (const auto& [turn, orders] : Turns) {
        ends += static_cast<int>(std::count_if(orders.begin(), orders.end(),
                                               [](const ScriptOrder& o) { return o.Verb == "end"; }));
    }
    return ends;
}

// One recording front end both asks the questions and holds the queued answers.
OrdersPlayer::OrdersPlayer(OrdersScript script, GameState& state, RecordingFrontend& ui,
                           std::filesystem::path save_dir, std::ostream& warnings)
    : OrdersPlayer(std::move(script), state, ui, ui, std::move(save_dir), warnings) {}

// The context starts with no window session, answers or names.
OrdersPlayer::OrdersPlayer(OrdersScript script, GameState& state, Frontend& asks,
                           RecordingFrontend& queue, std::filesystem::path save_dir,
                           std::ostream& warnings)
    : script_(std::move(script)),
      context_{state, asks, queue, std::move(save_dir), {}, {}, {}, {}, {}, {}, {}},
      warnings_(warnings) {}

// Same "file:line:" form as parse errors, with "warning" in place of "error".
void OrdersPlayer::Warn(int line, const std::string& text) {
    warnings_ << script_.File << ":" << line << ": warning: " << text << "\n";
}

// Null when the script has no block for the current turn.
const std::vector<ScriptOrder>* OrdersPlayer::Block() const {
    const auto found = script_.Turns.find(turn_);
    return found == script_.Turns.end() ? nullptr : &found->second;
}

// Turns is ordered by turn number, so the last key is the highest turn; 0 for a script without
// turns.
int OrdersPlayer::LastTurn() const { return script_.Turns.empty() ? 0 : script_.Turns.rbegin()->first; }

// Returns true when an "end" order was reached and the turn should end, false when the block ran
// out or does not exist. next_ survives between calls, so TakeReply and FinishTurn continue after
// the "end".
bool OrdersPlayer::PlayTurn() {
    // Called again in the same turn (a game that did not go on), it goes on
    // where it stopped.
    if (context_.State.Turn != turn_) {
        turn_ = context_.State.Turn;
        next_ = 0;
    }
    const std::vector<ScriptOrder>* orders = Block();
    if (orders == nullptr) return false;
    int window_line = 0;
    while (next_ < orders->size()) {
        const ScriptOrder& order = (*orders)[next_++];
        const OrderVerb* verb = FindOrderVerb(order.Verb);
        // "end" is checked before the null test; it stops the block at once and skips the
        // end-of-block window cleanup.
        if (order.Verb == "end") {
            verb->Run(context_, order);
            return true;
        }
        // Orders whose verb is not in the table are passed over.
        if (verb == nullptr) continue;
        // The line of the last order that opens a window is kept so warnings about windows left
        // open point at it.
        if (order.Verb == "formation" || order.Verb == "launch" || order.Verb == "split" ||
            order.Verb == "join")
            window_line = order.Line;
        const OrderRefusal refusal = verb->Run(context_, order);
        if (refusal) Warn(order.Line, order.Verb + ": " + *refusal + "; skipped");
        // Answers collected by consecutive "answer" lines serve only the next other order, whether
        // it was refused or not.
        if (order.Verb != "answer") {
            context_.Answers.clear();
            context_.Queue.ClearAnswers();
        }
    }
    // A log's last turn stops where the player stopped, windows and all.
    if (!script_.IsLog()) CloseWindowsLeftOpen(window_line);
    return false;
}

// Warnings carry the line that opened a window, or 0 when no opening order ran in this call.
void OrdersPlayer::CloseWindowsLeftOpen(int window_line) {
    // The turn cannot end with the formation window open: it closes unchanged.
    if (context_.Formation || context_.Launch) {
        Warn(window_line, "the strike-group window was still open at the end of the turn; closed without changes");
        if (context_.Launch) context_.Launch->Close();
        context_.Formation.reset();
        context_.Launch.reset();
    }
    // Ships already moved stay moved, as when the window's close box is used.
    if (context_.Reorganisation) {
        Warn(window_line, "the reorganisation window was still open at the end of the turn; closed without 決定");
        // Ship moves already made stay; only the name boxes are not stored.
        CloseReorganisation(context_, false);
    }
}

// Only the next order is looked at: it must be a "reply" of this kind, and its words after the
// kind are returned. Anything else leaves next_ alone and gives nothing, so the question falls
// back to the front end.
std::optional<std::vector<std::string>> OrdersPlayer::TakeReply(std::string_view kind) {
    const std::vector<ScriptOrder>* orders = Block();
    if (orders == nullptr || next_ >= orders->size()) return std::nullopt;
    const ScriptOrder& reply = (*orders)[next_];
    // Every "reply" has at least one argument, so front() always holds the kind.
    if (reply.Verb != "reply" || reply.Args.front() != kind) return std::nullopt;
    ++next_;
    return std::vector<std::string>(reply.Args.begin() + 1, reply.Args.end());
}

// Reply lines right after the turn end that no question took are warned about and skipped, up to
// the first non-reply order.
void OrdersPlayer::FinishTurn() {
    const std::vector<ScriptOrder>* orders = Block();
    while (orders != nullptr && next_ < orders->size() && (*orders)[next_].Verb == "reply") {
        Warn((*orders)[next_].Line, "reply: the turn end asked no such question; skipped");
        ++next_;
    }
}

}  // namespace velmora
