// Saving and loading the progress of a world map with 200 level nodes.
//
// BM_SaveLevelsSave: a whole Save with a full set of ten files (nine backup copies and file 1, each
// written to a temporary file, flushed and renamed). BM_SaveLevelsLoadFile: a Load that reads and applies
// file 1, as on the first visit of a run. BM_SaveLevelsLoadMemory: a Load from the document kept in
// memory, as on every later visit. BM_SaveDocumentText: building and writing out the document alone.
// The second argument picks the directory: 0 the temporary directory (a disk), 1 /dev/shm (memory).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "core/engine.h"
#include "core/log.h"
#include "core/storage.h"
#include "progress/save_levels.h"
#include "worldmap/level_accessibility.h"
#include "worldmap/level_node_info.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

class Map200 {
public:
    explicit Map200(int nodes, bool inMemory) : savedDir_(Storage::dataDirectory()) {
        std::random_device rd;
        const fs::path base = inMemory && fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        dir_ = (base / ("pellimor-bench-" + std::to_string(rd()))).string();
        fs::create_directories(dir_);
        Storage::SetDataDirectory(dir_);
        Log::SetConsoleEnabled(false);
        SaveLevels::ForgetLatestSave();
        engine_ = std::make_unique<Engine>();
        engine_->CreateEmptyScene("scenes/world-map");
        GameObject* root = engine_->CreateObject("Level Nodes");
        root->SetTag("LevelNodes");
        // A snake of nodes on the grid, every third one without an Atom.
        for (int i = 0; i < nodes; ++i) {
            GameObject* o = engine_->CreateObject("Level " + std::to_string(i), root);
            o->SetPosition({float(2 * (i % 20)), float(2 * (i / 20)), 0});
            auto* n = o->AddComponent<LevelNode>();
            n->id = "level-" + std::to_string(i);
            n->version = 1;
            n->containsNoCollectible = i % 3 == 0;
            n->isCompleted = i % 2 == 0;
            n->isCollectibleCollected = i % 4 == 0 && !n->containsNoCollectible;
        }
        root->AddComponent<LevelNodeInfo>();
        root->AddComponent<LevelAccessibility>();
        save_ = root->AddComponent<SaveLevels>();
        save_->selector = engine_->CreateObject("Selector");
        engine_->Step(1.f / 60.f);
        // Fill the backups so every save runs the whole shift.
        for (int i = 0; i < 10; ++i) save_->Save();
    }
    ~Map200() {
        engine_.reset();
        SaveLevels::ForgetLatestSave();
        Storage::SetDataDirectory(savedDir_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        Log::ClearHistory();
    }
    SaveLevels& save() { return *save_; }

private:
    std::string savedDir_, dir_;
    std::unique_ptr<Engine> engine_;
    SaveLevels* save_ = nullptr;
};

void BM_SaveLevelsSave(benchmark::State& state) {
    Map200 map(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(map.save().Save());
    state.SetLabel(state.range(1) ? "/dev/shm" : "temp dir");
}
BENCHMARK(BM_SaveLevelsSave)->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMillisecond);

void BM_SaveLevelsLoadFile(benchmark::State& state) {
    Map200 map(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        SaveLevels::ForgetLatestSave();
        map.save().Load();
    }
    state.SetLabel(state.range(1) ? "/dev/shm" : "temp dir");
}
BENCHMARK(BM_SaveLevelsLoadFile)->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMicrosecond);

void BM_SaveLevelsLoadMemory(benchmark::State& state) {
    Map200 map(int(state.range(0)), true);
    for (auto _ : state) map.save().Load();
}
BENCHMARK(BM_SaveLevelsLoadMemory)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_SaveDocumentText(benchmark::State& state) {
    Map200 map(int(state.range(0)), true);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = SaveToText(map.save().CreateSaveObject());
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SaveDocumentText)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pel
