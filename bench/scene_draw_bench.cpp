// The CPU side of drawing a frame: SceneDraw reading the loaded scenes and submitting everything to the
// renderer (cameras, sprites with their materials, tile layers, text, particles, the interface). No GL:
// what the renderer then uploads and draws is measured by render_frame_bench.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/game_session.h"
#include "core/assets.h"
#include "core/log.h"
#include "core/render/renderer.h"
#include "core/scene_draw/scene_draw.h"

namespace pel::bench {
void BuildCrowdedScene(int sprites, int labels, int particles);
}

namespace {

namespace fs = std::filesystem;

struct BenchSession {
    fs::path data;
    std::unique_ptr<pel::GameSession> session;
    std::string error;

    BenchSession() {
        std::random_device rd;
        data = fs::temp_directory_path() / ("pellimor-bench-" + std::to_string(rd()));
        pel::Log::SetConsoleEnabled(false);
        pel::AppOptions options;
        options.headless = true;
        options.level = "levels/test-level";
        options.assetsDir = PELLIMOR_SOURCE_ASSETS;
        options.dataDir = data.string();
        session = std::make_unique<pel::GameSession>(options);
        if (!session->Start(error)) session.reset();
        else
            for (int i = 0; i < 10; ++i) session->StepFrame(options.dt);
    }
    ~BenchSession() {
        session.reset();
        pel::Log::ClearHistory();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
};

void RunSubmissions(benchmark::State& state, pel::SceneDraw& draw) {
    pel::Renderer renderer;
    for (auto _ : state) {
        draw.Submit(renderer, {1280, 720});
        benchmark::DoNotOptimize(renderer.submissionCount());
    }
    const auto& s = draw.stats();
    state.counters["submissions"] = double(renderer.submissionCount());
    state.counters["sprites"] = s.sprites;
    state.counters["tileLayers"] = s.tileLayers;
    state.counters["texts"] = s.texts;
}

// The shipped test level with the boot and level-common scenes, as `pellimor --level levels/test-level`.
void BM_SceneDrawSubmitTestLevel(benchmark::State& state) {
    BenchSession b;
    if (!b.session) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    pel::SceneDraw draw(PELLIMOR_SOURCE_ASSETS);
    RunSubmissions(state, draw);
}
BENCHMARK(BM_SceneDrawSubmitTestLevel)->Unit(benchmark::kMicrosecond);

// A crowded frame: 2,000 sprites (every tenth with its own dithered material), 40 labels, 1,000 particles.
void BM_SceneDrawSubmitCrowd(benchmark::State& state) {
    pel::Log::SetConsoleEnabled(false);
    pel::Assets::Get().SetRoot(PELLIMOR_SOURCE_ASSETS);
    pel::Engine engine;
    pel::bench::BuildCrowdedScene(2000, 40, 1000);
    pel::SceneDraw draw(PELLIMOR_SOURCE_ASSETS);
    RunSubmissions(state, draw);
    state.counters["particles"] = draw.stats().particles;
    pel::Log::ClearHistory();
}
BENCHMARK(BM_SceneDrawSubmitCrowd)->Unit(benchmark::kMicrosecond);

}  // namespace
