// A game played through the orders API records its order log; the log,
// played again on a fresh game, must reach the identical state.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "frontend/recording_frontend.h"
#include "chart/geometry.h"
#include "model/order_log.h"
#include "orders/logged_frontend.h"
#include "orders/orders.h"
#include "orders/orders_script.h"
#include "orders/outcome_json.h"
#include "scenario/save_game.h"
#include "scenario/setup.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const fs::path kStrait = fs::path(VELMORA_SOURCE_DIR) / "scenarios/demo/Strait/strait.snr";

// Strikes, searches, a split fleet with moved ships, ship stances, the
// distance input and an inspection (which draws from the generator).
constexpr const char* kGame = R"(turn 1
select 0
move 420 200
formation
fighters 1 8
attackers 1 14
patrol 4
scouts 4
decide
sector 7
sector 0
sector 1
distance 120
turn 2
select 1
split
right 0
right 0
decide
stance 0 patrol
select 0
formation
scouts 4
decide
turn 4
formation
patrol 4
scouts 4
decide
turn 6
launch
attack 1
target-fleet *
turn 7
inspect 452 138
formation
patrol 4
scouts 4
decide
turn 9
formation
fighters 2 4
attackers 2 6
decide
turn 11
launch
attack 1
attack 2
target-fleet *
)";

struct Game {
    RecordingFrontend ui;
    std::unique_ptr<GameState> state = std::make_unique<GameState>();
    LoggedFrontend logged{ui, *state};
    std::ostringstream warnings;

    Game() { ui.AimUnansweredAttacks(true); }
};

class OrderLogReplay : public ::testing::Test {
  protected:
    fs::path saves_ = fs::temp_directory_path() / ("velmora-replay-" + std::to_string(::getpid()));
    void TearDown() override { fs::remove_all(saves_); }
};

OrdersScript Parse(const std::string& text) {
    std::string error;
    auto script = ParseOrdersScript(text, "game.orders", error);
    EXPECT_TRUE(script.has_value()) << error;
    return script.value_or(OrdersScript{});
}

void PlayTurns(Game& game, OrdersPlayer& player, int turns) {
    for (int i = 0; i < turns; ++i) {
        player.PlayTurn();
        OrderEndTurn(*game.state, game.logged);
        player.FinishTurn();
    }
}

TEST_F(OrderLogReplay, AGameWithStrikesASplitAndASaveLoadedBackReplaysToTheSameState) {
    Game played;
    ASSERT_TRUE(SetupScenario(*played.state, played.logged, kStrait, 2));
    OrdersPlayer orders(Parse(kGame), *played.state, played.logged, played.ui, saves_, played.warnings);
    PlayTurns(played, orders, 6);
    ASSERT_TRUE(OrderSave(*played.state, played.logged, saves_, 1));
    PlayTurns(played, orders, 3);
    // Back to the save: the log goes back with the game.
    ASSERT_TRUE(OrderLoad(*played.state, played.logged, saves_, 1));
    // Orders given outside a map click, as the Backspace key and the
    // automatic commander give them.
    ASSERT_TRUE(AddWaypoint(*played.state, {300, 260}));
    ASSERT_TRUE(AddWaypoint(*played.state, {320, 280}));
    ASSERT_TRUE(RemoveNewestWaypoint(*played.state));
    const Point at = SelectedFleetRecord(*played.state)->Position;
    MapOverlay overlay;
    EXPECT_NE(ToggleSearchSector(*played.state, {at.X + 20, at.Y}, overlay), kNoSector);
    PlayTurns(played, orders, 6);
    orders.PlayTurn();
    ASSERT_GE(played.state->Turn, 12);
    EXPECT_TRUE(fs::exists(SlotOrdersPath(saves_, 1)));

    const std::string log = OrderLogText(played.state->Orders);
    for (const char* needle : {"take-off", "reorg-decide", "ship-right", "reply pick", "reply ask", "selected",
                             "unwaypoint", "toggle-sector"})
        EXPECT_NE(log.find(needle), std::string::npos) << needle;

    Game replayed;
    OrdersScript script = Parse(log);
    ASSERT_TRUE(script.IsLog());
    EXPECT_EQ(script.TurnEnds(), 12);
    ASSERT_TRUE(SetupScenario(*replayed.state, replayed.logged, script.Scenario, *script.Seed));
    OrdersPlayer replay(script, *replayed.state, replayed.logged, replayed.ui, saves_, replayed.warnings);
    replayed.logged.SetReplySource(&replay);
    PlayTurns(replayed, replay, script.TurnEnds());
    replay.PlayTurn();

    EXPECT_EQ(replayed.warnings.str(), "");
    EXPECT_EQ(OutcomeJson(*replayed.state), OutcomeJson(*played.state));
    // The replay writes the same log again, less the notes of the load.
    OrderLog without_notes = played.state->Orders;
    std::erase_if(without_notes.Lines, [](const OrderLogLine& l) { return l.Text.starts_with("#"); });
    EXPECT_EQ(OrderLogText(replayed.state->Orders), OrderLogText(without_notes));
    replayed.state->Orders = played.state->Orders;
    EXPECT_TRUE(*replayed.state == *played.state);
}

// Fleet names and commanders typed by the player become single words of
// the log and come back unchanged.
TEST(LogWords, TextsRoundTripAndBrokenEscapesAreRefused) {
    for (const std::string text : {"", "第二艦隊", "a b#c%d", "tab\there", "%", "-"}) {
        const std::string word = LogWord(text);
        EXPECT_EQ(word.find_first_of(" \t#"), std::string::npos) << word;
        EXPECT_EQ(FromLogWord(word), text) << word;
    }
    for (const char* broken : {"%4", "ab%zz", "%%"}) EXPECT_FALSE(FromLogWord(broken).has_value()) << broken;
}

}  // namespace
}  // namespace velmora
