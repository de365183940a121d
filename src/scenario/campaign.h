// Scenarios in a chain: the script may name the scenario that follows a win
// (`wcontinue`) and the one that follows a loss (`lcontinue`).
#pragma once

#include <filesystem>
#include <optional>

#include "files/paths.h"
#include "frontend/reports.h"
#include "model/game_state.h"

namespace velmora {

enum class GameResult { kWin, kLoss, kDraw };

// The player's result in a victory report: more points than the computer
// is a win, fewer a loss.
GameResult ResultOf(const VictoryReport& report);

// The scenario the script names for this result, a name relative to the
// scenario's folder found by the one file opener (the same checks as every
// scenario file). Nothing after a draw or when the script names none; a
// named file that cannot be had is nothing with the reason in *problem.
std::optional<std::filesystem::path> FollowUpScenario(const GameState& state, GameResult result,
                                                      FileProblem* problem = nullptr);

}  // namespace velmora
