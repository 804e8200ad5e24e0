// The game's own scenes fit together: boot, first level, restart and the way back to the world map.
#include <gtest/gtest.h>

#include "core/scene2d/camera.h"
#include "grid/map.h"
#include "levels/level_manager.h"
#include "progress/save_levels.h"
#include "support/test_world.h"
#include "worldmap/level_node_info.h"

namespace pel {
namespace {

// Goes through the whole map and counts the elements that match both types at once, so water that
// also has an obstacle type is left out. Map::instance is read unchecked, so a level must have set
// it first.
int CountElements(ObstacleType o, EffectType e) {
    int n = 0;
    for (auto& el : Map::instance->GetAllMapElements()) n += el->obstacleType == o && el->effectType == e;
    return n;
}

TEST(ShippedFlowTest, FirstLevelRestartAndReturn) {
    test::TestWorld world(true);
    // The flag is static: a value left by an earlier test in the same process would still stand
    // here and upset the waits on it.
    LevelManager::isLevelChanging = false;
    Engine& e = world.engine();
    ASSERT_NE(e.LoadSceneNow("scenes/boot"), nullptr);
    ASSERT_TRUE(world.StepUntil([&] { return e.GetSceneByPath("levels/01-walk") != nullptr; }, 30));
    world.Step(3);
    LevelManager* lm = e.FindWithTag("LevelManager")->GetComponent<LevelManager>();
    EXPECT_EQ(lm->GetId(), std::optional<std::string>("01-walk"));
    ASSERT_TRUE(Map::instance);
    // Baseline for the restart. Water and solid must be above zero, or the comparisons afterwards
    // could pass as 0 == 0 on an empty map.
    const int water = CountElements(ObstacleType::None, EffectType::Water);
    const int solid = CountElements(ObstacleType::Solid, EffectType::None);
    const int player = CountElements(ObstacleType::Player, EffectType::None);
    EXPECT_GT(water, 0);
    EXPECT_GT(solid, 0);
    EXPECT_EQ(player, 3);

    // A restart puts back exactly what was there: the level re-registers, Begin restores the rest.
    lm->RestartLevel();
    ASSERT_TRUE(world.StepUntil([] { return !LevelManager::isLevelChanging; }, 300));
    world.Step(3);
    EXPECT_EQ(CountElements(ObstacleType::None, EffectType::Water), water);
    EXPECT_EQ(CountElements(ObstacleType::Solid, EffectType::None), solid);
    EXPECT_EQ(CountElements(ObstacleType::Player, EffectType::None), player);
    EXPECT_EQ(e.activeScene()->path(), "levels/01-walk");

    lm->ReturnToWorldMap(true, false);
    // The return counts as finished once the level's shared scene is unloaded. Two scenes must
    // then remain, with the world map second.
    ASSERT_TRUE(world.StepUntil([&] { return e.GetSceneByPath("scenes/level-common") == nullptr; }, 300));
    ASSERT_EQ(e.sceneCount(), 2);
    EXPECT_EQ(e.GetSceneAt(1)->path(), "scenes/world-map");
    GameObject* root = e.FindWithTag("LevelNodes");
    ASSERT_NE(root, nullptr);
    LevelNode* node = root->GetComponent<LevelNodeInfo>()->GetLevelNodeById("01-walk");
    ASSERT_NE(node, nullptr) << "the start level's id names a world-map node";
    EXPECT_TRUE(node->isCompleted);
    EXPECT_TRUE(SaveLevels::SaveFileExists());
    // Read last, so that an error logged during boot, restart or return fails the test, even if
    // the checks above passed.
    for (auto& m : Log::History()) EXPECT_NE(m.type, LogType::Error) << m.text;
}

// Something draws the screen in every frame of the game's own flow: the boot scene's stand-in camera
// until a level or the world map brings its main camera, and never beside one.
TEST(ShippedFlowTest, EveryFrameHasACameraDrawingTheScreen) {
    test::TestWorld world(true);
    LevelManager::isLevelChanging = false;
    Engine& e = world.engine();
    ASSERT_NE(e.LoadSceneNow("scenes/boot"), nullptr);
    // This pointer is used until the last check, so the boot scene's object has to outlive both
    // the restart and the return.
    GameObject* standIn = e.FindByName("Stand-in Camera");
    ASSERT_NE(standIn, nullptr);
    int frame = 0;
    // Counts cameras over all loaded scenes, since the one that draws may belong to any of them.
    // An empty renderTarget marks a camera that draws to the screen and not to a texture.
    const auto check = [&] {
        ++frame;
        int screen = 0;
        for (int i = 0; i < e.sceneCount(); ++i) {
            for (auto& o : e.GetSceneAt(i)->objects()) {
                auto* c = o->GetComponent<Camera>();
                if (c && c->isActiveAndEnabled() && c->renderTarget.empty()) ++screen;
            }
        }
        EXPECT_GE(screen, 1) << "frame " << frame << ": nothing draws the screen";
        if (Camera::main()) {
            EXPECT_FALSE(standIn->GetComponent<Camera>()->enabled()) << "frame " << frame;
        }
    };
    // Steps one frame at a time so that no frame of the wait goes unchecked. The final cond() call
    // lets a condition first met by the 400th step still count.
    const auto stepUntil = [&](auto cond) {
        for (int i = 0; i < 400 && !cond(); ++i) {
            world.Step(1);
            check();
        }
        return cond();
    };
    ASSERT_TRUE(stepUntil([&] { return e.GetSceneByPath("levels/01-walk") != nullptr; }));
    world.Step(3);
    LevelManager* lm = e.FindWithTag("LevelManager")->GetComponent<LevelManager>();
    lm->RestartLevel();
    ASSERT_TRUE(stepUntil([] { return !LevelManager::isLevelChanging; }));
    lm->ReturnToWorldMap(true, false);
    ASSERT_TRUE(stepUntil([&] { return e.GetSceneByPath("scenes/level-common") == nullptr; }));
    world.Step(3);
    check();
}


}  // namespace
}  // namespace pel
