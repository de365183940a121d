/*
 * Turns a victory report into a win, loss or draw, and finds the scenario the script chains after
 * a win or a loss, resolved from the scenario's own folder.
 */
#include "scenario/campaign.h"

#include <string>

namespace velmora {

GameResult ResultOf(const VictoryReport& report) {
    if (report.Totals[0] > report.Totals[1]) return GameResult::kWin;
    if (report.Totals[0] < report.Totals[1]) return GameResult::kLoss;
    return GameResult::kDraw;
}

std::optional<std::filesystem::path> FollowUpScenario(const GameState& state, GameResult result,
                                                      FileProblem* problem) {
    if (result == GameResult::kDraw) return std::nullopt;
    const std::string& name =
        result == GameResult::kWin ? state.ContinueInfo.WinNext : state.ContinueInfo.LoseNext;
    if (name.empty() || state.ScenarioFolder.empty()) return std::nullopt;
    const std::filesystem::path root = state.ScenarioFolder;
    // The scenario folder serves as both the root and the starting folder for the name.
    return LocateScenarioFile(root, root, name, FileKind::kScript, problem);
}

}  // namespace velmora
