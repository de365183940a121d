/*
 * Carries out one turn end on a shared GameState: EndTurn runs the phases in a fixed order, from
 * the computer's orders and movement through air, surface and ground combat to the clock, the
 * turn's events and retreats. A guard keeps a second EndTurn from starting while one runs. Phases
 * that draw from state.Roll draw in this order, so the order of steps also fixes the order of
 * those draws. AdvanceClock moves the hour and turn and fires what is tied to them: contact
 * markers at 18, winds every sixth hour, storms on even hours and the victory evaluation once at
 * the last turn.
 */
#include "turn/turn_sequence.h"

#include <algorithm>
#include <cstdint>

#include "air/air_turn.h"
#include "combat/air_strikes.h"
#include "combat/combat_turn.h"
#include "enemy/enemy_turn.h"
#include "model/fleet_ops.h"
#include "model/limits.h"
#include "chart/movement.h"
#include "turn/turn_events.h"
#include "turn/victory.h"
#include "chart/weather.h"

namespace velmora {
namespace {

// RetreatCheck does nothing before turn 11.
constexpr int kFirstRetreatTurn = 11;
// Player fleets with Y below 20 are asked to retreat; computer fleets with Y above kMapHeight - 20
// leave without asking.
constexpr int kRetreatMargin = 20;
// Given to the side opposite the fleet that held the captured installation.
constexpr int kCapturePoints = 500;
// The DeckState that CaptureOrRelease treats as a successful capture.
constexpr std::uint8_t kInstallationDestroyed = 4;
constexpr int kMarkerRefreshHour = 18;

// Clears TurnEndRunning however the turn end leaves.
class TurnEndGuard {
  public:
    // The flag is set in the constructor and cleared in the destructor, so a return or exception
    // out of EndTurn still clears it. Copying is deleted so that only one guard clears it.
    explicit TurnEndGuard(GameState& state) : state_(state) { state_.TurnEndRunning = true; }
    ~TurnEndGuard() { state_.TurnEndRunning = false; }
    TurnEndGuard(const TurnEndGuard&) = delete;
    TurnEndGuard& operator=(const TurnEndGuard&) = delete;

  private:
    GameState& state_;
};

// Clamped to 0..kShipSlots, so a negative or oversized ShipCount never indexes past Ships.
int ShipsIn(const TFleet& fleet) {
    return std::clamp(fleet.ShipCount, 0, kShipSlots);
}

// Lowers DetectLevel by one per turn end for an active fleet that was not seen this turn and holds
// no installation, and never below 0. Example: level 3 left unseen for three turn ends reaches 0.
void DecayDetection(const GameState& state, TFleet& record) {
    if (record.Active && record.SeenThisTurn == 0 && !FleetHasInstallation(state, record) &&
        record.DetectLevel > 0) {
        --record.DetectLevel;
    }
}

// The decay must run before SeenThisTurn is cleared, because the decay reads it; SeenThisTurn is
// cleared only on active fleets.
void ResetFleetForTurn(const GameState& state, TFleet& fleet) {
    DecayDetection(state, fleet);
    fleet.TypeSuppression.fill(0);
    fleet.TypeSuppressionTail.fill(0);
    if (fleet.Active) fleet.SeenThisTurn = 0;
    fleet.TurnScratch = 0;
    RefreshFlagshipWeapon(state, fleet);
}

// Y of the jitter is drawn before X, as the marker rules have it.
Point Jittered(GameState& state, Point p) {
    // Sums are kept in 64 bits so that the offsets cannot overflow an int32 coordinate; keep
    // clamps the result back into range. Each coordinate takes two draws, Y before X, so each
    // point uses four draws.
    std::int64_t y = std::int64_t{p.Y} + state.Roll(30);
    y -= state.Roll(30);
    std::int64_t x = std::int64_t{p.X} + state.Roll(30);
    x -= state.Roll(30);
    auto keep = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return {keep(x), keep(y)};
}

// Markers go back out around the computer's fleets 12..16, three to a fleet.
void RefreshContactMarkers(GameState& state) {
    // Markers are slots 1..14, and slot 0 is untouched. Tracing u gives: 1 and 2 track fleet 12, 3
    // to 5 track 13, 6 to 8 track 14, 9 to 11 track 15, and 12 to 14 track 16.
    int tracked = 12;
    for (int u = 1; u <= 14; ++u) {
        if (u % 3 == 0) tracked = 12 + u / 3;
        const TFleet& fleet = state.Fleet(tracked);
        TFleet& marker = state.ContactTable[static_cast<std::size_t>(u)];
        marker.Active = 1;
        marker.DetectLevel = 0;
        marker.TrackedFleet = static_cast<std::uint8_t>(tracked);
        marker.Side = kComputerSideValue;
        marker.Position = Jittered(state, fleet.Position);
        marker.Destination = Jittered(state, fleet.Destination);
    }
}

bool IsWindHour(int hour) {
    return hour == 6 || hour == 12 || hour == 18 || hour == 24;
}

// A destroyed installation is captured only on its CaptureTurn, and a later CaptureTurn returns
// with no message. Any other state counts as a failure, and CaptureTurn = -1 keeps
// BaseCaptureCheck from looking at that ship again.
void CaptureOrRelease(GameState& state, const TFleet& fleet, TShip& ship, Frontend& frontend) {
    if (ship.DeckState == kInstallationDestroyed) {
        if (ship.CaptureTurn != state.Turn) return;
        frontend.MessageOk("基地制圧成功", ship.Name + "の制圧に成功しました。");
        if (fleet.Side == state.PlayerSide) {
            state.ComputerScore += kCapturePoints;
        } else {
            state.PlayerScore += kCapturePoints;
        }
        return;
    }
    frontend.MessageOk("基地制圧失敗", ship.Name + "の制圧に失敗しました。");
    ship.CaptureTurn = -1;
}

}  // namespace

// Returns false without doing anything when a turn end is already running. Housekeeping comes
// after DetectionStep, and the clock advances after CloseTurn and the redraw, so the turn events
// and the retreat check see the new hour and turn.
bool EndTurn(GameState& state, Frontend& frontend) {
    if (state.TurnEndRunning) return false;
    TurnEndGuard guard(state);

    frontend.SetTurnEndEnabled(false);
    ComputerFleetOrders(state, frontend);
    MoveFleets(state);
    SetSearchSectors(state, frontend);
    ComputerAirOperations(state, frontend);
    ResolveAirStrikes(state, frontend);
    ResolveSurfaceEncounters(state, frontend);
    RetireEmptyFleets(state);
    RecoverAircraft(state, frontend);
    AdvanceAirUnits(state, frontend);
    DetectionStep(state, frontend);
    FleetHousekeeping(state);
    LandingStep(state, frontend);
    GroundCombatStep(state, frontend);
    BaseCaptureCheck(state, frontend);
    DamageControlStep(state, frontend);
    RerollSuppression(state);
    CloseTurn(state, frontend);
    frontend.RedrawMap();
    AdvanceClock(state, frontend);
    RunTurnEvents(state, frontend);
    RetreatCheck(state, frontend);
    frontend.SetTurnEndEnabled(true);
    UpdateCaption(state, frontend);
    return true;
}

// Hours 5 and 19 are tested before the night range; hours 6..18 are day.
std::string_view DayPhase(int hour) {
    if (hour == 5) return "払暁";
    if (hour == 19) return "薄暮";
    if (hour < 6 || hour > 18) return "夜間";
    return "昼間";
}

// Example: Turn 3 at hour 12 gives "Velmora 3ターン 12時 昼間 X:… Y:…".
std::string CaptionText(const GameState& state) {
    return "Velmora " + std::to_string(state.Turn) + "ターン " + std::to_string(state.Hour) +
           "時 " + std::string(DayPhase(state.Hour)) + " X:" + std::to_string(state.MouseX) +
           " Y:" + std::to_string(state.MouseY);
}

void UpdateCaption(const GameState& state, Frontend& frontend) {
    frontend.SetCaption(CaptionText(state));
}

// Example: hour 24 becomes 25, which wraps to 1. The turn stops rising at kLastPlayableTurn, and
// VictoryShown makes the victory evaluation run only once.
void AdvanceClock(GameState& state, Frontend& frontend) {
    ++state.Hour;
    // 24 wraps to 1; an hour off the clock (a broken save) restarts there too.
    if (state.Hour > 24 || state.Hour < 1) state.Hour = 1;
    // The clock stops at the last turn a game can play rather than overflow.
    if (state.Turn < limits::kLastPlayableTurn) ++state.Turn;
    if (state.Hour == kMarkerRefreshHour) RefreshContactMarkers(state);
    if (IsWindHour(state.Hour)) VeerWinds(state);
    if (state.Hour % 2 == 0) DriftStorms(state);
    if (state.Turn == state.LastTurn && !state.VictoryShown) {
        state.VictoryShown = true;
        EvaluateVictory(state, frontend);
    }
}

// Only deactivates fleets; nothing here sets Active back.
void RetireEmptyFleets(GameState& state) {
    for (TFleet& fleet : state.FleetTable) {
        if (fleet.ShipCount <= 0) fleet.Active = 0;
    }
}

void FleetHousekeeping(GameState& state) {
    for (TFleet& fleet : state.FleetTable) ResetFleetForTurn(state, fleet);
    for (TFleet& marker : state.ContactTable) {
        DecayDetection(state, marker);
        if (marker.Active) marker.SeenThisTurn = 0;
    }
}

// Only active fleets that hold an installation are checked, and only ships whose CaptureTurn is
// this turn or later.
void BaseCaptureCheck(GameState& state, Frontend& frontend) {
    for (TFleet& fleet : state.FleetTable) {
        if (!fleet.Active || !FleetHasInstallation(state, fleet)) continue;
        for (int j = 0; j < ShipsIn(fleet); ++j) {
            TShip& ship = fleet.Ships[static_cast<std::size_t>(j)];
            if (ship.CaptureTurn >= state.Turn) CaptureOrRelease(state, fleet, ship, frontend);
        }
    }
}

// Makes one draw per ship in every fleet, active or not, so the number of draws depends on the
// ship counts alone.
void RerollSuppression(GameState& state) {
    for (TFleet& fleet : state.FleetTable) {
        for (int j = 0; j < ShipsIn(fleet); ++j) {
            fleet.Ships[static_cast<std::size_t>(j)].Suppression = state.Roll(100) >= 80 ? 1 : 0;
        }
    }
}

// Player fleets retire only when the player answers yes; computer fleets past the margin retire
// with no question.
void RetreatCheck(GameState& state, Frontend& frontend) {
    if (state.Turn < kFirstRetreatTurn) return;
    for (TFleet& fleet : state.FleetTable) {
        if (!fleet.Active) continue;
        if (fleet.Side == state.PlayerSide) {
            if (fleet.Position.Y < kRetreatMargin &&
                frontend.MessageAsk("撤退確認", fleet.Name + "が撤退しますか？", "はい",
                                    "いいえ")) {
                fleet.Active = 0;
            }
        } else if (fleet.Position.Y > kMapHeight - kRetreatMargin) {
            fleet.Active = 0;
        }
    }
}

}  // namespace velmora
