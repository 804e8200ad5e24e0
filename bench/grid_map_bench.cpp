// Grid map costs on a level of 64 x 32 cells holding 40 blocks: the single-cell queries that the player
// and every mechanism make several times a frame (which must not allocate), and the whole-map changes
// made on moves, lifts, drops and undo.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/log.h"
#include "grid/map.h"
#include "grid/utils.h"

// Every allocation in the process is counted, so a query that allocates shows up as allocs/op > 0.
namespace {
std::atomic<long long> gAllocations{0};
}

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace pel {
namespace {

constexpr int kCellsX = 64, kCellsY = 32, kBlocks = 40;
constexpr int kMinX = -64, kMinY = -32;  // cell keys run kMinX .. kMinX + 2 * (kCellsX - 1)

// A level as the game builds it: solid ground and walls, a placement area, the water row, blocks and
// the player's three elements.
struct Level {
    Engine engine;
    Map* map = nullptr;
    std::vector<GameObject*> blocks;
    std::vector<MapElementRef> blockElements;
    std::vector<Vec2i> probes;  // cells the queries visit, spread over the whole level

    Level() {
        Log::SetConsoleEnabled(false);
        engine.CreateEmptyScene("bench");
        GameObject* grid = engine.CreateObject("Grid");
        map = grid->AddComponent<Map>();
        map->waterY = -6;
        map->waterW = 44;
        GameObject* solid = engine.CreateObject("GridSolid");
        GameObject* panels = engine.CreateObject("GridPanels");
        for (int j = 0; j < kCellsY; ++j)
            for (int i = 0; i < kCellsX; ++i) {
                Vec2i c(kMinX + 2 * i, kMinY + 2 * j);
                bool wall = i == 0 || i == kCellsX - 1 || c.y < -8;
                map->AddMapElement(wall ? solid : panels, c, wall ? ObstacleType::Solid : ObstacleType::Panel,
                                   EffectType::None);
            }
        map->AddWater();
        for (int k = 0; k < kBlocks; ++k) {
            Vec2i c(kMinX + 2 * (2 + (k * 7) % (kCellsX - 4)), -6 + 2 * (k % 8));
            GameObject* o = engine.CreateObject("Block " + std::to_string(k));
            o->SetPosition(Vec3(Vec2(c)));
            o->AddComponent<MovableBlock>();
            auto e = map->AddMapElement(o, ObstacleType::Solid, EffectType::None);
            e->isMovable = true;
            blocks.push_back(o);
            blockElements.push_back(e);
        }
        GameObject* player = engine.CreateObject("Player");
        for (int k = 0; k < 3; ++k) map->AddMapElement(player, Vec2i(0, -6), ObstacleType::Player, EffectType::None);
        for (int k = 0; k < 256; ++k) probes.push_back(Vec2i(kMinX + 2 * ((k * 37) % kCellsX), kMinY + 2 * ((k * 11) % kCellsY)));
        map->GetMapEffectsAt(Vec2i(0, -6), EffectType::Water);  // the reused list has its room from now on
    }
};

template <class Query>
void RunQuery(benchmark::State& state, Query q) {
    Level l;  // its own engine, gone when the benchmark ends, so later benchmarks start clean
    size_t i = 0;
    long long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(q(*l.map, l.probes[i]));
        i = (i + 1) & 255;
    }
    state.counters["allocs/op"] =
        benchmark::Counter(double(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_GetMapElementsAt(benchmark::State& s) {
    RunQuery(s, [](Map& m, Vec2i c) { return m.GetMapElementsAt(c + Vec2i(1, 1)).size(); });
}
void BM_GetMapElementAt(benchmark::State& s) {
    RunQuery(s, [](Map& m, Vec2i c) { return m.GetMapElementAt(c, ObstacleType::Solid).get(); });
}
void BM_GetMapEffectAt(benchmark::State& s) {
    RunQuery(s, [](Map& m, Vec2i c) { return m.GetMapEffectAt(c, EffectType::Water).get(); });
}
void BM_GetMapEffectsAt(benchmark::State& s) {
    RunQuery(s, [](Map& m, Vec2i c) { return m.GetMapEffectsAt(c, EffectType::Water).size(); });
}
void BM_IsMapSolidAt(benchmark::State& s) {
    RunQuery(s, [](Map& m, Vec2i c) { return m.IsMapSolidAt(c); });
}
void BM_IsBlockPlacementBlockedAt(benchmark::State& s) {
    RunQuery(s, [](Map& m, Vec2i c) { return m.IsBlockPlacementBlockedAt(c, nullptr, false); });
}
void BM_GetMovableBlocksAt(benchmark::State& s) {
    RunQuery(s, [](Map& m, Vec2i c) { return m.GetMovableBlocksAt(c); });
}
void BM_GetAdjacentMovableBlocks(benchmark::State& s) {
    RunQuery(s, [](Map& m, Vec2i c) { return m.GetAdjacentMovableBlocks(Vec2(c))[0]; });
}
void BM_IsMapBlockedAt(benchmark::State& s) {
    RunQuery(s, [](Map& m, Vec2i c) { return m.IsMapBlockedAt(c); });
}
void BM_IsMapEmptyAt(benchmark::State& s) {
    RunQuery(s, [](Map& m, Vec2i c) { return m.IsMapEmptyAt(c); });
}
void BM_IsBlockPlacementBlockedByNonPlayerAt(benchmark::State& s) {
    RunQuery(s, [](Map& m, Vec2i c) { return m.IsBlockPlacementBlockedByNonPlayerAt(c); });
}
void BM_ContainsMovableBlockAt(benchmark::State& s) {
    RunQuery(s, [](Map& m, Vec2i c) { return m.ContainsMovableBlockAt(c); });
}
void BM_AreShadowRaycastsBlockedAt(benchmark::State& s) {
    RunQuery(s, [](Map& m, Vec2i c) { return m.AreShadowRaycastsBlockedAt(Vec2(c)); });
}
BENCHMARK(BM_GetMapElementsAt);
BENCHMARK(BM_GetMapElementAt);
BENCHMARK(BM_GetMapEffectAt);
BENCHMARK(BM_GetMapEffectsAt);
BENCHMARK(BM_IsMapSolidAt);
BENCHMARK(BM_IsBlockPlacementBlockedAt);
BENCHMARK(BM_GetMovableBlocksAt);
BENCHMARK(BM_GetAdjacentMovableBlocks);
BENCHMARK(BM_IsMapBlockedAt);
BENCHMARK(BM_IsMapEmptyAt);
BENCHMARK(BM_IsBlockPlacementBlockedByNonPlayerAt);
BENCHMARK(BM_ContainsMovableBlockAt);
BENCHMARK(BM_AreShadowRaycastsBlockedAt);

// A block pushed one cell and back: two moves per iteration.
void BM_SetMapElementPos(benchmark::State& state) {
    Level l;  // its own engine, gone when the benchmark ends, so later benchmarks start clean
    const MapElementRef& e = l.blockElements[17];
    Vec2i home = l.map->GetMapElementPos(e);
    long long before = gAllocations.load();
    for (auto _ : state) {
        l.map->SetMapElementPos(e, home + Vec2i(2, 0));
        l.map->SetMapElementPos(e, home);
    }
    state.counters["allocs/op"] =
        benchmark::Counter(double(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SetMapElementPos);

// A lift and a drop: every element of the block's object leaves the map, then the block registers again.
void BM_RemoveMapElementBySourceAndAddBack(benchmark::State& state) {
    Level l;  // its own engine, gone when the benchmark ends, so later benchmarks start clean
    GameObject* block = l.blocks[23];
    for (auto _ : state) {
        l.map->RemoveMapElement(block);
        auto e = l.map->AddMapElement(block, ObstacleType::Solid, EffectType::None);
        e->isMovable = true;
    }
}
BENCHMARK(BM_RemoveMapElementBySourceAndAddBack);

// The same with the element handle (one element, first cell that holds it): what a lift costs without
// the walk over every cell that removal by source needs.
void BM_RemoveMapElementByHandleAndAddBack(benchmark::State& state) {
    Level l;  // its own engine, gone when the benchmark ends, so later benchmarks start clean
    GameObject* block = l.blocks[31];
    MapElementRef e = l.blockElements[31];
    for (auto _ : state) {
        l.map->RemoveMapElement(e);
        e = l.map->AddMapElement(block, ObstacleType::Solid, EffectType::None);
        e->isMovable = true;
    }
}
BENCHMARK(BM_RemoveMapElementByHandleAndAddBack);

void BM_GetAllMovableBlocks(benchmark::State& state) {
    Level l;  // its own engine, gone when the benchmark ends, so later benchmarks start clean
    for (auto _ : state) benchmark::DoNotOptimize(l.map->GetAllMovableBlocks().size());
    state.counters["blocks"] = double(l.map->GetAllMovableBlocks().size());
    state.counters["cells"] = double(l.map->mapElements.size());
}
BENCHMARK(BM_GetAllMovableBlocks);

}  // namespace
}  // namespace pel
