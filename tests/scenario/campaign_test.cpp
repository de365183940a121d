/*
 * Checks two campaign rules: the victory totals decide the game's result, and the next scenario is
 * found from the win or loss name only inside the scenario folder. FollowUpScenario reads
 * ScenarioFolder and ContinueInfo from a GameState, takes the result, and returns an optional path
 * while filling a FileProblem. The cases show names written with backslashes and in any letter
 * case finding the real file, a draw giving no follow-up, and a missing file or a name leaving the
 * folder giving none with a problem reported.
 */
#include "scenario/campaign.h"

#include <gtest/gtest.h>

#include <fstream>

#include "scenario/test_support.h"

namespace velmora {
namespace {

TEST(CampaignTest, ThePointsDecideTheResult) {
    VictoryReport report;
    // The first total is above the second, so the result is a win; swapping them gives a loss.
    report.Totals = {120, 80};
    EXPECT_EQ(ResultOf(report), GameResult::kWin);
    report.Totals = {80, 120};
    EXPECT_EQ(ResultOf(report), GameResult::kLoss);
    // Equal totals, here both zero, give a draw.
    report.Totals = {0, 0};
    EXPECT_EQ(ResultOf(report), GameResult::kDraw);
}

struct FollowUpCase {
    const char* name;
    GameResult result;
    const char* winNext;
    const char* loseNext;
    const char* found;  // relative to the scenario folder; nullptr for none
    // True when the case expects FileProblem to carry a reason.
    bool problem;
};

class FollowUp : public ::testing::TestWithParam<FollowUpCase> {};

// A scenario folder with Strait/strait.snr and Strait/Pursuit.snr.
TEST_P(FollowUp, IsFoundInTheScenarioFolderOnly) {
    testing::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "Strait");
    for (const char* file : {"Strait/strait.snr", "Strait/Pursuit.snr"})
        std::ofstream(folder.path() / file) << "*\r\n";
    GameState state;
    state.ScenarioFolder = folder.path().string() + "/";
    // The names use backslashes and other letter cases than the files, as in the cases below.
    state.ContinueInfo.WinNext = GetParam().winNext;
    state.ContinueInfo.LoseNext = GetParam().loseNext;
    FileProblem problem;
    const auto next = FollowUpScenario(state, GetParam().result, &problem);
    if (GetParam().found == nullptr) {
        EXPECT_FALSE(next);
    } else {
        ASSERT_TRUE(next);
        // equivalent compares the files themselves, so the returned path may be spelled
        // differently from found, for example Strait\pursuit.snr resolving to Strait/Pursuit.snr.
        EXPECT_TRUE(std::filesystem::equivalent(*next, folder.path() / GetParam().found));
    }
    // On a mismatch, the reason is printed to show what FollowUpScenario reported.
    EXPECT_EQ(!problem.reason.empty(), GetParam().problem) << problem.reason;
}

// Each case's name field becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Names, FollowUp,
    ::testing::Values(
        FollowUpCase{"WinTakesWcontinue", GameResult::kWin, "Strait\\pursuit.snr", "Strait\\strait.snr",
                     "Strait/Pursuit.snr", false},
        FollowUpCase{"LossTakesLcontinue", GameResult::kLoss, "Strait\\pursuit.snr",
                     "strait/STRAIT.SNR", "Strait/strait.snr", false},
        FollowUpCase{"DrawEndsTheChain", GameResult::kDraw, "Strait\\pursuit.snr",
                     "Strait\\pursuit.snr", nullptr, false},
        FollowUpCase{"NoneNamed", GameResult::kWin, "", "Strait\\pursuit.snr", nullptr, false},
        FollowUpCase{"MissingFile", GameResult::kWin, "Strait\\next.snr", "", nullptr, true},
        FollowUpCase{"OutsideTheFolder", GameResult::kWin, "..\\other.snr", "", nullptr, true}),
    [](const ::testing::TestParamInfo<FollowUpCase>& info) { return info.param.name; });

}  // namespace
}  // namespace velmora
