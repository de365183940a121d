/*
 * Runs many seeded games of a scenario with no player interface and summarises them. PlayBatchGame
 * sets up one game and ends turns up to a count. After each turn it compares a copy of the fleet
 * table and the turn's transcript with the new state to count strikes, landings, distance,
 * encounters and captures, while SwingWatch follows computer fleets; final figures come from the
 * lost-ship lists, installation holders and the victory report. PlayBatch forks up to Jobs worker
 * processes, each playing every Jobs-th seed and writing one JSON line per game to a pipe; the
 * parent drains all pipes, waits for each worker, parses the lines and records an error for each
 * seed never reported. The print functions turn outcomes into counts and per-metric median, min
 * and max, as a table or as JSON.
 */
#include "sim/batch.h"

#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string_view>

#include "chart/geometry.h"
#include "frontend/recording_frontend.h"
#include "frontend/reports.h"
#include "model/fleet_ops.h"
#include "model/game_state.h"
#include "orders/auto_commander.h"
#include "scenario/setup.h"
#include "turn/turn_sequence.h"

namespace velmora {
namespace {

// Air unit state counted as a strike on its way back; CountTurn counts a strike when a unit enters
// this state.
constexpr std::uint8_t kStrikeReturning = 6;
// Transcript line starts counted once per occurrence each turn, for encounters and for base
// captures; the tab and message text are part of the prefix.
constexpr std::string_view kEncounterLine = "ShowBattleMessage\t敵艦隊と遭遇";
constexpr std::string_view kCaptureLine = "MessageOk\t基地制圧成功";

// Keeps the victory report; the transcript is read and emptied every turn.
class BatchFrontend : public RecordingFrontend {
  public:
    // Keeps the report before passing it on, so PlayBatchGame can read the outcome after the last
    // turn; a later report replaces an earlier one.
    void ShowVictory(const VictoryReport& report) override {
        Victory = report;
        RecordingFrontend::ShowVictory(report);
    }
    std::optional<VictoryReport> Victory;
};

// rfind from position 0 only matches at the start, so this counts lines that begin with prefix.
int CountLines(const std::vector<std::string>& transcript, std::string_view prefix) {
    return static_cast<int>(
        std::count_if(transcript.begin(), transcript.end(),
                      [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

using FleetTableCopy = std::array<TFleet, kFleetCount>;

// Side 0 is a fleet of the player's side and side 1 any other. A strike counts on the turn an air
// unit enters kStrikeReturning, not on each turn it stays there. Landings count per landing slot
// whenever that slot's points rose. Distance adds the truncated MapDistance for computer fleets
// active both before and after the turn, so a fleet that appears or vanishes adds nothing.
void CountTurn(const FleetTableCopy& before, const GameState& after, GameOutcome& game) {
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& was = before[static_cast<std::size_t>(i)];
        const TFleet& now = after.FleetTable[static_cast<std::size_t>(i)];
        const std::size_t side = now.Side == after.PlayerSide ? 0 : 1;
        for (std::size_t u = 0; u < kAirUnitSlots; ++u) {
            if (now.AirUnits[u].State == kStrikeReturning &&
                was.AirUnits[u].State != kStrikeReturning)
                ++game.Strikes[side];
        }
        for (std::size_t s = 0; s < 2; ++s) {
            if (now.LandingPoints[s] > was.LandingPoints[s]) ++game.Landings[s];
        }
        if (was.Active && now.Active && now.Side == after.ComputerSide)
            game.ComputerDistance += static_cast<int>(MapDistance(was.Position, now.Position));
    }
    // Counts at most once per turn, on the first active player fleet at sea with DetectLevel above
    // 0.
    for (const TFleet& fleet : after.FleetTable) {
        // Bases are always known; a fleet at sea has to be found.
        if (fleet.Active && fleet.Side == after.PlayerSide && fleet.DetectLevel > 0 &&
            !FleetHasInstallation(after, fleet)) {
            ++game.TurnsPlayerFound;
            break;
        }
    }
}

// Computer fleets that swing: back on the point of two turns before and off
// the point of the turn before, more than three turns running.
class SwingWatch {
  public:
    // A slot that is inactive or not on the computer side resets its track but keeps swung, so its
    // history starts over when the slot is reused. Example: positions A, B, A, B, A, B are back on
    // observations 3 to 6, with streak 1 to 4, and 4 > 3 marks swung; staying put is never back,
    // because p must differ from one_ago.
    void Observe(const GameState& state) {
        for (std::size_t i = 0; i < kFleetCount; ++i) {
            const TFleet& fleet = state.FleetTable[i];
            Track& t = tracks_[i];
            if (!fleet.Active || fleet.Side != state.ComputerSide) {
                t = Track{t.swung};
                continue;
            }
            const Point p = fleet.Position;
            const bool back = t.seen >= 2 && p == t.two_ago && p != t.one_ago;
            t.streak = back ? t.streak + 1 : 0;
            if (t.streak > kSwingTurns) t.swung = true;
            t.two_ago = t.one_ago;
            t.one_ago = p;
            ++t.seen;
        }
    }
    // Counts slots; once a slot is marked swung it stays counted to the end of the game.
    int Count() const {
        return static_cast<int>(
            std::count_if(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.swung; }));
    }

  private:
    static constexpr int kSwingTurns = 3;
    struct Track {
        bool swung = false;
        int seen = 0;
        int streak = 0;
        Point two_ago{};
        Point one_ago{};
    };
    std::array<Track, kFleetCount> tracks_{};
};

// Who holds each installation, by fleet: the side, or -1 for no installation.
using Holders = std::array<int, kFleetCount>;

// The side is widened to int so that -1 can mark no installation.
Holders InstallationHolders(const GameState& state) {
    Holders holders;
    for (std::size_t i = 0; i < kFleetCount; ++i) {
        const TFleet& fleet = state.FleetTable[i];
        holders[i] = fleet.Active && FleetHasInstallation(state, fleet) ? int{fleet.Side} : -1;
    }
    return holders;
}

// Only slots holding an installation both at the start and at the end, under different sides,
// count. The new holder decides whose capture it is, so a base taken by any side other than the
// player counts for the computer.
void CountChangesOfHands(const GameState& state, const Holders& start, GameOutcome& game) {
    const Holders end = InstallationHolders(state);
    for (std::size_t i = 0; i < kFleetCount; ++i) {
        if (start[i] < 0 || end[i] < 0 || start[i] == end[i]) continue;
        ++(end[i] == state.PlayerSide ? game.CapturesByPlayer : game.CapturesByComputer);
    }
}

// Counts are clamped to 0..kTableSize before the lists are read; types outside 0..7 are skipped,
// and type 0 is kept in Sunk but not shown by Metrics.
void CountSunk(const GameState& state, GameOutcome& game) {
    const std::array<const LostShipList*, 2> lists{&state.LostShipsPlayer,
                                                   &state.LostShipsComputer};
    for (std::size_t side = 0; side < 2; ++side) {
        const int count = std::clamp(lists[side]->Count, 0, kTableSize);
        for (int i = 0; i < count; ++i) {
            const int type = state.ShipTypeOf(lists[side]->Ships[static_cast<std::size_t>(i)]);
            if (type >= 0 && type < 8) ++game.Sunk[side][static_cast<std::size_t>(type)];
        }
    }
}

// Key names must match FromJson, since each worker's lines go through both.
nlohmann::json ToJson(const GameOutcome& g) {
    return {{"seed", g.Seed},
            {"finished", g.Finished},
            {"outcome", g.Outcome},
            {"turns", g.Turns},
            {"scores", g.Scores},
            {"sunk", g.Sunk},
            {"strikes", g.Strikes},
            {"encounters", g.Encounters},
            {"landings", g.Landings},
            {"captures", g.Captures},
            {"captures_by_player", g.CapturesByPlayer},
            {"captures_by_computer", g.CapturesByComputer},
            {"victory_totals", g.VictoryTotals},
            {"swinging_fleets", g.SwingingFleets},
            {"computer_merges", g.ComputerMerges},
            {"computer_splits", g.ComputerSplits},
            {"computer_distance", g.ComputerDistance},
            {"turns_player_found", g.TurnsPlayerFound},
            {"slowest_turn_cpu_ms", g.SlowestTurnCpuMs},
            {"slowest_turn_wall_ms", g.SlowestTurnWallMs},
            {"error", g.Error}};
}

// at and get throw on a missing key or a wrong type; PlayBatch catches that and drops the line.
GameOutcome FromJson(const nlohmann::json& j) {
    GameOutcome g;
    g.Seed = j.at("seed").get<std::uint64_t>();
    g.Finished = j.at("finished").get<bool>();
    g.Outcome = j.at("outcome").get<std::string>();
    g.Turns = j.at("turns").get<int>();
    g.Scores = j.at("scores").get<std::array<int, 2>>();
    g.Sunk = j.at("sunk").get<std::array<std::array<int, 8>, 2>>();
    g.Strikes = j.at("strikes").get<std::array<int, 2>>();
    g.Encounters = j.at("encounters").get<int>();
    g.Landings = j.at("landings").get<std::array<int, 2>>();
    g.Captures = j.at("captures").get<int>();
    g.CapturesByPlayer = j.at("captures_by_player").get<int>();
    g.CapturesByComputer = j.at("captures_by_computer").get<int>();
    g.VictoryTotals = j.at("victory_totals").get<std::array<int, 2>>();
    g.SwingingFleets = j.at("swinging_fleets").get<int>();
    g.ComputerMerges = j.at("computer_merges").get<int>();
    g.ComputerSplits = j.at("computer_splits").get<int>();
    g.ComputerDistance = j.at("computer_distance").get<int>();
    g.TurnsPlayerFound = j.at("turns_player_found").get<int>();
    g.SlowestTurnCpuMs = j.at("slowest_turn_cpu_ms").get<double>();
    g.SlowestTurnWallMs = j.at("slowest_turn_wall_ms").get<double>();
    g.Error = j.at("error").get<std::string>();
    return g;
}

// Loops because write may take only part of the text; EINTR retries, and any other error or a
// zero-byte write returns false.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Parent-side handle of one forked worker: its process id, the read end of its pipe, and all bytes
// read from it so far.
struct Worker {
    pid_t Pid = -1;
    int Fd = -1;
    std::string Received;
};

// A worker process plays every Jobs-th seed and writes one JSON line a game.
[[noreturn]] void RunWorker(const BatchOptions& o, int first_seed, int fd) {
    // With 10 games and 3 jobs, the worker whose first seed is 1 plays 1, 4, 7 and 10.
    for (int seed = first_seed; seed <= o.Games; seed += o.Jobs) {
        const GameOutcome g =
            PlayBatchGame(o.Scenario, static_cast<std::uint64_t>(seed), o.AutoPlayer, o.Turns);
        // _exit skips the exit handlers and stream flushes the child inherited through fork; a
        // failed write ends the worker with status 1, which ExitText reports.
        if (!WriteAll(fd, ToJson(g).dump() + "\n")) _exit(1);
    }
    close(fd);
    _exit(0);
}

// Drains every pipe until each gives end of file or an error, so no worker stays blocked on a full
// pipe; fds is built in worker order, so index i in fds is worker i. A negative fd makes poll
// ignore that entry.
void ReadWorkers(std::vector<Worker>& workers) {
    std::vector<pollfd> fds;
    for (const Worker& w : workers) fds.push_back({w.Fd, POLLIN, 0});
    std::size_t open = fds.size();
    char buffer[4096];
    while (open > 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                workers[i].Received.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            close(fds[i].fd);
            fds[i].fd = -1;
            --open;
        }
    }
}

// Empty for a normal exit with status 0, which PlayBatch replaces with a generic message.
std::string ExitText(int status) {
    if (WIFSIGNALED(status)) return "worker ended by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return "worker exited with status " + std::to_string(WEXITSTATUS(status));
    return {};
}

struct Stats {
    double Median = 0;
    double Min = 0;
    double Max = 0;
};

// Takes the vector by value so it can sort a copy; an even count averages the middle two, so {4,
// 1, 3, 2} gives 2.5, and empty input gives all zeros.
Stats StatsOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
    return {median, v.front(), v.back()};
}

struct Metric {
    std::string Name;
    std::function<double(const GameOutcome&)> Value;
};

// This order is the table's row order and the JSON key set; type index 0 is skipped, so the names
// line up with Sunk[side][1..7].
std::vector<Metric> Metrics() {
    std::vector<Metric> m{
        {"player score", [](const GameOutcome& g) { return g.Scores[0]; }},
        {"computer score", [](const GameOutcome& g) { return g.Scores[1]; }},
    };
    const std::array<std::string_view, 8> types{
        "", "carriers", "battleships", "cruisers", "destroyers", "transports", "bases", "AA sites"};
    const std::array<std::string_view, 2> sides{"player", "computer"};
    for (std::size_t side = 0; side < 2; ++side) {
        for (std::size_t t = 1; t < types.size(); ++t) {
            m.push_back({std::string(sides[side]) + " " + std::string(types[t]) + " sunk",
                         [side, t](const GameOutcome& g) { return g.Sunk[side][t]; }});
        }
    }
    m.push_back({"player strikes", [](const GameOutcome& g) { return g.Strikes[0]; }});
    m.push_back({"computer strikes", [](const GameOutcome& g) { return g.Strikes[1]; }});
    m.push_back({"encounters", [](const GameOutcome& g) { return g.Encounters; }});
    m.push_back({"player landings", [](const GameOutcome& g) { return g.Landings[0]; }});
    m.push_back({"computer landings", [](const GameOutcome& g) { return g.Landings[1]; }});
    m.push_back({"base capture points", [](const GameOutcome& g) { return g.Captures; }});
    m.push_back({"bases taken by the player", [](const GameOutcome& g) { return g.CapturesByPlayer; }});
    m.push_back(
        {"bases taken by the computer", [](const GameOutcome& g) { return g.CapturesByComputer; }});
    m.push_back({"player victory total", [](const GameOutcome& g) { return g.VictoryTotals[0]; }});
    m.push_back(
        {"computer victory total", [](const GameOutcome& g) { return g.VictoryTotals[1]; }});
    m.push_back({"swinging computer fleets", [](const GameOutcome& g) { return g.SwingingFleets; }});
    m.push_back({"computer merges", [](const GameOutcome& g) { return g.ComputerMerges; }});
    m.push_back({"computer splits", [](const GameOutcome& g) { return g.ComputerSplits; }});
    m.push_back(
        {"computer distance sailed", [](const GameOutcome& g) { return g.ComputerDistance; }});
    m.push_back({"turns the computer saw the player",
                 [](const GameOutcome& g) { return g.TurnsPlayerFound; }});
    m.push_back(
        {"slowest turn end, CPU (ms)", [](const GameOutcome& g) { return g.SlowestTurnCpuMs; }});
    m.push_back(
        {"slowest turn end, wall (ms)", [](const GameOutcome& g) { return g.SlowestTurnWallMs; }});
    return m;
}

// A game with an error counts only as failed, even if it finished; std::map keeps the keys in
// sorted order for printing.
std::map<std::string, int> OutcomeCounts(const std::vector<GameOutcome>& games) {
    std::map<std::string, int> counts;
    for (const GameOutcome& g : games) {
        if (!g.Error.empty()) {
            ++counts["failed"];
        } else {
            ++counts[g.Finished ? g.Outcome : std::string("unfinished")];
        }
    }
    return counts;
}

// CPU time of the calling thread only, in milliseconds; waiting is left out, unlike the wall clock
// in PlayBatchGame.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

GameOutcome PlayBatchGame(const std::filesystem::path& scenario, std::uint64_t seed,
                          bool auto_player, std::optional<int> turns) {
    GameOutcome game;
    game.Seed = seed;
    BatchFrontend ui;
    ui.AimUnansweredAttacks(true);
    auto state = std::make_unique<GameState>();
    // A failed set-up returns with only Seed and Error set, which the printers count as failed.
    if (!SetupScenario(*state, ui, scenario, seed)) {
        game.Error = "set-up failed";
        return game;
    }
    // Without a turn count the game runs from the current turn to LastTurn and never a negative
    // number of times: Turn 1 and LastTurn 30 give 29 EndTurn calls.
    const int total = turns.value_or(std::max(0, state->LastTurn - state->Turn));
    auto before = std::make_unique<FleetTableCopy>();
    const Holders holders_at_start = InstallationHolders(*state);
    SwingWatch swings;
    // Records the starting positions, so a fleet can be back by the second turn's observation.
    swings.Observe(*state);
    for (int t = 0; t < total; ++t) {
        // The automatic orders come before the transcript is cleared, so their messages are not
        // counted.
        if (auto_player) CommandPlayerFleets(*state, ui);
        ui.ClearTranscript();
        *before = state->FleetTable;
        const auto start = std::chrono::steady_clock::now();
        const double cpu_start = ThreadCpuMs();
        EndTurn(*state, ui);
        const double cpu = ThreadCpuMs() - cpu_start;
        const std::chrono::duration<double, std::milli> wall =
            std::chrono::steady_clock::now() - start;
        // Wall time is taken from the turn with the most CPU time, not the longest wall time, so
        // both figures describe the same turn.
        if (cpu > game.SlowestTurnCpuMs) {
            game.SlowestTurnCpuMs = cpu;
            game.SlowestTurnWallMs = wall.count();
        }
        CountTurn(*before, *state, game);
        game.Encounters += CountLines(ui.Transcript(), kEncounterLine);
        game.Captures += CountLines(ui.Transcript(), kCaptureLine);
        swings.Observe(*state);
        ++game.Turns;
    }
    CountSunk(*state, game);
    CountChangesOfHands(*state, holders_at_start, game);
    game.SwingingFleets = swings.Count();
    game.Scores = {state->PlayerScore, state->ComputerScore};
    game.ComputerMerges = state->Counters.ComputerMerges;
    game.ComputerSplits = state->Counters.ComputerSplits;
    // Without a victory report, Finished stays false and the game counts as unfinished even after
    // its last turn.
    if (ui.Victory) {
        game.Finished = true;
        game.Outcome = ui.Victory->Outcome;
        game.VictoryTotals = {ui.Victory->Totals[0], ui.Victory->Totals[1]};
    }
    return game;
}

std::vector<GameOutcome> PlayBatch(const BatchOptions& o) {
    // Jobs is kept between 1 and the number of games, so 8 jobs for 3 games start 3 workers, and 0
    // games still allow one.
    const int jobs = std::clamp(o.Jobs, 1, std::max(1, o.Games));
    BatchOptions options = o;
    options.Jobs = jobs;
    std::vector<Worker> workers;
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        // If a pipe or fork fails, fewer workers run, and their seeds are filled in below as lost.
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            // The child keeps only its own write end, closing its read end and the read ends of
            // earlier workers.
            close(fds[0]);
            for (const Worker& other : workers) close(other.Fd);
            RunWorker(options, w + 1, fds[1]);
        }
        // The parent drops the write end at once, so its read end sees end of file when the worker
        // exits; after a failed fork the read end is closed too and no more workers start.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        workers.push_back({pid, fds[0], {}});
    }
    // All pipes are drained before any waitpid, so a worker blocked on a full pipe can still
    // finish.
    ReadWorkers(workers);

    std::map<std::uint64_t, GameOutcome> by_seed;
    for (std::size_t w = 0; w < workers.size(); ++w) {
        int status = 0;
        // Retries only on EINTR; the status then feeds the error text for seeds this worker left
        // out.
        while (waitpid(workers[w].Pid, &status, 0) < 0 && errno == EINTR) {
        }
        std::istringstream lines(workers[w].Received);
        for (std::string line; std::getline(lines, line);) {
            // Parsing without exceptions marks a bad line as discarded, such as a partial last
            // line from a worker that died mid-write.
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded()) continue;
            try {
                GameOutcome g = FromJson(j);
                // Keyed by seed, so the result comes back sorted by seed and a repeated seed keeps
                // its last line.
                by_seed[g.Seed] = g;
            } catch (const nlohmann::json::exception&) {
            }
        }
        // Seeds the worker never reported were lost with it.
        const std::string why = ExitText(status);
        // Walks the same seed sequence as RunWorker for this worker: w + 1, then every jobs-th
        // seed.
        for (int seed = static_cast<int>(w) + 1; seed <= o.Games; seed += jobs) {
            if (by_seed.count(static_cast<std::uint64_t>(seed))) continue;
            GameOutcome lost;
            lost.Seed = static_cast<std::uint64_t>(seed);
            lost.Error = why.empty() ? "no result from the worker" : why;
            by_seed[lost.Seed] = lost;
        }
    }
    // Catches seeds of workers that never started: if the second of three forks fails, seeds 2, 5,
    // 8 and 3, 6, 9 end up here.
    for (int seed = 1; seed <= o.Games; ++seed) {
        if (by_seed.count(static_cast<std::uint64_t>(seed))) continue;
        GameOutcome lost;
        lost.Seed = static_cast<std::uint64_t>(seed);
        lost.Error = "no worker could be started";
        by_seed[lost.Seed] = lost;
    }
    std::vector<GameOutcome> games;
    for (auto& [seed, g] : by_seed) games.push_back(std::move(g));
    return games;
}

// Failed games are listed by seed and left out of the metric rows; metrics with "ms" in the name
// print one decimal and the others none, and std::fixed stays set on out afterwards.
void PrintBatchTable(std::ostream& out, const std::vector<GameOutcome>& games) {
    out << "games: " << games.size() << "\n";
    for (const auto& [outcome, count] : OutcomeCounts(games)) {
        out << "  " << outcome << ": " << count << "\n";
    }
    for (const GameOutcome& g : games) {
        if (!g.Error.empty()) out << "  seed " << g.Seed << " failed: " << g.Error << "\n";
    }
    out << std::left << std::setw(36) << "per game" << std::right << std::setw(10) << "median"
        << std::setw(10) << "min" << std::setw(10) << "max"
        << "\n";
    std::vector<const GameOutcome*> played;
    for (const GameOutcome& g : games) {
        if (g.Error.empty()) played.push_back(&g);
    }
    for (const Metric& metric : Metrics()) {
        std::vector<double> values;
        for (const GameOutcome* g : played) values.push_back(metric.Value(*g));
        const Stats s = StatsOf(values);
        out << std::left << std::setw(36) << metric.Name << std::right << std::fixed
            << std::setprecision(metric.Name.find("ms") != std::string::npos ? 1 : 0)
            << std::setw(10) << s.Median << std::setw(10) << s.Min << std::setw(10) << s.Max
            << "\n";
    }
}

// Same statistics as the table, but game_list also holds failed games with their error text.
void PrintBatchJson(std::ostream& out, const std::vector<GameOutcome>& games) {
    nlohmann::json summary = nlohmann::json::object();
    for (const auto& [outcome, count] : OutcomeCounts(games)) summary[outcome] = count;
    nlohmann::json metrics = nlohmann::json::object();
    for (const Metric& metric : Metrics()) {
        std::vector<double> values;
        for (const GameOutcome& g : games) {
            if (g.Error.empty()) values.push_back(metric.Value(g));
        }
        const Stats s = StatsOf(values);
        metrics[metric.Name] = {{"median", s.Median}, {"min", s.Min}, {"max", s.Max}};
    }
    nlohmann::json all = nlohmann::json::array();
    for (const GameOutcome& g : games) all.push_back(ToJson(g));
    out << nlohmann::json{{"games", games.size()},
                          {"outcomes", summary},
                          {"per_game", metrics},
                          {"game_list", all}}
               .dump(2)
        << "\n";
}

}  // namespace velmora
