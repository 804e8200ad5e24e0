// One whole frame of the game as a player sees it, on Mesa's software rasterizer: the engine's step, the
// scene drawn framed into a window-sized frame (view_frame.h) and glFinish, so the rasterizer's work counts.
// Shipped levels (the first one, in sunshine, and 03-lift, in rain) and the world map, at 1280 x 720 and
// 1920 x 1080, with every visual option on (a fresh data folder). Reports the process's CPU milliseconds per
// frame (every thread, the rasterizer's included) and the draw calls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/game_session.h"
#include "app/view_options.h"
#include "core/application.h"
#include "core/assets.h"
#include "core/log.h"
#include "core/render/gl.h"
#include "core/render/renderer.h"
#include "core/scene_draw/scene_draw.h"
#include "sdl/sdl_window.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

Window* BenchWindow() {
    static std::unique_ptr<Window> w = [] {
        WindowSettings s;
        s.headless = true;
        s.targetFrameRate = 0;
        Log::SetConsoleEnabled(false);
        auto made = CreateSdlWindow(s);
        Log::SetConsoleEnabled(true);
        return made;
    }();
    return w.get();
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// state.range(0) x range(1) pixels; range(2): 0 for the first level, 1 for the world map (a save exists),
// 2 for the first rainy level.
void BM_GameFrame(benchmark::State& state) {
    Window* window = BenchWindow();
    if (!window) {
        state.SkipWithError("no OpenGL available (headless window failed)");
        return;
    }
    const Vec2i size{int(state.range(0)), int(state.range(1))};
    const bool worldMap = state.range(2) == 1;
    window->SetSize(size.x, size.y);
    Application::screenWidth = size.x;
    Application::screenHeight = size.y;

    std::random_device rd;
    const fs::path data = fs::temp_directory_path() / ("pellimor-frame-bench-" + std::to_string(rd()));
    fs::create_directories(data);
    if (worldMap) std::ofstream(data / "save1.json") << R"({"levels": []})";
    Log::SetConsoleEnabled(false);
    AppOptions options;
    options.headless = true;
    if (!worldMap) options.level = state.range(2) == 2 ? "levels/03-lift" : "levels/01-walk";
    options.assetsDir = PELLIMOR_SOURCE_ASSETS;
    options.dataDir = data.string();
    {
        GameSession session(options);
        std::string error;
        if (!session.Start(error)) {
            Log::SetConsoleEnabled(true);
            state.SkipWithError(error.c_str());
            return;
        }
        SceneDraw draw(Assets::Get().root());
        Renderer renderer;
        // Past the loads and the first-frame set-up, and every cache warm.
        for (int i = 0; i < 60; ++i) {
            session.StepFrame(1.f / 60);
            draw.DrawFramed(renderer, *window, FrameGameView(size));
        }
        glFinish();
        double cpuMs = 0;
        for (auto _ : state) {
            const double start = ProcessCpuMs();
            session.StepFrame(1.f / 60);
            draw.DrawFramed(renderer, *window, FrameGameView(size));
            glFinish();
            cpuMs += ProcessCpuMs() - start;
        }
        state.counters["cpu_ms_per_frame"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
        state.counters["draw_calls"] = renderer.stats().drawCalls;
    }
    Application::viewRect = {};
    Log::SetConsoleEnabled(true);
    Log::ClearHistory();
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_GameFrame)
    ->ArgNames({"w", "h", "map"})
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 1})
    ->Args({1280, 720, 2})
    ->Args({1920, 1080, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace pel
