// The computer side and the whole turn end, each set against the CPU time
// of one copy of the whole GameState measured in the same run: a turn end
// should cost no more than a few copies of the state. CPU time, not wall
// time: the yardstick holds on a busy machine.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "enemy/enemy_turn.h"
#include "enemy/route_search.h"
#include "frontend/recording_frontend.h"
#include "model/game_state.h"
#include "scenario/save_game.h"
#include "scenario/setup.h"
#include "turn/turn_sequence.h"

namespace velmora {
namespace {

constexpr std::uint64_t kSeed = 7;
constexpr int kMidGameTurns = 12;

std::filesystem::path DemoScenario() {
    return std::filesystem::path(VELMORA_SOURCE_DIR) / "scenarios/demo/Strait/strait.snr";
}

std::unique_ptr<GameState> DemoOpening(Frontend& frontend) {
    auto state = std::make_unique<GameState>();
    if (!SetupScenario(*state, frontend, DemoScenario(), kSeed)) state.reset();
    return state;
}

std::unique_ptr<GameState> DemoMidGame(Frontend& frontend) {
    auto state = DemoOpening(frontend);
    for (int t = 0; state && t < kMidGameTurns; ++t) EndTurn(*state, frontend);
    return state;
}

// CPU seconds this thread has used.
double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The yardstick keeps the size the state had when it still held the route
// search's grids (51 x 51 cells of three counters and 51 stored paths).
struct StateOfFormerSize {
    explicit StateOfFormerSize(const GameState& s) : state(s) {}
    GameState state;
    std::vector<RoutePath> route_paths = std::vector<RoutePath>(51 * 51 * 51);
    std::vector<std::int32_t> route_counters = std::vector<std::int32_t>(3 * 51 * 51);
};

// The median CPU time of one whole-state copy.
double StateCopySeconds(const GameState& state) {
    std::vector<double> times;
    const auto original = std::make_unique<StateOfFormerSize>(state);
    auto copy = std::make_unique<StateOfFormerSize>(state);
    for (int i = 0; i < 15; ++i) {
        const double start = CpuNow();
        *copy = *original;
        benchmark::DoNotOptimize(copy->state.Turn);
        benchmark::DoNotOptimize(copy->route_paths.data());
        times.push_back(CpuNow() - start);
    }
    std::nth_element(times.begin(), times.begin() + 7, times.end());
    return times[7];
}

// Adds the yardstick: the copy's time and how many copies one iteration costs.
void ReportAgainstCopy(benchmark::State& bench, const GameState& state, double loop_seconds) {
    const double copy = StateCopySeconds(state);
    const double per_iteration = loop_seconds / static_cast<double>(bench.iterations());
    bench.counters["state_copy_us"] = copy * 1e6;
    bench.counters["state_copies"] = copy > 0 ? per_iteration / copy : 0.0;
}

// The yardstick on its own: one copy of a mid-game state of the former size.
void BM_StateCopy(benchmark::State& bench) {
    RecordingFrontend frontend;
    auto mid_game = DemoMidGame(frontend);
    if (!mid_game) return bench.SkipWithError("the demo scenario did not set up");
    const auto original = std::make_unique<StateOfFormerSize>(*mid_game);
    auto copy = std::make_unique<StateOfFormerSize>(*mid_game);
    const double began = CpuNow();
    for (auto _ : bench) {
        *copy = *original;
        benchmark::DoNotOptimize(copy->route_paths.data());
    }
    ReportAgainstCopy(bench, *mid_game, CpuNow() - began);
}
BENCHMARK(BM_StateCopy)->Unit(benchmark::kMicrosecond);

void BM_PlanRoute(benchmark::State& bench) {
    RecordingFrontend frontend;
    auto state = DemoOpening(frontend);
    if (!state) return bench.SkipWithError("the demo scenario did not set up");
    TFleet& fleet = state->FleetTable[13];
    const TFleet start = fleet;
    const double began = CpuNow();
    for (auto _ : bench) {
        fleet.Position = start.Position;
        PlanRoute(*state, fleet);
        benchmark::DoNotOptimize(fleet.Route[0]);
    }
    ReportAgainstCopy(bench, *state, CpuNow() - began);
}
BENCHMARK(BM_PlanRoute)->Unit(benchmark::kMicrosecond);

void BM_ComputerFleetOrdersOpening(benchmark::State& bench) {
    RecordingFrontend frontend;
    auto opening = DemoOpening(frontend);
    if (!opening) return bench.SkipWithError("the demo scenario did not set up");
    auto state = std::make_unique<GameState>(*opening);
    double loop = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        *state = *opening;
        bench.ResumeTiming();
        const double began = CpuNow();
        ComputerFleetOrders(*state, frontend);
        loop += CpuNow() - began;
    }
    ReportAgainstCopy(bench, *state, loop);
}
BENCHMARK(BM_ComputerFleetOrdersOpening)->Unit(benchmark::kMicrosecond);

void BM_EndTurnMidGame(benchmark::State& bench) {
    RecordingFrontend frontend;
    auto mid_game = DemoMidGame(frontend);
    if (!mid_game) return bench.SkipWithError("the demo scenario did not set up");
    auto state = std::make_unique<GameState>(*mid_game);
    double loop = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        *state = *mid_game;
        frontend.ClearTranscript();
        bench.ResumeTiming();
        const double began = CpuNow();
        EndTurn(*state, frontend);
        loop += CpuNow() - began;
    }
    ReportAgainstCopy(bench, *state, loop);
}
BENCHMARK(BM_EndTurnMidGame)->Unit(benchmark::kMillisecond);

void BM_SaveAndLoad(benchmark::State& bench) {
    RecordingFrontend frontend;
    auto state = DemoMidGame(frontend);
    if (!state) return bench.SkipWithError("the demo scenario did not set up");
    const auto dir = std::filesystem::temp_directory_path() / "velmora_bench_saves";
    std::filesystem::create_directories(dir);
    auto loaded = std::make_unique<GameState>(*state);
    const double began = CpuNow();
    for (auto _ : bench) {
        if (!SaveGame(*state, frontend, dir, 1) || !LoadGame(*loaded, frontend, dir, 1)) {
            bench.SkipWithError("save or load failed");
            break;
        }
    }
    ReportAgainstCopy(bench, *state, CpuNow() - began);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveAndLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
