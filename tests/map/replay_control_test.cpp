// "リプレイ" in the windows: a game played in the main window, its bug
// report bundle played again headless, and its order log played back in the
// windows turn by turn with the same captions, then played on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <cstdlib>
#include <memory>

#include "map/main_window.h"
#include "map/orders_palette.h"
#include "map/replay_control.h"
#include "orders/bug_report.h"
#include "orders/logged_frontend.h"
#include "orders/orders.h"
#include "orders/outcome_json.h"
#include "ui/flat_button.h"
#include "scenario/save_game.h"
#include "scenario/test_support.h"

namespace velmora::map {
namespace {

const char* const kScenario = VELMORA_TEST_DATA "/fixture/Fixture/fixture.snr";

// Records every call and redraws the window as the desktop front end does.
class WindowFrontend : public RecordingFrontend {
  public:
    MainWindow* window = nullptr;
    void RedrawMap() override {
        RecordingFrontend::RedrawMap();
        if (window != nullptr) window->redrawMap();
    }
};

class ReplayControlTest : public ::testing::Test {
  protected:
    ReplayControlTest() : window(*state), logged(ui, *state), replay(*state, window, logged) {
        ui.window = &window;
        ui.AimUnansweredAttacks(true);
        window.setFrontend(&logged);
        window.setSaveDirectory(saves.path());
    }

    // The caption after each turn end.
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const std::string& call : ui.CallsOf("SetCaption")) {
            if (captions.empty() || captions.back() != call) captions.push_back(call);
        }
        return captions;
    }

    std::unique_ptr<GameState> state = std::make_unique<GameState>();
    WindowFrontend ui;
    velmora::testing::TempFolder saves;
    MainWindow window;
    LoggedFrontend logged;
    ReplayControl replay;
};

// Asked of the person at the screen, not of the game: a replay neither logs
// the answer nor answers it.
TEST_F(ReplayControlTest, TheQuestionBeforeLosingTheGameIsNoOrder) {
    window.setFrontend(&logged, &ui);
    ASSERT_TRUE(window.startGame(kScenario, 5));
    window.palette()->button(PaletteOrder::kMove)->click();
    ui.Answer("no");
    window.loadSlot(1);
    EXPECT_EQ(ui.CallsOf("Confirm").size(), 1u);
    for (const auto& line : state->Orders.Lines) {
        EXPECT_EQ(line.Text.find("confirm"), std::string::npos) << line.Text;
    }
}

TEST_F(ReplayControlTest, AGamePlaysBackInTheWindowsAndFromItsBundle) {
    ASSERT_TRUE(window.startGame(kScenario, 5));
    ui.ClearTranscript();
    MapOverlay overlay;
    for (int turn = 0; turn < 4; ++turn) {
        SelectFleet(*state, logged, FirstPlayerFleet(*state));
        OrderMove(*state, logged, overlay);
        MapClick(*state, logged, overlay, MouseButton::kLeft, {300 + 20 * turn, 200});
        OrderDistance(*state, logged, overlay);
        OrderEndTurn(*state, logged);
    }
    const std::vector<std::string> captions = Captions();
    const std::string outcome = OutcomeJson(*state);

    // The bundle: it names the scenario and plays again headless.
    const auto bundle = saves.path() / "report.tar";
    ASSERT_TRUE(replay.saveBugReport(bundle));
    std::string error;
    const auto read = ReadBugReport(bundle, error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(read->ScenarioHash, ScenarioFilesHash(kScenario));
    const std::string command = std::string(VELMORA_BINARY_DIR) + "/velmora-sim --replay '" +
                                bundle.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;

    // Back in the windows, one turn at a time.
    const auto log = saves.path() / "game.orders.txt";
    ASSERT_FALSE(WriteFileReplacing(log, [&] {
                     const std::string text = OrderLogText(state->Orders);
                     return std::vector<std::uint8_t>(text.begin(), text.end());
                 }()).has_value());
    ASSERT_TRUE(replay.startReplay(log));
    replay.setPlaying(false);
    ui.ClearTranscript();
    for (int turn = 0; turn < 4 && replay.replaying(); ++turn) replay.stepTurn();
    replay.stepTurn();  // the log ends: the game is the player's again
    EXPECT_FALSE(replay.replaying());
    EXPECT_EQ(Captions(), captions);
    EXPECT_EQ(OutcomeJson(*state), outcome);
}

TEST_F(ReplayControlTest, AReplayStoppedAtATurnPlaysOnWithTheLogOfThatTurn) {
    ASSERT_TRUE(window.startGame(kScenario, 5));
    for (int turn = 0; turn < 3; ++turn) OrderEndTurn(*state, logged);
    const auto log = saves.path() / "game.orders.txt";
    const std::string text = OrderLogText(state->Orders);
    ASSERT_FALSE(WriteFileReplacing(log, {text.begin(), text.end()}).has_value());

    ASSERT_TRUE(replay.startReplay(log));
    replay.setPlaying(false);
    replay.stepTurn();
    EXPECT_EQ(state->Turn, 2);
    replay.continueButton()->click();
    EXPECT_FALSE(replay.replaying());
    OrderEndTurn(*state, logged);
    EXPECT_EQ(state->Turn, 3);
    // The log holds the replayed turn and the one played on, so the game
    // plays again from its start.
    ASSERT_FALSE(state->Orders.Lines.empty());
    EXPECT_EQ(state->Orders.Lines.back().Turn, 2);
    EXPECT_EQ(state->Orders.Seed, 5u);
}

}  // namespace
}  // namespace velmora::map
