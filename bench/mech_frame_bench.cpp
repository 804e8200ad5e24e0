// One headless frame of a busy mechanism level at rest: ten beam emitters (six of them crossing in a
// lattice, four lighting receptors), four receptors with their gates, two duplicator pads with their
// blanks and forty plain blocks, all from the game's own templates.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build/rel --target pellimor_bench
//   build/rel/pellimor_bench --benchmark_filter=Mech
#include <benchmark/benchmark.h>

#include <memory>

#include "audio/sound_manager.h"
#include "blocks/activator_targets.h"
#include "blocks/beam_behaviour.h"
#include "blocks/beam_collision_manager.h"
#include "blocks/duplicator_behaviour.h"
#include "blocks/movable_block.h"
#include "blocks/receptor_behaviour.h"
#include "core/assets.h"
#include "core/data_scene_source.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/scene_builder.h"
#include "core/tile_layer.h"
#include "grid/block_map_element_handler.h"
#include "grid/grid_map_element_handler.h"
#include "grid/map.h"

namespace pel {
namespace {

// Builds a walled mechanism level in code, lets it run until it settles, then times either a whole
// engine step or the beam collision pass alone. The level's constructor does all the setup in a
// fixed order: managers while level-common is the active scene, then tile layers, templates and
// plain blocks in levels/mechanisms, then the settling steps. Each benchmark builds its own level,
// so neither starts from state the other has changed. The counts gathered during placement tell
// the frame benchmark whether it has the load it means to measure.
constexpr float kDt = 1.f / 60.f;

class MechLevel {
public:
    MechLevel() {
        Log::SetConsoleEnabled(false);
        Assets::Get().SetRoot(PELLIMOR_SOURCE_ASSETS);
        // Created here and not in an initializer, so the asset root is set before the engine
        // exists. The scene source must be in place before the scenes and templates below are
        // used.
        engine_ = std::make_unique<Engine>();
        engine_->SetSceneSource(std::make_shared<DataSceneSource>());
        Engine& e = *engine_;
        e.SetActiveScene(e.CreateEmptyScene("level-common"));
        e.CreateObject("Grid Map")->AddComponent<Map>()->waterW = -2;
        e.CreateObject("Beam Collision Manager")->AddComponent<BeamCollisionManager>()->maxDistance = 40;
        e.CreateObject("Activator Targets")->AddComponent<ActivatorTargets>();
        auto* sound = e.CreateObject("Sound Manager")->AddComponent<SoundManager>();
        // The sound manager gets an AudioData object with nothing assigned to it here, so its data
        // pointer is not null.
        sound->data = std::make_shared<AudioData>();

        e.SetActiveScene(e.CreateEmptyScene("levels/mechanisms"));
        // The two predicates split the 31 x 15 cells without overlap: 88 border cells become
        // solid, the 377 inside become panels. If one range changes, the other and the loops in
        // Layer must follow.
        Layer("GridSolid", ObstacleType::Solid, [](int x, int y) { return x == -30 || x == 30 || y == -14 || y == 14; });
        Layer("GridPanels", ObstacleType::Panel, [](int x, int y) { return x > -30 && x < 30 && y > -14 && y < 14; });

        // Three rows fired right and three columns fired down have nine crossing points, such as
        // (-16, 10) and (0, 2). These six emitters are the lattice.
        for (int y : {10, 6, 2}) Place("templates/blocks/beam", {-28, y}, Dir::Right);
        for (int x : {-16, -8, 0}) Place("templates/blocks/beam", {x, 12}, Dir::Down);
        // Each receptor stands 8 units in front of its own emitter: -28 to -20 on the left, 28 to
        // 20 on the right. The left ones stop short of the first lattice column at x = -16.
        for (int y : {-2, -6}) {
            Place("templates/blocks/beam", {-28, y}, Dir::Right);
            Place("templates/blocks/receptor-red", {-20, y}, Dir::Up);
            Place("templates/blocks/beam", {28, y}, Dir::Left);
            Place("templates/blocks/receptor-blue", {20, y}, Dir::Up);
        }
        Place("templates/blocks/gate-red", {20, -10}, Dir::Up);
        Place("templates/blocks/gate-blue", {24, -10}, Dir::Up);
        for (int pad = 0; pad < 2; ++pad) {
            GameObject* o = Place("templates/blocks/duplicator", {14 + 4 * pad, 6}, Dir::Up);
            auto* dup = o->GetComponent<DuplicatorBehaviour>();
            // Pad 0 gets the blanks at (22, 10) and (26, 10), pad 1 those at (22, 6) and (26, 6),
            // so no two share a cell.
            for (int b = 0; b < 2; ++b) dup->blanks.push_back(Place("templates/blocks/blank", {22 + 4 * b, 10 - 4 * pad}, Dir::Up));
        }
        // Two rows of 20 blocks, x = -28 to 10 in steps of 2, make the forty. They end well before
        // the gates at x = 20 and 24 in the upper row.
        for (int y : {-10, -12})
            for (int x = -28; x <= 10; x += 2) {
                GameObject* o = e.CreateObject("Block");
                o->SetPosition({float(x), float(y), 0});
                auto* b = o->AddComponent<MovableBlock>();
                b->isPushable = true;
                o->AddComponent<BlockMapElementHandler>()->type = ObstacleType::Solid;
                // Counts only these hand-built blocks; templates that also carry a MovableBlock
                // are not included.
                ++blocks;
            }
        // Everything registered, every beam resolved, every receptor lit and every gate opened.
        for (int i = 0; i < 120; ++i) e.Step(kDt);
    }

    Engine& engine() { return *engine_; }
    int beams = 0, receptors = 0, blocks = 0, duplicators = 0;

private:
    // Fills a layer with the cells its predicate accepts. Cell keys are even, hence the steps of
    // 2. The tiles are set before the handler is added, and its type is set before the first
    // engine step.
    template <class F>
    void Layer(const char* name, ObstacleType type, F inside) {
        GameObject* o = engine_->CreateObject(name);
        o->SetTag(name);
        auto* layer = o->AddComponent<TileLayer>();
        for (int x = -30; x <= 30; x += 2)
            for (int y = -14; y <= 14; y += 2)
                if (inside(x, y)) layer->SetTile({x, y}, type == ObstacleType::Solid ? "ground" : "panel");
        o->AddComponent<GridMapElementHandler>()->type = type;
    }
    // Instantiates a template with the cell key used directly as world position, so cell (14, 6)
    // lands at (14.0, 6.0). The direction is written after instantiation, still ahead of the first
    // step. A template that yields no object returns null and adds to no count; otherwise each
    // comparison adds 0 or 1.
    GameObject* Place(const std::string& path, Vec2i cell, Dir dir) {
        GameObject* o = SceneBuilder::Instantiate(path, {float(cell.x), float(cell.y), 0});
        if (!o) return nullptr;
        if (auto* b = o->GetComponent<MovableBlock>()) b->dir = dir;
        beams += o->GetComponent<BeamBehaviour>() != nullptr;
        receptors += o->GetComponent<ReceptorBehaviour>() != nullptr;
        duplicators += o->GetComponent<DuplicatorBehaviour>() != nullptr;
        return o;
    }
    std::unique_ptr<Engine> engine_;
};

void BM_MechanismLevelFrame(benchmark::State& state) {
    MechLevel level;
    // Six lattice emitters plus four facing receptors make ten. Adding or removing such a template
    // in the constructor means changing these numbers too, or the benchmark reports an error and
    // measures nothing.
    if (level.beams != 10 || level.receptors != 4 || level.duplicators != 2) {
        state.SkipWithError("the level's templates did not all load");
        return;
    }
    for (auto _ : state) level.engine().Step(kDt);
    // The rate flag divides the iterations by the measured time: 500 frames in one second show as
    // 500.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["beams"] = level.beams;
    state.counters["blocks"] = level.blocks;
}
BENCHMARK(BM_MechanismLevelFrame)->Unit(benchmark::kMicrosecond);

// The collision manager's share of that frame.
void BM_MechanismBeamResolution(benchmark::State& state) {
    MechLevel level;
    // The manager is a component of the level's engine, so this pointer holds only while the level
    // lives.
    BeamCollisionManager* manager = BeamCollisionManager::instance.get();
    if (!manager) {
        state.SkipWithError("no beam collision manager");
        return;
    }
    // The engine does not step between calls, so the pass works on the arrangement the settling
    // steps left behind.
    for (auto _ : state) manager->UpdateCollisions();
    state.counters["beams"] = double(manager->beams.size());
}
BENCHMARK(BM_MechanismBeamResolution)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pel
