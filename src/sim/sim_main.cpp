// velmora-sim: plays a scenario without windows, the automatic player taking
// the first or default answer of every question, and prints the outcome as
// one line of JSON.
#include <algorithm>
#include <filesystem>
#include <cstdint>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/recording_frontend.h"
#include "model/game_state.h"
#include "orders/air_report.h"
#include "orders/auto_commander.h"
#include "orders/bug_report.h"
#include "orders/logged_frontend.h"
#include "orders/orders.h"
#include "orders/orders_script.h"
#include "orders/outcome_json.h"
#include "scenario/bundled_scenarios.h"
#include "scenario/campaign.h"
#include "scenario/diagnostics.h"
#include "scenario/save_game.h"
#include "scenario/setup.h"
#include "sim/batch.h"
#include "sim/command_line.h"
#include "turn/turn_sequence.h"

namespace velmora {
namespace {

// Filled by DeclareOptions and its callback; Run picks a mode from it, with Batch first and then
// Campaign. SeedGiven tells an explicit --seed apart from the default of 1, so that an order log's
// own seed is used only when no seed was given.
struct Options {
    std::string Scenario;
    bool Demo = false;
    std::uint64_t Seed = 1;
    bool SeedGiven = false;
    std::optional<int> Turns;
    bool Events = false;
    std::string SaveDir = DefaultSaveDirectory().string();
    std::optional<int> SaveAfter;
    std::optional<int> SaveSlot;
    std::optional<int> LoadSlot;
    bool AutoPlayer = false;
    std::optional<int> Batch;
    int Jobs = 1;
    bool Json = false;
    std::string Orders;
    bool Campaign = false;
    std::string Replay;
    std::string LogOrders;
};

// Scenarios a campaign run plays at most: a chain that leads back to a
// scenario already played ends there anyway.
constexpr int kCampaignLimit = 20;

// Passed to SetUpToolCommandLine; the four usage lines are the single game, the campaign, the
// replay and the batch modes.
constexpr const char* kUsage =
    "usage: velmora-sim SCENARIO.snr|--demo [--seed N] [--turns N] [--events] [--save-dir D]\n"
    "                   [--save-after K --save-slot S] [--load S] [--auto-player]\n"
    "                   [--orders FILE] [--log-orders FILE]\n"
    "       velmora-sim SCENARIO.snr|--demo --campaign [--seed N] [--auto-player]\n"
    "       velmora-sim --replay BUNDLE.tar\n"
    "       velmora-sim SCENARIO.snr|--demo --batch N [--jobs J] [--auto-player] [--turns N] "
    "[--json]\n";

// Every option of the command line, in one place.
void DeclareOptions(CLI::App& app, Options& o) {
    // Shared by --save-slot and --load, so both accept only slots 1..kSaveSlots.
    const CLI::Range slot(1, kSaveSlots);
    auto* scenario = app.add_option("scenario", o.Scenario, "The scenario's .snr file")
                         ->type_name("SCENARIO.snr");
    // The positional scenario and --demo exclude each other; the callback later puts the demo's
    // file into Scenario.
    app.add_flag("--demo", o.Demo, "Play the demo scenario installed with the game")
        ->excludes(scenario);
    app.add_option("--seed", o.Seed, "Seed of the game's generator")
        ->check(kNotNegative)
        ->capture_default_str();
    app.add_option("--turns", o.Turns, "Turn ends to play (default: up to the last turn)")
        ->check(kNotNegative);
    app.add_flag("--events", o.Events, "Print every call to the front end as it happens");
    app.add_option("--save-dir", o.SaveDir, "Folder of the save slots")
        ->capture_default_str()
        ->check([](const std::string& dir) { return dir.empty() ? "empty folder name" : ""; });
    auto* save_after = app.add_option("--save-after", o.SaveAfter, "Save after K turn ends")
                           ->check(kNotNegative)
                           ->type_name("K");
    auto* save_slot =
        app.add_option("--save-slot", o.SaveSlot, "Slot to save into")->check(slot)->type_name("S");
    // Linked both ways, so --save-after and --save-slot are given together or not at all.
    save_after->needs(save_slot);
    save_slot->needs(save_after);
    app.add_option("--load", o.LoadSlot, "Continue the game saved in slot S")
        ->check(slot)
        ->type_name("S");
    app.add_option("--orders", o.Orders, "Play the player's orders of a script")
        ->type_name("FILE");
    auto* replay = app.add_option("--replay", o.Replay,
                                  "Play again the game of a bug report bundle and check its state")
                       ->type_name("BUNDLE");
    // A replay takes its scenario and its orders from the bundle, so none of these may be given
    // beside it.
    replay->excludes(scenario)->excludes("--demo")->excludes("--orders");
    app.add_option("--log-orders", o.LogOrders, "Write the game's order log to FILE at the end")
        ->type_name("FILE");
    app.add_flag("--auto-player", o.AutoPlayer,
                 "An automatic commander gives the player's orders every turn");
    auto* batch = app.add_option("--batch", o.Batch, "Play seeds 1..N and print one table")
                      ->check(CLI::Range(1, 100000))
                      ->type_name("N");
    app.add_option("--jobs", o.Jobs, "Worker processes of a batch")
        ->check(CLI::Range(1, 64))
        ->type_name("J")
        ->needs(batch);
    app.add_flag("--json", o.Json, "Print the batch report as JSON")->needs(batch);
    // A batch plays seeds 1..N with no saving, loading, events or scripts, so options that work on
    // a single game are refused.
    batch->excludes("--seed")->excludes("--events")->excludes("--load")->excludes("--save-after");
    batch->excludes("--orders")->excludes(replay);
    // Every campaign scenario plays to its last turn from a fresh setup, so options that limit
    // turns or load, save or script a game are refused.
    app.add_flag("--campaign", o.Campaign,
                 "Play on into the scenario each script names after a win or a loss, one line "
                 "per scenario")
        ->excludes(batch)
        ->excludes("--turns")
        ->excludes("--load")
        ->excludes("--save-after")
        ->excludes("--orders")
        ->excludes("--events")
        ->excludes(replay);
    // Runs after parsing. It fills SeedGiven, swaps --demo for the installed file, and refuses a
    // run that has neither a scenario nor a replay. With --replay, Scenario may stay empty because
    // Run takes the scenario from the bundle's order log.
    app.callback([&o, &app] {
        o.SeedGiven = app.count("--seed") > 0;
        if (o.Demo) {
            o.Scenario = DemoScenarioFile().string();
            if (o.Scenario.empty())
                throw CLI::ValidationError("--demo", "the demo scenario is not installed");
        }
        if (o.Scenario.empty() && o.Replay.empty())
            throw CLI::RequiredError("scenario (or --demo, or --replay)");
    });
}

// Errors are printed as "file:line: message", or "file: message" when the line is 0 or less; other
// severities go through FormatFinding.
void ReportFindings(const Diagnostics& diag) {
    for (const Finding& f : diag.Findings()) {
        if (f.severity == Severity::kError) {
            std::cerr << (f.line > 0 ? f.file + ":" + std::to_string(f.line) : f.file) << ": "
                      << f.message << "\n";
        } else {
            std::cerr << FormatFinding(f) << "\n";
        }
    }
}

// The replay of a bundle must end where the player's game was when the
// bundle was made.
int CompareWithBundle(const std::string& file, const BugReportBundle& bundle, const GameState& replayed,
                      const std::string& outcome) {
    // A null result means the bundle's state cannot be read as a save, and the run fails with 1.
    const std::unique_ptr<GameState> saved = DecodeSave(bundle.State, replayed);
    if (!saved) {
        std::cerr << file << ": its " << kBundleState << " is not a save of this version\n";
        return 1;
    }
    // The whole JSON lines are compared as strings, so any difference in any field counts as
    // another state; on a difference the bundle's state is printed for comparison.
    const std::string expected = OutcomeJson(*saved);
    if (expected == outcome) {
        std::cerr << file << ": the replay reaches the state the bundle was made in\n";
        return 0;
    }
    std::cerr << file << ": the replay ends in another state than the bundle's game:\n" << expected << "\n";
    return 1;
}

// Only called when --batch was given, so *o.Batch is present. The table or JSON is printed even
// when some workers failed, and the exit code is 1 if any game has a non-empty Error.
int RunBatch(const Options& o) {
    BatchOptions batch;
    batch.Scenario = o.Scenario;
    batch.Games = *o.Batch;
    batch.Jobs = o.Jobs;
    batch.AutoPlayer = o.AutoPlayer;
    batch.Turns = o.Turns;
    const std::vector<GameOutcome> games = PlayBatch(batch);
    if (o.Json) {
        PrintBatchJson(std::cout, games);
    } else {
        PrintBatchTable(std::cout, games);
    }
    const bool failed = std::any_of(games.begin(), games.end(),
                                    [](const GameOutcome& g) { return !g.Error.empty(); });
    return failed ? 1 : 0;
}

// kDraw breaks out to the final return, so any value not named in the switch is also reported as
// "draw".
const char* ResultName(GameResult result) {
    switch (result) {
        case GameResult::kWin:
            return "win";
        case GameResult::kLoss:
            return "loss";
        case GameResult::kDraw:
            break;
    }
    return "draw";
}

// Plays one scenario of a campaign to its last turn; its result, or nothing
// when it could not be set up.
std::optional<GameResult> PlayCampaignScenario(const Options& o, const std::filesystem::path& snr,
                                               GameState& state) {
    // Each scenario gets its own frontend. The transcript is cleared after every turn end, so it
    // holds only one turn's calls.
    RecordingFrontend frontend;
    frontend.AimUnansweredAttacks(true);
    Diagnostics diag;
    const bool ready = SetupScenario(state, frontend, snr, o.Seed, &diag);
    ReportFindings(diag);
    if (!ready) return std::nullopt;
    while (state.Turn < state.LastTurn) {
        if (o.AutoPlayer) CommandPlayerFleets(state, frontend);
        EndTurn(state, frontend);
        frontend.ClearTranscript();
    }
    // When no victory report was seen, the scenario counts as a draw.
    const GameResult result =
        frontend.LastVictory() ? ResultOf(*frontend.LastVictory()) : GameResult::kDraw;
    // ordered_json keeps the keys in insertion order: scenario, result, turn, then the victory
    // report's fields when one exists.
    nlohmann::ordered_json line = {{"scenario", snr.string()},
                                   {"result", ResultName(result)},
                                   {"turn", state.Turn}};
    if (const auto& report = frontend.LastVictory()) {
        line["outcome"] = report->Outcome;
        line["player_points"] = report->Totals[0];
        line["computer_points"] = report->Totals[1];
    }
    std::cout << line.dump() << "\n";
    return result;
}

// Plays the scenario, then the one its script names for the result, and so
// on; one line of JSON per scenario.
int RunCampaign(const Options& o) {
    // Played paths are kept in weakly_canonical form, so the same file reached through a different
    // spelling of its path is still seen as played.
    std::filesystem::path snr = o.Scenario;
    std::vector<std::filesystem::path> played;
    for (int n = 0; n < kCampaignLimit; ++n) {
        auto state = std::make_unique<GameState>();
        const std::optional<GameResult> result = PlayCampaignScenario(o, snr, *state);
        // A scenario that cannot be set up ends the campaign with kBadUsage; the lines of the
        // scenarios played before it are already printed.
        if (!result) return kBadUsage;
        played.push_back(std::filesystem::weakly_canonical(snr));
        FileProblem problem;
        // No next scenario with an empty reason ends the campaign normally with 0; a reason means
        // a follow-up file could not be used, and the exit code is 1.
        const auto next = FollowUpScenario(*state, *result, &problem);
        if (!next) {
            if (problem.reason.empty()) return 0;
            std::cerr << problem.file.string() << ": " << problem.reason << "\n";
            return 1;
        }
        // Example: A leads to B and B back to A; A is already in played, so the run stops with 0
        // before A is played a second time.
        if (std::find(played.begin(), played.end(), std::filesystem::weakly_canonical(*next)) !=
            played.end()) {
            std::cerr << next->string() << ": played already in this campaign; it ends here\n";
            return 0;
        }
        snr = *next;
    }
    return 0;
}

// A single game: an optional order script or bug report bundle, setup, an optional load, then the
// turn ends, with an optional save after K of them.
int Run(const Options& o) {
    if (o.Batch) return RunBatch(o);
    if (o.Campaign) return RunCampaign(o);
    std::ostream* echo = o.Events ? &std::cout : nullptr;
    // A script that cannot be read stops the run before anything is played.
    std::optional<OrdersScript> script;
    std::optional<BugReportBundle> bundle;
    std::string scenario = o.Scenario;
    std::string error;
    // The script comes from --orders or, on a replay, from the bundle's order log. Both readers
    // write into the same error string, which is printed when no script results.
    if (!o.Orders.empty()) script = ReadOrdersScript(o.Orders, error);
    if (!o.Replay.empty()) {
        bundle = ReadBugReport(o.Replay, error);
        if (bundle) script = ParseOrdersScript(bundle->Orders, o.Replay + ":" + std::string(kBundleOrders), error);
        // A replayed log must carry its seed, so a script that is not a log is discarded with an
        // error.
        if (script && !script->IsLog()) {
            error = o.Replay + ": its order log names no seed";
            script.reset();
        }
        if (script) scenario = script->Scenario;
        // A difference in the scenario's files is reported as a warning only; the replay still
        // runs.
        if (script && ScenarioFilesHash(scenario) != bundle->ScenarioHash)
            std::cerr << o.Replay << ": warning: the files of " << scenario
                      << " differ from those the game was played with\n";
    }
    // A requested script or bundle that failed to read stops the run with kBadUsage before any
    // setup.
    if ((!o.Orders.empty() || !o.Replay.empty()) && !script) {
        std::cerr << error << "\n";
        return kBadUsage;
    }
    RecordingFrontend frontend(echo);
    frontend.AimUnansweredAttacks(true);
    auto state = std::make_unique<GameState>();
    // The answers of an order log come from it; every answer goes into the
    // game's own log, as in the desktop game.
    LoggedFrontend logged(frontend, *state);
    // The commander answers its own questions; they go into the log too, so
    // that its game replays from the log alone.
    LoggedRecordingFrontend commander(*state, echo);
    // The commander's frontend is separate from the logged one, so its answers do not use the
    // order script's replies.
    commander.AimUnansweredAttacks(true);
    // An order log names the seed its game was played with.
    const bool log = script && script->IsLog();
    // Example: a log recorded with seed 7 replays with 7 unless --seed 3 is given, in which case 3
    // is used. A script that is not a log uses o.Seed, which defaults to 1.
    const std::uint64_t seed = log && !o.SeedGiven ? *script->Seed : o.Seed;
    Diagnostics diag;
    // Setup goes through the logged frontend, so the questions asked during setup are answered by
    // the script and recorded as well.
    bool ready = SetupScenario(*state, logged, scenario, seed, &diag);
    ReportFindings(diag);
    if (!ready) return kBadUsage;
    // The save is loaded after setup, through the unlogged frontend.
    if (o.LoadSlot && !LoadGame(*state, frontend, o.SaveDir, *o.LoadSlot)) {
        std::cerr << SlotPath(o.SaveDir, *o.LoadSlot).string() << ": not a save file\n";
        return kBadUsage;
    }
    // A log plays the turn ends the player gave, no more.
    int turns = o.Turns.value_or(log ? script->TurnEnds() : std::max(0, state->LastTurn - state->Turn));
    // Without --turns the run plays up to the last turn, and max keeps a loaded save that is past
    // its last turn at 0. Example: Turn 3 and LastTurn 10 give 7 turn ends, so --save-after 8 is
    // refused.
    if (o.SaveAfter && *o.SaveAfter > turns) {
        std::cerr << "--save-after " << *o.SaveAfter << ": the run has only " << turns
                  << " turn ends\n";
        return kBadUsage;
    }
    // The script is moved into the player, and from then on the logged frontend asks the player
    // for its answers.
    std::optional<OrdersPlayer> orders;
    if (script) {
        orders.emplace(std::move(*script), *state, logged, frontend, o.SaveDir, std::cerr);
        logged.SetReplySource(&*orders);
    }
    // The save check comes before the exit test, so --save-after 0 saves before any turn end and
    // --save-after equal to turns saves after the last one.
    for (int done = 0;; ++done) {
        if (o.SaveAfter && *o.SaveAfter == done &&
            !SaveGame(*state, frontend, o.SaveDir, *o.SaveSlot)) {
            std::cerr << SlotPath(o.SaveDir, *o.SaveSlot).string() << ": save failed\n";
            return kBadUsage;
        }
        if (done == turns) break;
        // Each turn runs in this order: the automatic commander, the script's orders, the turn
        // end, then FinishTurn on the script.
        if (o.AutoPlayer) CommandPlayerFleets(*state, commander);
        if (orders) orders->PlayTurn();
        OrderEndTurn(*state, logged);
        if (orders) orders->FinishTurn();
        if (o.Events && orders) {
            for (const std::string& line : PlayerAirStatus(*state)) std::cout << line << "\n";
        }
        // The transcript is echoed as it happens; keeping it would only grow.
        frontend.ClearTranscript();
        // Both transcripts are cleared after each turn end, so neither keeps more than one turn's
        // calls.
        commander.ClearTranscript();
    }
    // The orders the player gave after the last turn end.
    if (log) orders->PlayTurn();
    // The outcome line is printed and reused unchanged for the bundle comparison.
    const std::string outcome = OutcomeJson(*state);
    std::cout << outcome << "\n";
    if (!o.LogOrders.empty()) {
        // A failed write of the order log ends the run with 1, after the outcome line has already
        // been printed.
        const std::string text = OrderLogText(state->Orders);
        if (auto failure = WriteFileReplacing(o.LogOrders, {text.begin(), text.end()})) {
            std::cerr << o.LogOrders << ": " << *failure << "\n";
            return 1;
        }
    }
    // On a replay, the exit code comes from the comparison with the bundle's state.
    return bundle ? CompareWithBundle(o.Replay, *bundle, *state, outcome) : 0;
}

}  // namespace
}  // namespace velmora

// ParseToolCommandLine returns a status when the program should stop (help, usage or error);
// otherwise Run gives the exit code.
int main(int argc, char** argv) {
    velmora::Options options;
    CLI::App app{
        "Plays a Velmora scenario without windows and prints the outcome as one line of JSON.",
        "velmora-sim"};
    velmora::SetUpToolCommandLine(app, velmora::kUsage);
    velmora::DeclareOptions(app, options);
    if (auto status = velmora::ParseToolCommandLine(app, argc, argv)) return *status;
    return velmora::Run(options);
}
