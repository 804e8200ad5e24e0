// The first teaching levels played through by their solution scripts, the way the scenario tests play them,
// but in process and without a dump: boot, level-common, the level, input replay, every component. The rate
// is simulated frames per second of the whole playthrough, level loading included.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build/rel --target pellimor_bench
//   build/rel/pellimor_bench --benchmark_filter=Playthrough
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/game_session.h"
#include "core/log.h"
#include "headless_level.h"

namespace {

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

void BM_PlaythroughFirstLevels(benchmark::State& state) {
    const pel::bench::ScratchData data("pellimor-bench-play");
    int64_t frames = 0;
    for (auto _ : state) {
        for (const Leg& leg : kLegs) {
            const pel::AppOptions options = pel::bench::HeadlessLevel(leg.level, data, leg.script);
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
}
BENCHMARK(BM_PlaythroughFirstLevels)->Unit(benchmark::kMillisecond);

// One frame of the largest of them, 03-lift, while the robot carries the crate across it.
void BM_HeadlessFrameCarrying(benchmark::State& state) {
    const pel::bench::ScratchData data("pellimor-bench-carry");
    const pel::AppOptions options = pel::bench::HeadlessLevel("levels/03-lift", data, "lift-build-step.input");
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
}
BENCHMARK(BM_HeadlessFrameCarrying)->Unit(benchmark::kMicrosecond);

}  // namespace
