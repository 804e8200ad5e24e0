// The cost of a restart does not grow with the restarts before it: everything a level makes goes with it.
// A restart of the lifting level (whose tutorial hint types itself out) is timed after 0, 1,000 and 4,000
// earlier restarts; the three figures stay level.
#include <benchmark/benchmark.h>

#include <string>

#include "app/game_session.h"
#include "core/engine.h"
#include "headless_level.h"
#include "levels/level_manager.h"

namespace {

// One whole restart: the level's end, its unload, the reload and the frames until it plays again.
bool Restart(pel::GameSession& session, float dt) {
    pel::GameObject* o = session.engine().FindWithTag("LevelManager");
    pel::LevelManager* lm = o ? o->GetComponent<pel::LevelManager>() : nullptr;
    if (!lm) return false;
    lm->RestartLevel();
    if (!pel::LevelManager::isLevelChanging) return false;
    for (int i = 0; i < 600; ++i) {
        session.StepFrame(dt);
        if (!pel::LevelManager::isLevelChanging) return true;
    }
    return false;
}

void BM_RestartAfterEarlierRestarts(benchmark::State& state) {
    const pel::bench::ScratchData data("pellimor-bench-restart");
    const pel::AppOptions options = pel::bench::HeadlessLevel("levels/03-lift", data);
    pel::GameSession session(options);
    std::string error;
    if (!session.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 120; ++i) session.StepFrame(options.dt);  // the hint is on screen
    for (int64_t i = 0; i < state.range(0); ++i) {
        if (!Restart(session, options.dt)) {
            state.SkipWithError("a restart did not finish");
            return;
        }
    }
    for (auto _ : state) {
        if (!Restart(session, options.dt)) {
            state.SkipWithError("a restart did not finish");
            return;
        }
    }
    state.counters["earlier"] = double(state.range(0));
    state.counters["frames"] = double(session.framesRun());
}
BENCHMARK(BM_RestartAfterEarlierRestarts)->Arg(0)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
