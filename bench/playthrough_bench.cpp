// The first teaching levels played through by their solution scripts, the way the scenario tests play them,
// but in process and without a dump: boot, level-common, the level, input replay, every component. The rate
// is simulated frames per second of the whole playthrough, level loading included.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build/rel --target pellimor_bench
//   build/rel/pellimor_bench --benchmark_filter=Playthrough
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "core/log.h"

namespace {

namespace fs = std::filesystem;

struct Leg {
    const char* level;
    const char* script;  // under tests/content/scripts
    int frames;
};

// Each level with the script that solves (or, for the first, walks through) it.
const Leg kLegs[] = {
    {"levels/01-walk", "walk-right.input", 240},
    {"levels/02-climb", "walk-right.input", 300},
    {"levels/03-lift", "lift-build-step.input", 420},
};

fs::path ScriptPath(const char* name) {
    return fs::path(PELLIMOR_SOURCE_ASSETS).parent_path() / "tests/content/scripts" / name;
}

void BM_PlaythroughFirstLevels(benchmark::State& state) {
    std::random_device rd;
    const fs::path data = fs::temp_directory_path() / ("pellimor-bench-play-" + std::to_string(rd()));
    pel::Log::SetConsoleEnabled(false);
    int64_t frames = 0;
    for (auto _ : state) {
        for (const Leg& leg : kLegs) {
            pel::AppOptions options;
            options.headless = true;
            options.level = leg.level;
            options.inputFile = ScriptPath(leg.script).string();
            options.assetsDir = PELLIMOR_SOURCE_ASSETS;
            options.dataDir = data.string();
            pel::GameSession session(options);
            std::string error;
            if (!session.Start(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            for (int i = 0; i < leg.frames; ++i) session.StepFrame(options.dt);
            frames += session.framesRun();
        }
        pel::Log::ClearHistory();
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_PlaythroughFirstLevels)->Unit(benchmark::kMillisecond);

// One frame of the largest of them, 03-lift, while the robot carries the crate across it.
void BM_HeadlessFrameCarrying(benchmark::State& state) {
    std::random_device rd;
    const fs::path data = fs::temp_directory_path() / ("pellimor-bench-carry-" + std::to_string(rd()));
    pel::Log::SetConsoleEnabled(false);
    pel::AppOptions options;
    options.headless = true;
    options.level = "levels/03-lift";
    options.inputFile = ScriptPath("lift-build-step.input").string();
    options.assetsDir = PELLIMOR_SOURCE_ASSETS;
    options.dataDir = data.string();
    // The script lifts the crate at frame 40 and walks on with it until it drops it near frame 200; the level
    // starts again before that, so every measured frame is one with the crate carried.
    constexpr int kFirstCarried = 50, kLastCarried = 190;
    std::unique_ptr<pel::GameSession> session;
    auto begin = [&](std::string& error) {
        session.reset();  // one game at a time: the engine and the input are process-wide
        session = std::make_unique<pel::GameSession>(options);
        if (!session->Start(error)) return false;
        for (int i = 0; i < kFirstCarried; ++i) session->StepFrame(options.dt);
        return true;
    };
    std::string error;
    if (!begin(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (session->framesRun() >= kLastCarried) {
            state.PauseTiming();
            begin(error);
            state.ResumeTiming();
        }
        session->StepFrame(options.dt);
    }
    session.reset();
    pel::Log::ClearHistory();
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_HeadlessFrameCarrying)->Unit(benchmark::kMicrosecond);

}  // namespace
