// The light and rain meshes on a level as large as the shipped ones (walls at x -20 and 20 up to y 8, two
// floor rows) holding 40 blocks: what one rebuild costs after a block has moved (scanning the caster
// cells, tracing the rays, stitching the strip mesh), and what a frame in which nothing moved costs.
// The second reports "rebuilds/frame", which must stay 0.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/engine.h"
#include "core/log.h"
#include "core/scene2d/camera.h"
#include "core/scene_draw/mesh_renderer.h"
#include "environment/occlusion_mesh_generator.h"
#include "environment/shadow_casters.h"
#include "grid/map.h"

namespace pel {
namespace {

constexpr int kBlocks = 40;

struct RainyLevel {
    Engine engine;
    Map* map = nullptr;
    ShadowCasters* casters = nullptr;
    OcclusionMeshGenerator* rain = nullptr;
    std::vector<MapElementRef> blocks;

    RainyLevel() {
        Log::SetConsoleEnabled(false);
        engine.CreateEmptyScene("bench");
        ShadowCasters::SetLevelAsWide(false);
        GameObject* grid = engine.CreateObject("Grid Map");
        map = grid->AddComponent<Map>();
        GameObject* solid = engine.CreateObject("GridSolid");
        for (int x = -20; x <= 20; x += 2) {
            map->AddMapElement(solid, Vec2i(x, -6), ObstacleType::Solid, EffectType::None);
            map->AddMapElement(solid, Vec2i(x, -8), ObstacleType::Solid, EffectType::None);
        }
        for (int y = -4; y <= 8; y += 2) {
            map->AddMapElement(solid, Vec2i(-20, y), ObstacleType::Solid, EffectType::None);
            map->AddMapElement(solid, Vec2i(20, y), ObstacleType::Solid, EffectType::None);
        }
        // Forty blocks in loose heaps and towers over the floor, as a busy level has them.
        GameObject* crates = engine.CreateObject("Crates");
        for (int k = 0; k < kBlocks; ++k) {
            const int i = (k * 7) % 114;  // 40 different cells of 19 x 6
            const Vec2i c(-18 + 2 * (i % 19), -4 + 2 * (i / 19));
            blocks.push_back(map->AddMapElement(crates, c, ObstacleType::Solid, EffectType::None));
        }

        GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetPosition({0, 0.5f, -10});
        cam->AddComponent<Camera>()->orthographicSize = 11.25f;

        casters = grid->AddComponent<ShadowCasters>();
        GameObject* weather = engine.CreateObject("WeatherRain", grid);
        weather->AddComponent<MeshRenderer>();
        rain = weather->AddComponent<OcclusionMeshGenerator>();
        rain->sc = casters;
        rain->meshFilter = weather->GetComponent<MeshRenderer>();
        rain->swayAmount = 0;
        rain->Generate(0);
    }
};

void BM_OcclusionRebuildAfterABlockMoves(benchmark::State& state) {
    RainyLevel level;
    const MapElementRef& moved = level.blocks[0];
    const Vec2i home = level.map->GetMapElementPos(moved), away{16, 6};
    bool out = false;
    const uint64_t before = level.rain->rebuildCount();
    for (auto _ : state) {
        out = !out;
        level.map->SetMapElementPos(moved, out ? away : home);
        level.rain->Generate(1.0);
        benchmark::DoNotOptimize(level.rain->vertices.data());
    }
    state.counters["rebuilds/frame"] =
        benchmark::Counter(double(level.rain->rebuildCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["casters"] = double(level.casters->GetShadowCasters().size());
    state.counters["quads"] = double(level.rain->vertices.size() / 4);
}
BENCHMARK(BM_OcclusionRebuildAfterABlockMoves)->Unit(benchmark::kMicrosecond);

void BM_OcclusionFrameWithNothingMoved(benchmark::State& state) {
    RainyLevel level;
    const uint64_t before = level.rain->rebuildCount(), scans = level.casters->scanCount();
    double t = 1;
    for (auto _ : state) {
        t += 1.0 / 60;
        level.rain->Generate(t);
    }
    state.counters["rebuilds/frame"] =
        benchmark::Counter(double(level.rain->rebuildCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["scans/frame"] =
        benchmark::Counter(double(level.casters->scanCount() - scans), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OcclusionFrameWithNothingMoved)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pel
