/*
 * Carries out the player's map orders on GameState and the shared MapOverlay, and keeps a text log
 * of them in state.Orders. MapClick dispatches on state.MapMode, which OrderMove and the sector
 * orders set, and calls unlogged helpers that move waypoints or flip sector flags. The public
 * order functions log a line first and then call the same helpers. RedrawMapView clears the
 * overlay before the front end redraws, so overlay drawings last only until the next redraw, while
 * ModeOverlay rebuilds the sector view from the fleet's flags. LogWord and FromLogWord turn free
 * text into words without spaces and back.
 */
#include "orders/orders.h"

#include <algorithm>
#include <charconv>

#include "chart/geometry.h"
#include "combat/asw.h"
#include "orders/map_hints.h"
#include "orders/save_slots.h"
#include "scenario/save_game.h"
#include "turn/turn_sequence.h"

namespace velmora {
namespace {

constexpr std::string_view kTargetListCaption = "目標";
constexpr std::string_view kDistanceCaption = "距離表示";
constexpr std::string_view kDistancePrompt = "距離を入力してください。";

bool IsComputerMarkerInSight(const GameState& state, const TFleet& marker) {
    return marker.Side != state.PlayerSide && marker.Active != 0 && marker.DetectLevel > 0;
}

bool Listed(const std::vector<InspectEntry>& list, int index) {
    return std::any_of(list.begin(), list.end(),
                       [index](const InspectEntry& e) { return e.Index == index; });
}

// True when the marker is within kInspectRadius of p and tracks the fleet at table index fleet.
bool NearAndTracking(const TFleet& marker, Point p, int fleet) {
    return MapDistance(marker.Position, p) <= kInspectRadius && marker.TrackedFleet == fleet;
}

int SearchRadius(const GameState& state, const TFleet& fleet) {
    return AircraftRange(state, fleet.ScoutType);
}

int AswWedgeRadius(const GameState& state, const TFleet& fleet) {
    // With no ASW aircraft aboard, wedges use the fallback radius.
    return AswAircraftAboard(fleet) > 0 ? AswRange(state, fleet) : kAswFallbackRadius;
}

void AddAll(MapOverlay& overlay, std::vector<MapDrawing> drawings) {
    for (MapDrawing& d : drawings) overlay.Add(std::move(d));
}

// Toggles the flag of the sector containing p; kNoSector when none does.
int ToggleSector(const TFleet& fleet, Point p, int search_radius,
                 std::array<std::uint8_t, 8>& flags) {
    const int s = SectorOf(fleet.Position, p, search_radius);
    if (s < 0 || s >= 8) return kNoSector;
    std::uint8_t& flag = flags[static_cast<std::size_t>(s)];
    // Any nonzero flag becomes 0, and 0 becomes 1.
    flag = flag == 0 ? 1 : 0;
    return s;
}

// Reads the number the player typed; -1 when it is not a whole number.
int ParseRadius(const std::string& text) {
    int value = -1;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes no leading blanks or plus sign. A trailing character, empty text or an
    // out-of-range number leaves ec set or ptr short, so "12a" gives -1. A minus sign does parse,
    // and the caller rejects the negative result.
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return -1;
    return value;
}

std::string WaypointRefusal() {
    return "航路点は " + std::to_string(kMaxPlayerWaypoints) + " 個までです";
}

std::string OutsideSearchRadius(const GameState& state) {
    const TFleet* fleet = SelectedFleetRecord(state);
    // With no selected fleet, the message gives radius 0.
    const int radius = fleet != nullptr ? SearchRadius(state, *fleet) : 0;
    return "索敵範囲（半径 " + std::to_string(radius) + "）の外です";
}

void LeaveSectorMode(GameState& state, Frontend& ui, MapOverlay& overlay) {
    // Setting normal mode and redrawing drops the sector circle and wedges.
    state.MapMode = kMapModeNormal;
    RedrawMapView(ui, overlay);
}

}  // namespace

// Returns the lowest index among active player fleets, or kNoFleet.
int FirstPlayerFleet(const GameState& state) {
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& f = state.FleetTable[static_cast<std::size_t>(i)];
        if (f.Active != 0 && f.Side == state.PlayerSide) return i;
    }
    return kNoFleet;
}

int AircraftRange(const GameState& state, int type_index) {
    return state.AircraftTypeAt(type_index).Range;
}

TFleet* SelectedFleetRecord(GameState& state) {
    // Only the index is checked, so an inactive fleet is still returned; callers test Active where
    // it matters.
    if (state.SelectedFleet >= kFleetCount) return nullptr;
    return &state.FleetTable[state.SelectedFleet];
}

const TFleet* SelectedFleetRecord(const GameState& state) {
    if (state.SelectedFleet >= kFleetCount) return nullptr;
    return &state.FleetTable[state.SelectedFleet];
}

void RecordOrder(GameState& state, std::string line) {
    // With no game running, orders are not logged; each line keeps the turn it was given in.
    if (state.MapMode == kMapModeNoGame) return;
    state.Orders.Lines.push_back({state.Turn, std::move(line)});
}

std::string_view ButtonWord(MouseButton button) {
    switch (button) {
        case MouseButton::kLeft:
            return "left";
        case MouseButton::kRight:
            return "right";
        case MouseButton::kMiddle:
            // kMiddle and any value outside the enum fall out of the switch to "middle".
            break;
    }
    return "middle";
}

std::optional<MouseButton> ButtonFromWord(std::string_view word) {
    // Tries each button's word in turn, so any word ButtonWord does not produce gives nullopt.
    for (MouseButton b : {MouseButton::kLeft, MouseButton::kRight, MouseButton::kMiddle}) {
        if (ButtonWord(b) == word) return b;
    }
    return std::nullopt;
}

std::string LogWord(std::string_view text) {
    // A lone "%" stands for empty text. It cannot arise otherwise, because a '%' byte is always
    // escaped.
    if (text.empty()) return "%";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string word;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes up to space, '#', '%' and DEL become '%' plus two upper-case hex digits, so "a b"
        // becomes "a%20b". Bytes from 0x80 up pass through unchanged.
        if (byte <= 0x20 || c == '#' || c == '%' || byte == 0x7F) {
            word += '%';
            word += kHex[byte >> 4];
            word += kHex[byte & 15];
        } else {
            word += c;
        }
    }
    return word;
}

std::optional<std::string> FromLogWord(std::string_view word) {
    // This reverses LogWord: "a%20b" gives "a b".
    if (word == "%") return std::string();
    std::string text;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            text += word[i];
            continue;
        }
        unsigned value = 0;
        // A '%' needs two more characters after it; a short or non-hex escape makes the whole word
        // invalid.
        if (i + 3 > word.size()) return std::nullopt;
        auto [ptr, ec] = std::from_chars(word.data() + i + 1, word.data() + i + 3, value, 16);
        if (ec != std::errc() || ptr != word.data() + i + 3) return std::nullopt;
        text += static_cast<char>(value);
        // Skips the two hex digits; the loop's ++i passes the last one.
        i += 2;
    }
    return text;
}

namespace {

bool PlaceWaypoint(GameState& state, Point p) {
    TFleet* fleet = SelectedFleetRecord(state);
    if (fleet == nullptr) return false;
    // Clamping to kRouteSlots - 1 leaves room to shift every kept waypoint up one place within
    // Route.
    const int length = std::clamp(fleet->RouteLength, 0, kRouteSlots - 1);
    if (length >= kMaxPlayerWaypoints) return false;
    // Route[0] is the newest waypoint: the older ones move up one place.
    std::copy_backward(fleet->Route.begin(), fleet->Route.begin() + length,
                       fleet->Route.begin() + length + 1);
    // With [A, B] and length 2, placing C gives [C, A, B] and length 3.
    fleet->Route[0] = p;
    fleet->RouteLength = length + 1;
    return true;
}

bool DropNewestWaypoint(GameState& state) {
    TFleet* fleet = SelectedFleetRecord(state);
    if (fleet == nullptr || fleet->RouteLength <= 0) return false;
    const int length = std::min(fleet->RouteLength, kRouteSlots);
    // Shifts the older waypoints down over Route[0]: [C, A, B] becomes [A, B] with length 2, and
    // the old last slot keeps a stale copy beyond RouteLength.
    std::copy(fleet->Route.begin() + 1, fleet->Route.begin() + length, fleet->Route.begin());
    fleet->RouteLength = length - 1;
    return true;
}

int ToggleSectorAt(GameState& state, Point p, MapOverlay& overlay) {
    TFleet* fleet = SelectedFleetRecord(state);
    if (fleet == nullptr) return kNoSector;
    const int radius = SearchRadius(state, *fleet);
    const int s = ToggleSector(*fleet, p, radius, fleet->SearchSectors);
    // Only the wedge of the toggled sector is added to the overlay.
    if (s != kNoSector) AddAll(overlay, SectorWedge(*fleet, radius, s));
    return s;
}

}  // namespace

bool SelectFleet(GameState& state, Frontend& ui, int n) {
    // The order is logged before the checks, so a refused selection is logged too.
    RecordOrder(state, "select " + std::to_string(n));
    if (n < 0 || n >= kFleetCount) return false;
    if (state.FleetTable[static_cast<std::size_t>(n)].Active == 0) return false;
    state.SelectedFleet = static_cast<std::uint8_t>(n);
    ui.RefreshPalette();
    return true;
}

// Given outside a map click (the commander, the Backspace key), these orders
// are logged on their own; a map click logs itself and calls the unlogged ones.
bool AddWaypoint(GameState& state, Point p) {
    RecordOrder(state, "waypoint " + std::to_string(p.X) + " " + std::to_string(p.Y));
    return PlaceWaypoint(state, p);
}

bool RemoveNewestWaypoint(GameState& state) {
    RecordOrder(state, "unwaypoint");
    return DropNewestWaypoint(state);
}

int ToggleSearchSector(GameState& state, Point p, MapOverlay& overlay) {
    RecordOrder(state, "toggle-sector " + std::to_string(p.X) + " " + std::to_string(p.Y));
    return ToggleSectorAt(state, p, overlay);
}

int ToggleAswSector(GameState& state, Point p, MapOverlay& overlay) {
    // Unlike ToggleSearchSector, this logs nothing. The sector is found within the search radius,
    // but its wedge is drawn at the ASW radius.
    TFleet* fleet = SelectedFleetRecord(state);
    if (fleet == nullptr) return kNoSector;
    const int s = ToggleSector(*fleet, p, SearchRadius(state, *fleet), fleet->AswSectors);
    if (s != kNoSector) AddAll(overlay, SectorWedge(*fleet, AswWedgeRadius(state, *fleet), s));
    return s;
}

std::vector<InspectEntry> InspectionList(GameState& state, Point p) {
    std::vector<InspectEntry> list;
    for (int i = 0; i < kFleetCount; ++i) {
        // A marker tracking this fleet may come before it, on an even draw...
        for (int j = 0; j < kContactCount; ++j) {
            const TFleet& marker = state.ContactTable[static_cast<std::size_t>(j)];
            if (!IsComputerMarkerInSight(state, marker)) continue;
            const int draw = state.Roll(100);
            if (draw < 50 && NearAndTracking(marker, p, i)) {
                list.push_back({marker.Designation.str(), kMarkerIndexBase + j});
            }
        }
        const TFleet& fleet = state.FleetTable[static_cast<std::size_t>(i)];
        // Only detected fleets of other sides within kInspectRadius of p are listed.
        if (fleet.Side != state.PlayerSide && fleet.Active != 0 && fleet.DetectLevel > 0 &&
            MapDistance(fleet.Position, p) <= kInspectRadius) {
            list.push_back({fleet.Designation.str(), i});
        }
        // ...otherwise after it, so the order never gives the real fleet away.
        for (int j = 0; j < kContactCount; ++j) {
            const TFleet& marker = state.ContactTable[static_cast<std::size_t>(j)];
            if (!IsComputerMarkerInSight(state, marker) || !NearAndTracking(marker, p, i)) continue;
            // Listed stops a marker already placed ahead of its fleet from appearing twice.
            if (!Listed(list, kMarkerIndexBase + j)) {
                list.push_back({marker.Designation.str(), kMarkerIndexBase + j});
            }
        }
    }
    return list;
}

void InspectFleets(GameState& state, Frontend& ui, Point p) {
    const std::vector<InspectEntry> list = InspectionList(state, p);
    if (list.empty()) return;
    std::vector<std::string> names;
    names.reserve(list.size());
    for (const InspectEntry& e : list) names.push_back(e.Name);
    const int picked = ui.PickTarget(kTargetListCaption, names);
    // A pick outside the list's range does nothing.
    if (picked < 0 || picked >= static_cast<int>(list.size())) return;
    const int index = list[static_cast<std::size_t>(picked)].Index;
    // Entries at or above kMarkerIndexBase name a contact slot, offset by that base.
    if (index >= kMarkerIndexBase) {
        ui.ShowSearchInfo(state.ContactTable[static_cast<std::size_t>(index - kMarkerIndexBase)]);
    } else {
        ui.ShowSearchInfo(state.FleetTable[static_cast<std::size_t>(index)]);
    }
}

void RedrawMapView(Frontend& ui, MapOverlay& overlay) {
    // Clearing first means every redraw drops the overlay's extra drawings.
    overlay.Clear();
    ui.RedrawMap();
}

MapClickResult MapClick(GameState& state, Frontend& ui, MapOverlay& overlay, MouseButton button,
                        Point click) {
    // The mode goes with the click: Esc and the windows change it without an order.
    RecordOrder(state, "click " + std::to_string(state.MapMode) + " " +
                           std::string(ButtonWord(button)) + " " + std::to_string(click.X) + " " +
                           std::to_string(click.Y));
    MapClickResult result;
    // A right click asks for the popup in every mode, alongside whatever the mode does below.
    if (button == MouseButton::kRight) {
        result.OpenPopup = true;
        result.PopupAt = click;
    }
    if (state.MapMode == kMapModeNormal && button == MouseButton::kLeft) {
        const int own = OwnFleetAt(state, click);
        // A left click on another own fleet selects it; the selection logs its own line after the
        // click's.
        if (own != kNoFleet && own != state.SelectedFleet && SelectFleet(state, ui, own))
            RedrawMapView(ui, overlay);
    }
    if (state.MapMode == kMapModeMove) {
        if (button == MouseButton::kRight) {
            // In move mode, a right click only removes the newest waypoint and returns before any
            // inspection.
            if (DropNewestWaypoint(state)) RedrawMapView(ui, overlay);
            return result;
        }
        if (SelectedFleetRecord(state) != nullptr) {
            // With a full route the click is refused and returns at once; without a selected fleet
            // it falls through to inspection.
            if (!PlaceWaypoint(state, click)) {
                result.Refusal = WaypointRefusal();
                return result;
            }
            RedrawMapView(ui, overlay);
        }
    }
    // A toggled sector redraws the map with exactly the sectors now set.
    if (state.MapMode == kMapModeSearch) {
        if (button == MouseButton::kLeft) {
            if (ToggleSectorAt(state, click, overlay) != kNoSector) {
                RedrawMapView(ui, overlay);
            } else if (SelectedFleetRecord(state) != nullptr) {
                // Only a click made with a fleet selected is told that it fell outside the radius.
                result.Refusal = OutsideSearchRadius(state);
            }
        } else {
            LeaveSectorMode(state, ui, overlay);
        }
    }
    if (state.MapMode == kMapModeAswSearch) {
        if (button == MouseButton::kLeft) {
            if (ToggleAswSector(state, click, overlay) != kNoSector) {
                RedrawMapView(ui, overlay);
            } else if (SelectedFleetRecord(state) != nullptr) {
                result.Refusal = OutsideSearchRadius(state);
            }
        } else {
            LeaveSectorMode(state, ui, overlay);
        }
    }
    // The symbols sit 8 pixels up and left of the fleet positions.
    const Point p{click.X - 8, click.Y - 8};
    if (state.MapMode == kMapModeAirRaidTarget || state.MapMode == kMapModeAswTarget) {
        // In the two target modes, the click is handed back for the caller to resolve.
        result.TargetPoint = p;
    }
    // Each mode test reads MapMode afresh. Any click other than left in a sector mode switches to
    // normal mode, so it also reaches this inspection.
    if (state.MapMode == kMapModeNormal || state.MapMode == kMapModeMove)
        InspectFleets(state, ui, p);
    return result;
}

std::vector<MapDrawing> ModeOverlay(const GameState& state) {
    const TFleet* fleet = SelectedFleetRecord(state);
    if (fleet == nullptr) return {};
    // The circle says where a click sets a sector, the wedges what is set.
    std::vector<MapDrawing> out;
    if (state.MapMode == kMapModeSearch) {
        out = SectorWedges(*fleet, SearchRadius(state, *fleet), fleet->SearchSectors);
    } else if (state.MapMode == kMapModeAswSearch) {
        out = SectorWedges(*fleet, AswWedgeRadius(state, *fleet), fleet->AswSectors);
    } else {
        return out;
    }
    // The circle is put first so the wedges follow it in the list; other modes return empty before
    // this point.
    out.insert(out.begin(), DistanceCircle(*fleet, SearchRadius(state, *fleet)));
    return out;
}

int OwnFleetAt(const GameState& state, Point p) {
    const int half = kMapSymbolSize / 2;
    // Searching from the highest index means the later fleet wins where symbols overlap. The box
    // is half-open: the left and top edges count, but the right and bottom edges do not.
    for (int i = kFleetCount - 1; i >= 0; --i) {
        const TFleet& f = state.FleetTable[static_cast<std::size_t>(i)];
        if (f.Active == 0 || f.Side != state.PlayerSide) continue;
        if (p.X >= f.Position.X - half && p.X < f.Position.X + half && p.Y >= f.Position.Y - half &&
            p.Y < f.Position.Y + half)
            return i;
    }
    return kNoFleet;
}

bool OrderMove(GameState& state, Frontend& ui, MapOverlay& overlay) {
    // No order line is written here; the mode travels in the log with each click.
    if (SelectedFleetRecord(state) == nullptr) return false;
    state.MapMode = kMapModeMove;
    RedrawMapView(ui, overlay);
    return true;
}

bool OrderSearchSectors(GameState& state, MapOverlay& overlay) {
    const TFleet* fleet = SelectedFleetRecord(state);
    if (fleet == nullptr) return false;
    state.MapMode = kMapModeSearch;
    // Drawn over a fresh map, so pressing it again shows the same sectors.
    overlay.Clear();
    AddAll(overlay, ModeOverlay(state));
    return true;
}

bool OrderAswSearchSectors(GameState& state, MapOverlay& overlay) {
    const TFleet* fleet = SelectedFleetRecord(state);
    if (fleet == nullptr) return false;
    state.MapMode = kMapModeAswSearch;
    overlay.Clear();
    AddAll(overlay, ModeOverlay(state));
    return true;
}

std::optional<int> OrderDistance(GameState& state, Frontend& ui, MapOverlay& overlay) {
    RecordOrder(state, "distance");
    const TFleet* fleet = SelectedFleetRecord(state);
    if (fleet == nullptr) return std::nullopt;
    // The redraw clears any earlier distance circle before the new one is added.
    RedrawMapView(ui, overlay);
    // A cancelled input leaves "0": a circle of radius 0.
    std::string value = "0";
    ui.AskNumber(kDistanceCaption, kDistancePrompt, value, kDistanceMaximum);
    const int a = ParseRadius(value);
    // Text that is not a whole number, or is negative, draws nothing.
    if (a < 0) return std::nullopt;
    // The input window holds the value at the maximum; a front end that does
    // not must not make the box overflow.
    const int radius = std::min(a, kDistanceMaximum);
    overlay.Add(DistanceCircle(*fleet, radius));
    overlay.Add(DistanceLabel(*fleet, radius));
    return radius;
}

void OrderWeather(const GameState& state, MapOverlay& overlay) {
    // Added on top of the overlay without clearing it; the next redraw removes it.
    AddAll(overlay, WeatherDrawings(state));
}

bool PopupCancel(GameState& state, Frontend& ui, MapOverlay& overlay) {
    // Acts only when the fleet view is open, and closing the view redraws the map.
    if (state.FleetViewOpen == 0) return false;
    state.FleetViewOpen = 0;
    RedrawMapView(ui, overlay);
    return true;
}

void MouseMoved(GameState& state, Frontend& ui, Point p) {
    state.MouseX = p.X;
    state.MouseY = p.Y;
    // Stores the pointer position in the state, then refreshes the caption.
    UpdateCaption(state, ui);
}

bool OrderEndTurn(GameState& state, Frontend& ui) {
    // A second turn end is refused while one runs: it is no order.
    // The map mode goes with it: Esc changes it without an order.
    if (!state.TurnEndRunning) RecordOrder(state, "end " + std::to_string(state.MapMode));
    return EndTurn(state, ui);
}

bool OrderSave(const GameState& state, Frontend& ui, const std::filesystem::path& dir, int slot) {
    // Saving writes no order line.
    return SaveGame(state, ui, dir, slot);
}

bool OrderLoad(GameState& state, Frontend& ui, const std::filesystem::path& dir, int slot) {
    if (!LoadSlotWithScenario(state, ui, dir, slot)) return false;
    // The selection is not saved: keep it only while it names a fleet in play.
    if (state.SelectedFleet >= kFleetCount || state.FleetTable[state.SelectedFleet].Active == 0) {
        state.SelectedFleet = static_cast<std::uint8_t>(FirstPlayerFleet(state));
    }
    // The save restored the log up to it; the selection is not in the file.
    RecordOrder(state, "# " + SlotName(slot) + " loaded");
    RecordOrder(state, "selected " + std::to_string(state.SelectedFleet));
    ui.RefreshPalette();
    return true;
}

}  // namespace velmora
