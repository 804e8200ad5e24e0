// The water hangs from the camera, but the camera rig's level-begin drop must not bring it down with
// it: on a level start and on a restart the water line stays on the level's water row the whole time,
// so the level never comes down under the water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_session.h"
#include "core/engine.h"
#include "core/scene2d/camera.h"
#include "environment/grid_generator.h"
#include "environment/water_layer.h"
#include "grid/map.h"
#include "levels/level_manager.h"
#include "support/game_globals.h"
#include "support/level_play.h"
#include "support/temp_dir.h"
#include "undo/camera_transition.h"

namespace pel::test {
namespace {

struct DropWatch {
    int framesAboveRest = 0;  // frames the rig was seen on its way down
    float worstFoam = 0;      // largest distance of the foam line from the water row
    float worstReflection = 0;  // and of the reflection camera's lower edge
};

// Where the water line stands in the world on this frame, added to what was seen so far.
void Measure(DropWatch& w) {
    Engine& e = Engine::Get();
    GameObject* rigObject = e.FindByName("Camera Rig");
    auto* rig = rigObject ? rigObject->GetComponent<CameraTransition>() : nullptr;
    auto* grid = e.FindObjectOfType<GridGenerator>();
    auto* map = e.FindObjectOfType<Map>();
    WaterLayer* foam = nullptr;
    if (GameObject* o = e.FindByName("Water Foam")) foam = o->GetComponent<WaterLayer>();
    if (!rig || !grid || !map || !foam || !grid->cam) return;
    if (rig->position().y <= rig->endHeight + 0.01f) return;
    ++w.framesAboveRest;
    const float row = float(map->waterY);
    w.worstFoam = std::max(w.worstFoam, std::fabs(foam->position().y - row));
    Camera* c = grid->cam.get();
    w.worstReflection = std::max(w.worstReflection, std::fabs(c->position().y - c->orthographicSize - row));
}

TEST(WaterDuringTheDrop, StaysOnTheWaterRowAtTheStartAndOnARestart) {
    ScopedGameGlobals globals;
    TempDir data("pellimor-water-drop");
    constexpr int kStartFrames = 90, kRestartFrames = 150;
    LevelPlay play;
    play.level = "levels/03-lift";
    play.dataDir = data.path().string();
    play.frames = kStartFrames + kRestartFrames;
    play.dump = false;
    DropWatch start, restart;
    bool restarted = false;
    PlayLevel(play, [&](GameSession&, int f) {
        Measure(f < kStartFrames ? start : restart);
        if (f == kStartFrames - 1) {
            auto* manager = Engine::Get().FindObjectOfType<LevelManager>();
            if (!manager) return false;
            manager->RestartLevel();
            restarted = true;
        }
        return true;
    });

    EXPECT_GT(start.framesAboveRest, 10) << "the level start drops the camera";
    EXPECT_LT(start.worstFoam, 1e-3f);
    EXPECT_LT(start.worstReflection, 1e-3f);

    ASSERT_TRUE(restarted) << "no level manager to restart the level";
    EXPECT_GT(restart.framesAboveRest, 10) << "the restart drops the camera again";
    EXPECT_LT(restart.worstFoam, 1e-3f);
    EXPECT_LT(restart.worstReflection, 1e-3f);
}

}  // namespace
}  // namespace pel::test
