/*
 * Helpers shared by the combat reports: sound cues looked up in the scenario's effect list, side
 * checks, ship labels, stealth levels, number text, and the per-side loss tallies of the current
 * exchange.
 */
#include "combat/combat_report.h"

#include "model/labels.h"

namespace velmora {
namespace {

// ASCII or full-width ("０".."９", EF BC 90..99 in UTF-8).
bool EndsInDigit(std::string_view text) {
    if (text.empty()) return false;
    if (text.back() >= '0' && text.back() <= '9') return true;
    // A full-width digit takes three bytes, so a shorter text can end only in an ASCII digit.
    if (text.size() < 3) return false;
    const auto byte = [&](std::size_t from_end) {
        return static_cast<unsigned char>(text[text.size() - from_end]);
    };
    return byte(3) == 0xEF && byte(2) == 0xBC && byte(1) >= 0x90 && byte(1) <= 0x99;
}

}  // namespace

void PlayCue(const GameState& state, Frontend& frontend, Cue cue) {
    // The cue's enum value is its slot in the effect list.
    const auto slot = static_cast<std::size_t>(cue);
    if (slot >= state.EffectFile.size() || state.EffectFile[slot].empty()) return;
    frontend.PlaySoundCue(state.EffectFile[slot]);
}

bool IsPlayersFleet(const GameState& state, const TFleet& fleet) {
    return fleet.Side == state.PlayerSide;
}

std::string ShipLabel(const GameState& state, const TFleet& fleet, const TShip& ship) {
    const int type = state.ShipTypeOf(ship);
    // Installations, the types from kGroundBase up, keep their names even on the computer's side.
    if (IsPlayersFleet(state, fleet) || type >= kGroundBase) return ship.Name.str();
    return state.ClassOf(ship).Name.str() + "型" + std::string(LabelAt(ShipTypeLabels, type));
}

int StealthValue(const AircraftType& type) {
    const std::string& text = type.StealthClass.str();
    if (text == "ステルス") return 1;
    if (text == "ビジュアルステルス") return 2;
    return 0;
}

std::string Num(long long value) {
    return std::to_string(value);
}

std::string NameCount(std::string_view name, long long count) {
    std::string text(name);
    if (EndsInDigit(text)) text += ' ';
    return text + Num(count);
}

SideLosses& LossesOf(GameState& state, const TFleet& fleet) {
    return state.Tally.Exchange[IsPlayersFleet(state, fleet) ? kPlayersHalf : kComputersHalf];
}

void NoteComputerAircraftReported(GameState& state, std::int64_t count) {
    // The count goes into the exchange's computer half, and CloseExchange later moves it into the
    // turn's sums.
    state.Tally.Exchange[kComputersHalf].Aircraft += static_cast<std::int32_t>(count);
}

}  // namespace velmora
