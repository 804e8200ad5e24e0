#pragma once
// A small game for the level-flow tests: a boot scene, a level-common scene with a level manager, a
// map, a player and two event recorders, one level with a start position and a block, and a world map
// with the node "one". Each test may rewrite any of the files before loading.
#include <string>

#include <gtest/gtest.h>

#include "levels/level_event_recorder.h"
#include "levels/level_manager.h"
#include "support/test_world.h"

namespace pel::test {

inline constexpr const char* kBoot = "scenes/boot";
inline constexpr const char* kWorldMap = "scenes/world-map";
inline constexpr const char* kCommon = "scenes/level-common";
inline constexpr const char* kLevel = "levels/one";

// The boot scene of the small game: into the level "one" first, with a sound manager.
inline constexpr const char* kBootScene = R"(object "Game Manager"
  component GameManager
    worldMap = scene:scenes/world-map
    startLevel = scene:levels/one
    levelCommonScene = scene:scenes/level-common
    startLevelId = "one"
  component SoundManager
    levelStartCoolDown = 0.5
)";

class LevelFlowTest : public ::testing::Test {
protected:
    std::unique_ptr<TestWorld> world;

    void SetUp() override { Reset(); }
    void TearDown() override { LevelManager::isLevelChanging = false; }

    // A fresh world with the default files; `worldMapNode` is the body of the "one" node's component.
    void Reset(const std::string& worldMapNode = "") {
        world.reset();
        world = std::make_unique<TestWorld>();
        LevelManager::isLevelChanging = false;
        LevelEventRecorder::Journal().clear();
        world->WriteProject(R"(["scenes/boot", "scenes/world-map", "scenes/level-common", "levels/one"])");
        world->WriteAsset("scenes/boot.scene", kBootScene);
        world->WriteAsset("scenes/level-common.scene", R"(object "Grid Map"
  component Map
    waterY = -6
    waterW = 4
  component LevelEventRecorder
    label = "map"
object "Level Manager"
  tag LevelManager
  component LevelManager
    worldMap = scene:scenes/world-map
    levelCommon = scene:scenes/level-common
    levelChangeDelay = 0.25
    levelEventTargets = [@"Grid Map", @Player]
object Player
  tag Player
  component Movement
  component LevelEventRecorder
    label = "player"
)");
        world->WriteAsset("levels/one.scene", R"(object Start
  at (4, -3)
  component LevelStartPosition
object Block
  at (2, -4)
  component BlockMapElementHandler
    type = Solid
)");
        world->WriteAsset("scenes/world-map.scene", R"(object "Level Nodes"
  tag LevelNodes
  component LevelNodeInfo
  component SaveLevels
  object "Level One"
    component LevelNode
      id = "one"
)" + worldMapNode);
    }

    Engine& engine() { return world->engine(); }
    bool Loaded(const char* path) { return engine().GetSceneByPath(path) != nullptr; }
    LevelManager* Manager() {
        GameObject* o = engine().FindWithTag("LevelManager");
        return o ? o->GetComponent<LevelManager>() : nullptr;
    }
    // Boots with no save and steps until the first level is being played.
    void BootIntoFirstLevel() {
        ASSERT_NE(engine().LoadSceneNow(kBoot), nullptr);
        ASSERT_TRUE(world->StepUntil([&] { return Loaded(kLevel) && Manager(); }, 30));
        world->Step(2);
    }
    std::vector<std::string> ScenePaths() {
        std::vector<std::string> out;
        for (int i = 0; i < engine().sceneCount(); ++i) out.push_back(engine().GetSceneAt(i)->path());
        return out;
    }
    std::vector<std::string>& journal() { return LevelEventRecorder::Journal(); }
};

}  // namespace pel::test
