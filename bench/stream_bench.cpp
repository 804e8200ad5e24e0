// Running water costs on a level-sized layout: the physics step in which the water re-routes around a
// block that was just put down in it or lifted out of it, the whole re-route from that step until the
// water has settled again, and a step of a settled stream, which must do nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/assets.h"
#include "core/engine.h"
#include "core/log.h"
#include "environment/shadow_casters.h"
#include "environment/stream.h"
#include "grid/map.h"

namespace pel {
namespace {

// Floor, side walls, two ledges and 40 blocks standing about, with the water falling from above onto the
// upper ledge. The block that moves sits in the fall.
struct StreamLevel {
    Engine engine;
    Map* map = nullptr;
    Stream* stream = nullptr;
    GameObject* mover = nullptr;
    bool moverIn = false;

    StreamLevel() {
        Log::SetConsoleEnabled(false);
        Assets::Get().SetRoot(PELLIMOR_SOURCE_ASSETS);
        engine.CreateEmptyScene("bench");
        GameObject* grid = engine.CreateObject("Grid");
        map = grid->AddComponent<Map>();
        map->waterW = -2;
        auto solid = [&](int x, int y) {
            GameObject* o = engine.CreateObject("Solid");
            map->AddMapElement(o, Vec2i(x, y), ObstacleType::Solid, EffectType::None);
            return o;
        };
        for (int x = -20; x <= 20; x += 2) solid(x, -6), solid(x, -8);
        for (int y = -4; y <= 8; y += 2) solid(-20, y), solid(20, y);
        for (int x = -8; x <= 6; x += 2) solid(x, 2);
        for (int x = 6; x <= 14; x += 2) solid(x, -2);
        int placed = 0;
        for (int x = -18; x <= 18 && placed < 40; x += 2)
            for (int y : {-4, -2})
                if (placed < 40 && (x < 4 || x > 16)) solid(x, y), ++placed;
        mover = engine.CreateObject("Mover");

        ShadowCasters::SetLevelAsWide(false);
        GameObject* o = engine.CreateObject("Stream");
        o->AddComponent<ShadowCasters>();
        stream = o->AddComponent<Stream>();
        stream->sources = {{0, 10}, {-12, 10}};
        stream->speed = {0.1f, 0.25f};
        stream->spriteTemplate.path = "templates/effects/stream-segment";
        Settle();
    }
    void Toggle() {
        if (moverIn) map->RemoveMapElement(mover);
        else map->AddMapElement(mover, Vec2i(0, 4), ObstacleType::Solid, EffectType::None);
        moverIn = !moverIn;
    }
    int Settle() {
        int steps = 0;
        do {
            stream->Step();
            stream->PlaceSprites();
            ++steps;
        } while (!stream->isSettled() && steps < 10000);
        return steps;
    }
};

// The step that sees the moved block: segments removed, parents flowing again, sprites placed.
void BM_StreamRerouteStep(benchmark::State& state) {
    StreamLevel level;
    for (auto _ : state) {
        state.PauseTiming();
        level.Toggle();
        state.ResumeTiming();
        level.stream->Step();
        level.stream->PlaceSprites();
        state.PauseTiming();
        level.Settle();
        state.ResumeTiming();
    }
    state.counters["segments"] = double(level.stream->streams.size());
}
BENCHMARK(BM_StreamRerouteStep)->Unit(benchmark::kMicrosecond);

// The whole re-route: every physics step and sprite placement from the move until the water rests.
void BM_StreamRerouteUntilSettled(benchmark::State& state) {
    StreamLevel level;
    int steps = 0;
    for (auto _ : state) {
        level.Toggle();
        steps = level.Settle();
    }
    state.counters["steps"] = steps;
    state.counters["segments"] = double(level.stream->streams.size());
}
BENCHMARK(BM_StreamRerouteUntilSettled)->Unit(benchmark::kMicrosecond);

// A settled stream on an unchanged map: no segment visited, no sprite touched.
void BM_StreamSettledStep(benchmark::State& state) {
    StreamLevel level;
    const uint64_t busy = level.stream->busySteps(), placed = level.stream->spritePlacements();
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.stream->Step());
        level.stream->PlaceSprites();
    }
    state.counters["busySteps"] = double(level.stream->busySteps() - busy);
    state.counters["spritesPlaced"] = double(level.stream->spritePlacements() - placed);
}
BENCHMARK(BM_StreamSettledStep)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace pel
