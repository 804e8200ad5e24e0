// The solver's search, on one core. Goals: the shortest solution of every shipped teaching level the
// solver models in at most 2 s each, and of a level of 40 blocks that needs 6 lifts in at most 60 s.
// Each run reports the states it stored and expanded, the states expanded per second and the bytes held
// per stored state. The levels are read into the solver's model through the real game once, outside
// the timed part.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "../tests/support/linked_content.h"
#include "app/game_session.h"
#include "headless_level.h"
#include "solver/level_model.h"
#include "solver/plan_driver.h"
#include "solver/search.h"
#include "solver/solver.h"

namespace pel {
namespace {

std::optional<solver::LevelModel> ReadModel(const AppOptions& options) {
    GameSession s(options);
    std::string error;
    if (!s.Start(error) || !solver::SettleLevelStart(s, error)) return std::nullopt;
    return solver::ReadLevelModel(s.engine(), error);
}

void Report(benchmark::State& state, const solver::SearchResult& r) {
    state.counters["lifts"] = r.plan ? r.plan->lifts : -1;
    state.counters["states_stored"] = double(r.stats.states);
    state.counters["states_expanded"] = double(r.stats.expanded);
    state.counters["states_per_s"] = r.stats.seconds > 0 ? double(r.stats.expanded) / r.stats.seconds : 0;
    state.counters["bytes_per_state"] = r.stats.bytesPerState;
    state.counters["packed_state_bytes"] = double(r.stats.packedBytes);
}

void Solve(benchmark::State& state, const solver::LevelModel& model, bool needAtom) {
    solver::SearchResult last;
    for (auto _ : state) {
        last = solver::Search(model, needAtom, {});
        benchmark::DoNotOptimize(last.stats.states);
    }
    if (last.outcome != solver::SearchOutcome::Solved) state.SkipWithError(("not solved: " + last.why).c_str());
    Report(state, last);
}

// A shipped level, to the Atom and then the exit (the longer of the two goals).
void BM_SolveShippedLevel(benchmark::State& state, const char* level) {
    bench::ScratchData data("pellimor-bench-solver");
    const std::optional<solver::LevelModel> model = ReadModel(bench::HeadlessLevel(level, data));
    if (!model) {
        state.SkipWithError("the level cannot be read");
        for (auto _ : state) {}
        return;
    }
    Solve(state, *model, model->hasAtom);
}
BENCHMARK_CAPTURE(BM_SolveShippedLevel, walk, "levels/01-walk")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveShippedLevel, climb, "levels/02-climb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveShippedLevel, lift, "levels/03-lift")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveShippedLevel, panels, "levels/05-panels")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveShippedLevel, gates, "levels/06-gates")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveShippedLevel, teleporters, "levels/09-teleporters")->Unit(benchmark::kMillisecond);

// 40 crates piled eight wide and five high on the left; on the right a cliff seven cells high with the
// exit on top. Blocks may be put down only in a band of five diagonals before the cliff. The way up is a
// stair of six crates, each put down in mid-air in front of the last and each carried up the stair built
// so far, while the pile is dug into from its side to free them; every shorter try is searched first.
std::string FortyBlockStairLevel() {
    constexpr int kCols = 30, kRows = 14;
    auto x = [](int c) { return 2 * c - 30; };
    auto y = [](int r) { return 2 * r - 8; };
    auto solid = [](int c, int r) { return r == 0 || c == 0 || c == kCols - 1 || (c >= 22 && r <= 7); };
    auto panel = [](int c, int r) { return c >= 10 && c <= 21 && r >= 1 && r <= 7 && c - r >= 12 && c - r <= 16; };
    std::string s = "object \"Scene Initializer\"\n  component SceneInitializer\n    loadGameManager = true\n"
                    "    loadLevelCommon = true\n\n";
    s += "object \"Level Start\"\n  at (" + std::to_string(x(10)) + ", " + std::to_string(y(1) - 1) +
         ")\n  component LevelStartPosition\n    isEndLevel = false\n\n";
    auto layer = [&](const char* name, const char* legend, char mark, const char* type, auto&& has) {
        s += std::string("object ") + name + "\n  tag " + name + "\n  component TileLayer\n    origin = (" +
             std::to_string(x(0)) + ", " + std::to_string(y(kRows - 1)) + ")\n    legend = { " + legend +
             " }\n    cells:\n";
        for (int r = kRows - 1; r >= 0; --r) {
            s += "      |";
            for (int c = 0; c < kCols; ++c) s += has(c, r) ? mark : '.';
            s += "|\n";
        }
        s += std::string("  component GridMapElementHandler\n    type = ") + type + "\n\n";
    };
    layer("GridSolid", "\"#\" = ground", '#', "Solid", solid);
    layer("GridPanels", "P = panel", 'P', "Panel", panel);
    int n = 0;
    for (int c = 1; c <= 8; ++c)
        for (int r = 1; r <= 5; ++r)
            s += "instance templates/blocks/basic as \"Crate " + std::to_string(++n) + "\"\n  at (" +
                 std::to_string(x(c)) + ", " + std::to_string(y(r)) + ")\n\n";
    s += "instance templates/blocks/exit as Exit\n  at (" + std::to_string(x(25)) + ", " + std::to_string(y(8)) + ")\n";
    return s;
}

void BM_SolveFortyBlocksSixLifts(benchmark::State& state) {
    test::LinkedContent content("pellimor-bench-solver", {"levels"});
    content.Write("levels/bench-forty-stair.scene", FortyBlockStairLevel());
    bench::ScratchData data("pellimor-bench-solver");
    AppOptions options = bench::HeadlessLevel("levels/bench-forty-stair", data);
    options.assetsDir = content.dir();
    const std::optional<solver::LevelModel> model = ReadModel(options);
    if (!model || model->blocks.size() != 40) {
        state.SkipWithError("the level cannot be read, or it has not 40 blocks");
        for (auto _ : state) {}
        return;
    }
    Solve(state, *model, false);
}
BENCHMARK(BM_SolveFortyBlocksSixLifts)->Unit(benchmark::kMillisecond)->Iterations(1);

// A shipped level whose mechanisms the model leaves out, solved by stepping the game: the whole library
// call, both goals, the search and the plays through from the start that check each plan.
void BM_SolveSteppedLevel(benchmark::State& state, const char* level) {
    solver::SolveReport last;
    for (auto _ : state) {
        solver::SolveOptions o;
        o.level = level;
        o.assetsDir = PELLIMOR_SOURCE_ASSETS;
        last = solver::SolveLevel(o);
        benchmark::DoNotOptimize(last.toExit.endFrame);
    }
    const solver::SolvedGoal& g = last.hasAtom ? last.viaAtom : last.toExit;
    if (!last.error.empty() || !last.toExit.verified || (last.hasAtom && !last.viaAtom.verified))
        state.SkipWithError(("not solved: " + last.error + last.toExit.error + last.viaAtom.error).c_str());
    Report(state, g.search);
    state.counters["search_s"] = g.search.stats.seconds;
}
BENCHMARK_CAPTURE(BM_SolveSteppedLevel, beams, "levels/04-beams")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SolveSteppedLevel, duplicator, "levels/10-duplicator")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SolveSteppedLevel, fireworks, "levels/11-fireworks")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SolveSteppedLevel, bridge_of_two, "levels/22-bridge-of-two")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SolveSteppedLevel, clone_stair, "levels/26-clone-stair")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SolveSteppedLevel, observatory, "levels/40-observatory")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace pel
