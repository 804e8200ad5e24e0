// The water hangs from the camera, but the camera rig's level-begin drop must not bring it down with
// it: on a level start and on a restart the water line stays on the level's water row the whole time,
// so the level never comes down under the water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_session.h"
#include "core/application.h"
#include "core/engine.h"
#include "core/scene2d/camera.h"
#include "environment/grid_generator.h"
#include "environment/water_layer.h"
#include "grid/map.h"
#include "levels/level_manager.h"
#include "support/game_globals.h"
#include "support/temp_dir.h"
#include "undo/camera_transition.h"

namespace pel::test {
namespace {

struct DropWatch {
    int framesAboveRest = 0;  // frames the rig was seen on its way down
    float worstFoam = 0;      // largest distance of the foam line from the water row
    float worstReflection = 0;  // and of the reflection camera's lower edge
};

// Steps `frames` frames and measures, each frame, where the water line stands in the world.
DropWatch Watch(GameSession& session, const AppOptions& options, int frames) {
    DropWatch w;
    Engine& e = Engine::Get();
    for (int i = 0; i < frames; ++i) {
        session.StepFrame(options.dt);
        GameObject* rigObject = e.FindByName("Camera Rig");
        auto* rig = rigObject ? rigObject->GetComponent<CameraTransition>() : nullptr;
        auto* grid = e.FindObjectOfType<GridGenerator>();
        auto* map = e.FindObjectOfType<Map>();
        WaterLayer* foam = nullptr;
        if (GameObject* o = e.FindByName("Water Foam")) foam = o->GetComponent<WaterLayer>();
        if (!rig || !grid || !map || !foam || !grid->cam) continue;
        if (rig->position().y <= rig->endHeight + 0.01f) continue;
        ++w.framesAboveRest;
        const float row = float(map->waterY);
        w.worstFoam = std::max(w.worstFoam, std::fabs(foam->position().y - row));
        Camera* c = grid->cam.get();
        w.worstReflection = std::max(w.worstReflection, std::fabs(c->position().y - c->orthographicSize - row));
    }
    return w;
}

TEST(WaterDuringTheDrop, StaysOnTheWaterRowAtTheStartAndOnARestart) {
    ScopedGameGlobals globals;
    TempDir data("pellimor-water-drop");
    AppOptions options;
    options.headless = true;
    options.level = "levels/03-lift";
    options.assetsDir = PELLIMOR_SOURCE_ASSETS;
    options.dataDir = data.path().string();
    GameSession session(options);
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;

    const DropWatch start = Watch(session, options, 90);
    EXPECT_GT(start.framesAboveRest, 10) << "the level start drops the camera";
    EXPECT_LT(start.worstFoam, 1e-3f);
    EXPECT_LT(start.worstReflection, 1e-3f);

    auto* manager = Engine::Get().FindObjectOfType<LevelManager>();
    ASSERT_NE(manager, nullptr);
    manager->RestartLevel();
    const DropWatch restart = Watch(session, options, 150);
    EXPECT_GT(restart.framesAboveRest, 10) << "the restart drops the camera again";
    EXPECT_LT(restart.worstFoam, 1e-3f);
    EXPECT_LT(restart.worstReflection, 1e-3f);
}

}  // namespace
}  // namespace pel::test
