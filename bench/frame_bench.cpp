// One whole headless frame of the shipped test level: input latch, every component's calls, sequences,
// frame hooks and the end-of-frame sweep.
#include <benchmark/benchmark.h>

#include <string>

#include "app/game_session.h"
#include "headless_level.h"

namespace {

void BM_HeadlessFrameTestLevel(benchmark::State& state) {
    const pel::bench::ScratchData data("pellimor-bench");
    const pel::AppOptions options = pel::bench::HeadlessLevel("levels/test-level", data);
    {
        pel::GameSession session(options);
        std::string error;
        if (!session.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Past the first frames, in which everything registers itself.
        for (int i = 0; i < 10; ++i) session.StepFrame(options.dt);
        for (auto _ : state) session.StepFrame(options.dt);
        state.counters["frames"] = double(session.framesRun());
    }
}
BENCHMARK(BM_HeadlessFrameTestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
