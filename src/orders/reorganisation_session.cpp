/*
 * Runs the reorganisation window's session. Split or Join opens a session on the selected fleet's
 * pair. The picks and MoveRight/MoveLeft shift ships between the pair, Decide writes the four
 * names, and Close settles Active, the position and the selection. Each public action calls
 * RecordOrder first, so the order is logged even when the action then refuses.
 */
#include "orders/reorganisation_session.h"

#include <algorithm>

#include "orders/orders.h"

namespace velmora {
namespace {

std::vector<std::string> ShipNames(const TFleet& fleet) {
    std::vector<std::string> names;
    const int count = std::clamp(fleet.ShipCount, 0, kShipSlots);
    for (int i = 0; i < count; ++i) names.push_back(fleet.Ships[static_cast<std::size_t>(i)].Name.str());
    return names;
}

bool HasShips(const TFleet& fleet) { return fleet.ShipCount > 0; }

}  // namespace

std::optional<ReorganisationSession> ReorganisationSession::Split(GameState& state) {
    // The order is logged before the checks, so a refused open still appears in the log.
    RecordOrder(state, "open-split");
    const TFleet* selected = SelectedFleetRecord(state);
    if (selected == nullptr) return std::nullopt;
    // When SplitFleet yields no pair, no session opens.
    const auto pair = SplitFleet(state, state.SelectedFleet);
    if (!pair) return std::nullopt;
    return ReorganisationSession(*pair, true);
}

std::optional<ReorganisationSession> ReorganisationSession::Join(GameState& state, Frontend& ui) {
    RecordOrder(state, "open-join");
    if (SelectedFleetRecord(state) == nullptr) return std::nullopt;
    // JoinFleets asks through ui for the partner; without a pair the window does not open.
    const auto pair = JoinFleets(state, ui, state.SelectedFleet);
    if (!pair) return std::nullopt;
    return ReorganisationSession(*pair, false);
}

std::vector<std::string> ReorganisationSession::LeftShips(const GameState& state) const {
    return ShipNames(state.Fleet(pair_.Left));
}

std::vector<std::string> ReorganisationSession::RightShips(const GameState& state) const {
    return ShipNames(state.Fleet(pair_.Right));
}

ReorganisationNames ReorganisationSession::OpeningNames(
    const GameState& state, const ReorganisationNames& previous) const {
    const TFleet& left = state.Fleet(pair_.Left);
    // Starting from previous lets a split keep the right boxes as they were; at a join all four
    // are overwritten from the fleets.
    ReorganisationNames names = previous;
    names.LeftCommander = left.Commander.str();
    names.LeftName = left.Name.str();
    if (!split_) {
        const TFleet& right = state.Fleet(pair_.Right);
        names.RightCommander = right.Commander.str();
        names.RightName = right.Name.str();
    }
    return names;
}

bool ReorganisationSession::Move(GameState& state, int pick, int source, int destination) {
    // CanMoveShip is tested first, so a refused move leaves both fleets untouched.
    if (!CanMoveShip(state, state.Fleet(source), pick, state.Fleet(destination))) return false;
    return MoveShipWithAircraft(state, pick, source, destination);
}

bool ReorganisationSession::MoveRight(GameState& state) {
    // The pick is logged and kept even when the move fails; repeating the move takes whatever ship
    // now sits on that row.
    RecordOrder(state, "ship-right " + std::to_string(leftPick_));
    return Move(state, leftPick_, pair_.Left, pair_.Right);
}

bool ReorganisationSession::MoveLeft(GameState& state) {
    RecordOrder(state, "ship-left " + std::to_string(rightPick_));
    return Move(state, rightPick_, pair_.Right, pair_.Left);
}

void ReorganisationSession::Decide(GameState& state, const ReorganisationNames& names) const {
    RecordOrder(state, "reorg-decide " + LogWord(names.LeftCommander) + " " +
                           LogWord(names.LeftName) + " " + LogWord(names.RightCommander) + " " +
                           LogWord(names.RightName));
    TFleet& left = state.Fleet(pair_.Left);
    TFleet& right = state.Fleet(pair_.Right);
    left.Commander = names.LeftCommander;
    left.Name = names.LeftName;
    right.Commander = names.RightCommander;
    right.Name = names.RightName;
}

void ReorganisationSession::Close(GameState& state, Frontend& ui) const {
    RecordOrder(state, "reorg-close");
    TFleet& left = state.Fleet(pair_.Left);
    TFleet& right = state.Fleet(pair_.Right);
    // A right fleet with ships becomes active at the left fleet's position, so a split-off fleet
    // appears where its parent is; an emptied one is deactivated.
    if (HasShips(right)) {
        right.Active = 1;
        right.Position = left.Position;
    } else {
        right.Active = 0;
    }
    if (HasShips(left)) {
        left.Active = 1;
    } else {
        // An emptied left fleet is deactivated and the selection is reset to FirstPlayerFleet.
        left.Active = 0;
        state.SelectedFleet = static_cast<std::uint8_t>(FirstPlayerFleet(state));
    }
    // The fleet tree shows the new fleet and the names at once.
    ui.RefreshPalette();
    ui.RedrawMap();
}

}  // namespace velmora
