// One undo on a level of 40 crates, in the real game (boot, level-common with the robot and the undo
// history, and the level), run in-process without a window.
//
// BM_UndoRestore40Blocks: the work of one restore (LoadState: every block destroyed and rebuilt from its
// template, the robot put back, the wipe started), in microseconds per iteration. Counters:
// "frames_to_settle", the frames from the one in which "Undo" is pressed to the first in which the level
// has settled (the settling flag down, every block at rest in its cell, the wipe hidden);
// "undo_frame_us", the whole game frame in which "Undo" is pressed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <memory>
#include <string>

#include "../tests/support/linked_content.h"

#include "app/game_session.h"
#include "blocks/movable_block.h"
#include "core/assets.h"
#include "core/engine.h"
#include "core/json.h"
#include "core/log.h"
#include "core/scene.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/storage.h"
#include "undo/rewind.h"
#include "undo/undo_transition.h"

namespace pel {
namespace {

// Four rows of ten crates standing on each other over the floor, the robot at the left.
std::string FortyCrates() {
    std::string s = R"(object "Level Start"
  at (-18, -5)
  component LevelStartPosition
object GridSolid
  tag GridSolid
  component TileLayer
    origin = (-20, 8)
    legend = { "#" = ground }
    cells:
)";
    for (int r = 0; r < 7; ++r) s += "      |#...................#|\n";
    s += "      |#####################|\n      |#####################|\n";
    s += "  component GridMapElementHandler\n    type = Solid\n";
    s += "object GridPanels\n  tag GridPanels\n  component TileLayer\n    origin = (-20, 8)\n"
         "    legend = { P = panel }\n    cells:\n";
    for (int r = 0; r < 7; ++r) s += "      |.PPPPPPPPPPPPPPPPPPP.|\n";
    s += "      |.....................|\n      |.....................|\n";
    s += "  component GridMapElementHandler\n    type = Panel\n";
    int n = 0;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 10; ++col) {
            const int x = -12 + 2 * col, y = -4 + 2 * row;
            s += "instance templates/blocks/basic as \"Crate " + std::to_string(n++) + "\"\n  at (" + std::to_string(x) +
                 ", " + std::to_string(y) + ")\n";
        }
    return s;
}

class UndoBenchWorld {
public:
    UndoBenchWorld() : savedAssets_(Assets::Get().root()), savedData_(Storage::dataDirectory()) {
        // The shipped content, linked, with this level beside the shipped ones and added to the scene
        // list (the boot scene names shipped levels).
        content_.Write("levels/forty.scene", FortyCrates());
        std::string parseError;
        if (!content_.ListScene("levels/forty", parseError)) std::fprintf(stderr, "undo bench: %s\n", parseError.c_str());
        Log::SetConsoleEnabled(false);
        AppOptions o;
        o.headless = true;
        o.level = "levels/forty";
        o.assetsDir = content_.dir();
        o.dataDir = (content_.root() / "data").string();
        session_ = std::make_unique<GameSession>(o);
        std::string error;
        ok_ = session_->Start(error);
        if (!ok_) {
            std::fprintf(stderr, "undo bench: %s\n", error.c_str());
            return;
        }
        undo_ = session_->input().AddVirtualControl(kPlayerZero, "Undo");
        for (int i = 0; i < 120; ++i) Step();
        if (GameObject* g = session_->engine().FindByName("Grid Map")) rewind_ = g->GetComponent<Rewind>();
        if (GameObject* w = session_->engine().FindByName("Undo Wipe")) wipe_ = w->GetComponent<UndoTransition>();
        ok_ = rewind_ && wipe_ && Blocks() == 40;
        if (!ok_) std::fprintf(stderr, "undo bench: history %d, wipe %d, %d blocks\n", rewind_ != nullptr, wipe_ != nullptr, Blocks());
    }
    ~UndoBenchWorld() {
        session_.reset();
        Rewind::isUndoing = false;
        Rewind::previousUndoFrame = 0;
        Assets::Get().SetRoot(savedAssets_);
        Storage::SetDataDirectory(savedData_);
        Log::SetConsoleEnabled(true);
    }

    bool ok() const { return ok_; }
    Rewind& rewind() { return *rewind_; }
    void Step() { session_->StepFrame(1.f / 60.f); }
    void PressUndo() {
        session_->input().SetVirtualControlValue(undo_, 1);
        session_->input().SetVirtualControlValue(undo_, 0);
    }

    int Blocks() const {
        int n = 0;
        Engine& e = session_->engine();
        for (int i = 0; i < e.sceneCount(); ++i)
            for (auto& o : e.GetSceneAt(i)->objects())
                if (!o->IsDestroyed() && o->GetComponent<MovableBlock>()) ++n;
        return n;
    }
    bool Settled() const {
        if (Rewind::isUndoing) return false;
        for (auto& r : wipe_->spriteRenderers)
            if (r && r->enabled()) return false;
        Engine& e = session_->engine();
        for (int i = 0; i < e.sceneCount(); ++i)
            for (auto& o : e.GetSceneAt(i)->objects())
                if (auto* b = o->IsDestroyed() ? nullptr : o->GetComponent<MovableBlock>())
                    if (b->isMoving || Vec3::Distance(b->currentPos, b->targetPos) > 0.01f) return false;
        return true;
    }
    // Steps until settled; the number of frames, counting the one already run.
    int SettleFrames() {
        int frames = 1;
        while (!Settled() && frames < 600) {
            Step();
            ++frames;
        }
        return frames;
    }

private:
    test::LinkedContent content_{"pellimor-undo-bench", {"scenes", "levels"}};
    std::string savedAssets_, savedData_;
    std::unique_ptr<GameSession> session_;
    Rewind* rewind_ = nullptr;
    UndoTransition* wipe_ = nullptr;
    int undo_ = -1;
    bool ok_ = false;
};

void BM_UndoRestore40Blocks(benchmark::State& state) {
    UndoBenchWorld world;
    if (!world.ok()) {
        state.SkipWithError("the forty-crate level did not start");
        return;
    }
    double frames = 0, frameUs = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.rewind().SaveState();
        state.ResumeTiming();
        world.rewind().LoadState();
        state.PauseTiming();
        frames += world.SettleFrames();

        // The same again through the input, timing the whole frame of the press.
        world.rewind().SaveState();
        world.PressUndo();
        const auto t0 = std::chrono::steady_clock::now();
        world.Step();
        frameUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        frames += world.SettleFrames();
        runs += 2;
        state.ResumeTiming();
    }
    if (world.Blocks() != 40) state.SkipWithError("the undo lost or doubled blocks");
    state.counters["frames_to_settle"] = runs ? frames / double(runs) : 0;
    state.counters["undo_frame_us"] = runs ? frameUs / double(runs / 2) : 0;
}
BENCHMARK(BM_UndoRestore40Blocks)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
}  // namespace pel
