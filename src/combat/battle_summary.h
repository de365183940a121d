// The after-action lines: one closes the reports of every exchange (a
// strike, a surface encounter, a ground combat), one sums the turn. They
// state the player's true losses and only what the reports told of the
// computer's, and they never draw from the generator.
#pragma once

#include <array>
#include <string>

#include "frontend/frontend.h"
#include "model/game_state.h"

namespace velmora {

// The exchange's losses start from nothing.
void BeginExchange(GameState& state);
// Shows "戦闘結果：…" for the exchange and adds it to the turn's sums.
void CloseExchange(GameState& state, Frontend& frontend);
// Logs "ターン結果：…" for the turn's exchanges and starts the next turn's.
void CloseTurn(GameState& state, Frontend& frontend);

// "味方 航空機 3機 沈没 1隻／敵（報告） 損害なし": the text after the prefix.
std::string LossesText(const std::array<SideLosses, 2>& losses);

}  // namespace velmora
