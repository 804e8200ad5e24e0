// One whole headless frame of the shipped test level: input latch, every component's calls, sequences,
// frame hooks and the end-of-frame sweep.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/game_session.h"
#include "core/log.h"
#include "core/storage.h"

namespace {

void BM_HeadlessFrameTestLevel(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::random_device rd;
    const fs::path data = fs::temp_directory_path() / ("pellimor-bench-" + std::to_string(rd()));
    pel::Log::SetConsoleEnabled(false);
    pel::AppOptions options;
    options.headless = true;
    options.level = "levels/test-level";
    options.assetsDir = PELLIMOR_SOURCE_ASSETS;
    options.dataDir = data.string();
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
    pel::Log::ClearHistory();
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_HeadlessFrameTestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
