// The game's own scenes fit together: boot, first level, restart and the way back to the world map.
#include <gtest/gtest.h>

#include "grid/map.h"
#include "levels/level_manager.h"
#include "progress/save_levels.h"
#include "support/test_world.h"
#include "worldmap/level_node_info.h"

namespace pel {
namespace {

// Counts elements matching both types at once; the comparison adds 0 or 1 per element.
// Map::instance must be set, which the test asserts before its first call.
int CountElements(ObstacleType o, EffectType e) {
    int n = 0;
    for (auto& el : Map::instance->GetAllMapElements()) n += el->obstacleType == o && el->effectType == e;
    return n;
}

TEST(ShippedFlowTest, FirstLevelRestartAndReturn) {
    test::TestWorld world(true);
    // The flag is static and this test has no fixture to reset it. Left true by an earlier test,
    // it would make the restart below be ignored.
    LevelManager::isLevelChanging = false;
    Engine& e = world.engine();
    ASSERT_NE(e.LoadSceneNow("scenes/boot"), nullptr);
    ASSERT_TRUE(world.StepUntil([&] { return e.GetSceneByPath("levels/01-walk") != nullptr; }, 30));
    world.Step(3);
    LevelManager* lm = e.FindWithTag("LevelManager")->GetComponent<LevelManager>();
    EXPECT_EQ(lm->GetId(), std::optional<std::string>("01-walk"));
    ASSERT_TRUE(Map::instance);
    const int water = CountElements(ObstacleType::None, EffectType::Water);
    const int solid = CountElements(ObstacleType::Solid, EffectType::None);
    const int player = CountElements(ObstacleType::Player, EffectType::None);
    // Without these checks, the comparisons after the restart would also pass on a map that was
    // empty both times.
    EXPECT_GT(water, 0);
    EXPECT_GT(solid, 0);
    EXPECT_EQ(player, 3);

    // A restart puts back exactly what was there: the level re-registers, Begin restores the rest.
    lm->RestartLevel();
    ASSERT_TRUE(world.StepUntil([] { return !LevelManager::isLevelChanging; }, 300));
    // The same three steps as before the first count, so both counts are taken after the level has
    // settled. Fewer elements would mean something did not register again, more that something
    // registered twice.
    world.Step(3);
    EXPECT_EQ(CountElements(ObstacleType::None, EffectType::Water), water);
    EXPECT_EQ(CountElements(ObstacleType::Solid, EffectType::None), solid);
    EXPECT_EQ(CountElements(ObstacleType::Player, EffectType::None), player);
    EXPECT_EQ(e.activeScene()->path(), "levels/01-walk");

    lm->ReturnToWorldMap(true, false);
    ASSERT_TRUE(world.StepUntil([&] { return e.GetSceneByPath("scenes/level-common") == nullptr; }, 300));
    // The count is asserted first because the next line reads index 1, the scene that follows
    // boot.
    ASSERT_EQ(e.sceneCount(), 2);
    EXPECT_EQ(e.GetSceneAt(1)->path(), "scenes/world-map");
    GameObject* root = e.FindWithTag("LevelNodes");
    ASSERT_NE(root, nullptr);
    LevelNode* node = root->GetComponent<LevelNodeInfo>()->GetLevelNodeById("01-walk");
    ASSERT_NE(node, nullptr) << "the start level's id names a world-map node";
    EXPECT_TRUE(node->isCompleted);
    EXPECT_TRUE(SaveLevels::SaveFileExists());
    // Done last so that errors logged during boot, restart or return also fail the test, with
    // their text shown.
    for (auto& m : Log::History()) EXPECT_NE(m.type, LogType::Error) << m.text;
}

}  // namespace
}  // namespace pel
