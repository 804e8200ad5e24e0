/*
 * Plays a small game from boot to world map and back, stepping frames until the expected scenes
 * are loaded and then comparing scene order, node flags, journal and log. Tests enter either
 * through the boot scene, which picks the first level or the world map, or by loading scenes
 * directly, so that a piece can be seen without the boot. The restart flag, the event journal and
 * the ending-song flag are static and outlive a world; the fixture resets the first two, and tests
 * that touch the third restore it themselves. Changed scene files must be written after Reset,
 * which writes the defaults again.
 */
#include <gtest/gtest.h>

#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "core/application.h"
#include "core/json.h"
#include "core/storage.h"
#include "grid/map.h"
#include "levels/game_manager.h"
#include "levels/level_flow_fixture.h"
#include "player/movement.h"
#include "progress/save_levels.h"
#include "worldmap/level_node_info.h"

namespace pel {
namespace {

using test::kBoot;
using test::kCommon;
using test::kLevel;
using test::kWorldMap;
using test::LevelFlowTest;

// Looks the node up afresh through the tagged root on each call and gives null while no world map
// is loaded. The node belongs to the world-map scene, so a pointer kept from an earlier load must
// not be reused.
LevelNode* NodeOne() {
    GameObject* root = Engine::Get().FindWithTag("LevelNodes");
    auto* info = root ? root->GetComponent<LevelNodeInfo>() : nullptr;
    return info ? info->GetLevelNodeById("one") : nullptr;
}

TEST_F(LevelFlowTest, AFirstRunGoesStraightIntoTheStartLevel) {
    BootIntoFirstLevel();
    EXPECT_EQ(ScenePaths(), (std::vector<std::string>{kBoot, kCommon, kLevel}));
    EXPECT_EQ(engine().activeScene()->path(), kLevel);
    LevelManager* lm = Manager();
    ASSERT_TRUE(lm->currentLevel);
    EXPECT_EQ(lm->currentLevel->scenePath, kLevel);
    // The id is the boot scene's startLevelId. That scene gives no level name, which is why the
    // name below stays empty.
    EXPECT_EQ(lm->GetId(), std::optional<std::string>("one"));
    EXPECT_FALSE(lm->GetLevelName());
    EXPECT_TRUE(journal().empty()) << "first entry broadcasts nothing";
    EXPECT_GT(SoundManager::instance->levelStartTime, 0) << "the level manager's start began the sound cool-down";

    // Winning it returns to the map and marks the node, saved before level-common goes.
    lm->ReturnToWorldMap(true, false);
    // Level-common is the last scene of the level to wait for: once it is gone, the node must be
    // marked and the save written, so everything below can be read without further steps.
    ASSERT_TRUE(world->StepUntil([&] { return !Loaded(kCommon); }, 120));
    EXPECT_EQ(ScenePaths(), (std::vector<std::string>{kBoot, kWorldMap}));
    // A return sends End alone, in the order of the manager's levelEventTargets list: the map
    // first, then the player.
    EXPECT_EQ(journal(), (std::vector<std::string>{"map:End", "player:End"}));
    LevelNode* node = NodeOne();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isCompleted);
    // The node began uncompleted, so the win raises both the flag and its transition. The return
    // was told that nothing was collected, which leaves both collectible flags down.
    EXPECT_TRUE(node->isCompletedTransition);
    EXPECT_FALSE(node->isCollectibleCollected);
    EXPECT_FALSE(node->isCollectibleCollectedTransition);
    ASSERT_TRUE(SaveLevels::SaveFileExists());
    std::string text, error;
    Json save;
    // The save is read back from storage and parsed, so the win is proved to be in the file and
    // not just on the node in memory.
    ASSERT_TRUE(Storage::ReadAllText(SaveLevels::GetSavePath(1), text));
    ASSERT_TRUE(ParseJson(text, save, error)) << error;
    EXPECT_EQ(save["levels"][0]["id"], "one");
    EXPECT_EQ(save["levels"][0]["isCompleted"], true);
}

// The robot is the level-common scene's. A first level that brings another, or content that leaves
// none, is not played: the boot goes on to the world map with one message naming the level.
TEST_F(LevelFlowTest, AFirstLevelWithTwoRobotsOrNoneIsRefusedForTheWorldMap) {
    // The default level-common brings one object tagged Player. The first case adds another in the
    // level, making 2; the second takes away the common one and adds none, making 0.
    const struct {
        const char* name;
        const char* extraInLevel;
        bool removeCommonRobot;
        const char* message;
    } cases[] = {
        {"a robot of its own", "object \"Second Robot\"\n  tag Player\n", false,
         "level 'levels/one' is refused: it plays with 2 robots (objects tagged \"Player\")"},
        {"no robot", "", true, "level 'levels/one' is refused: it plays with no robot (no object tagged \"Player\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        world->WriteAsset(kLevel + std::string(".scene"),
                          std::string("object Start\n  at (4, -3)\n  component LevelStartPosition\n") + c.extraInLevel);
        // This replacement keeps just the level manager, with the two scene references it needs to
        // leave for the world map.
        if (c.removeCommonRobot)
            world->WriteAsset(kCommon + std::string(".scene"),
                              "object \"Level Manager\"\n  tag LevelManager\n  component LevelManager\n"
                              "    worldMap = scene:scenes/world-map\n    levelCommon = scene:scenes/level-common\n");
        ASSERT_NE(engine().LoadSceneNow(kBoot), nullptr);
        // All three conditions are needed: the world map may already be loaded while the refused
        // level or level-common is still there.
        ASSERT_TRUE(world->StepUntil([&] { return Loaded(kWorldMap) && !Loaded(kCommon) && !Loaded(kLevel); }, 60))
            << testing::PrintToString(ScenePaths());
        EXPECT_EQ(ScenePaths(), (std::vector<std::string>{kBoot, kWorldMap}));
        EXPECT_EQ(world->CountLog(c.message), 1);
    }
}

// A restart reads the level again, so a level that has come to bring a robot of its own since it was
// first loaded (its file edited in between, or broken) is refused then too: the player is taken to the
// world map with one message instead of playing with two robots or none.
TEST_F(LevelFlowTest, ALevelThatNoLongerPlaysWithOneRobotIsRefusedOnRestart) {
    const struct {
        const char* name;
        const char* levelAfter;
        const char* message;
    } cases[] = {
        {"a robot of its own", "object Start\n  at (4, -3)\n  component LevelStartPosition\nobject \"Second Robot\"\n  tag Player\n",
         "level 'levels/one' is refused: it plays with 2 robots (objects tagged \"Player\")"},
        {"a broken file", "object Start\n  at (4, -3\n", "scene 'levels/one' did not load"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        BootIntoFirstLevel();
        // Written after the boot, so the first load has read the good file and only the restart
        // meets the changed one.
        world->WriteAsset(kLevel + std::string(".scene"), c.levelAfter);
        Manager()->RestartLevel();
        ASSERT_TRUE(world->StepUntil([&] { return Loaded(kWorldMap) && !Loaded(kCommon) && !Loaded(kLevel); }, 120))
            << testing::PrintToString(ScenePaths());
        EXPECT_EQ(ScenePaths(), (std::vector<std::string>{kBoot, kWorldMap}));
        EXPECT_EQ(world->CountLog(c.message), 1);
        // A restart that ends in refusal must lower the flag too, since no later step of that
        // restart is left to do it.
        EXPECT_FALSE(LevelManager::isLevelChanging);
    }
}

TEST_F(LevelFlowTest, WithASaveFileTheBootOpensTheWorldMapOnly) {
    // The save lists no levels and still counts: its presence alone keeps the boot out of the
    // start level. It has to exist before the boot scene loads.
    ASSERT_TRUE(Storage::WriteAllText(SaveLevels::GetSavePath(1), R"({"levels": []})"));
    ASSERT_NE(engine().LoadSceneNow(kBoot), nullptr);
    // Checked on every frame and not just at the end, so a level that was loaded briefly and
    // dropped again would be caught.
    for (int i = 0; i < 20; ++i) {
        world->Step();
        ASSERT_FALSE(Loaded(kCommon)) << "frame " << i;
        ASSERT_FALSE(Loaded(kLevel)) << "frame " << i;
    }
    EXPECT_EQ(ScenePaths(), (std::vector<std::string>{kBoot, kWorldMap}));
}

TEST_F(LevelFlowTest, TheBootStandsAsideWhenOtherScenesAreLoaded) {
    // Created before the boot scene, so it comes first in the scene list, and the boot finds that
    // it is not alone.
    engine().CreateEmptyScene("tools/sandbox");
    ASSERT_NE(engine().LoadSceneNow(kBoot), nullptr);
    world->Step(20);
    EXPECT_EQ(ScenePaths(), (std::vector<std::string>{"tools/sandbox", kBoot}));
}

TEST_F(LevelFlowTest, ARestartReloadsTheLevelAroundAClearedMap) {
    BootIntoFirstLevel();
    LevelManager* lm = Manager();
    // Held as a Ref because the object dies with the old level: the Ref then turns false, where a
    // raw pointer would dangle.
    Ref<GameObject> oldBlock = engine().FindByName("Block");
    ASSERT_TRUE(oldBlock);
    ASSERT_TRUE(Map::instance);
    // Something that only a cleared map forgets: it belongs to no scene object that re-registers.
    Map::instance->AddMapElement(lm->gameObject(), Vec2i{10, 10}, ObstacleType::Blocked, EffectType::None);
    const double restartTime = Time::time();

    lm->RestartLevel();
    EXPECT_TRUE(LevelManager::isLevelChanging);
    // Both End calls happen inside RestartLevel itself, as no frame has been stepped yet.
    EXPECT_EQ(journal(), (std::vector<std::string>{"map:End", "player:End"}));
    // The level stays until the delay is over.
    world->Step(5);
    // Five frames fall short of the 0.25 second levelChangeDelay, so the old block must still be
    // alive.
    EXPECT_TRUE(oldBlock);
    // Begin is heard only once the reloaded level is in place and active.
    bool sawLevelGone = false;
    // The condition is evaluated between frames, which lets it catch the first moment a Begin
    // shows up. Checking after the wait could only show the final state, not the order of unload,
    // load and Begin.
    ASSERT_TRUE(world->StepUntil(
        [&] {
            // Latched, because the level is missing only for a while and is loaded again by the
            // time Begin is heard.
            sawLevelGone = sawLevelGone || !Loaded(kLevel);
            // The two End entries are already in the journal, so a third entry is the first Begin.
            if (journal().size() > 2) {
                EXPECT_TRUE(sawLevelGone) << "Begin came before the level was unloaded";
                EXPECT_TRUE(Loaded(kLevel) && engine().activeScene()->path() == kLevel)
                    << "Begin came before the level was back";
                return true;
            }
            return false;
        },
        120));
    EXPECT_FALSE(LevelManager::isLevelChanging);

    EXPECT_EQ(journal(), (std::vector<std::string>{"map:End", "player:End", "map:Begin", "player:Begin"}));
    // 0.25 is the levelChangeDelay that the fixture's level-common scene sets.
    EXPECT_GE(Time::time(), restartTime + 0.25);
    EXPECT_FALSE(oldBlock) << "the old level was unloaded";
    GameObject* newBlock = engine().FindByName("Block");
    ASSERT_NE(newBlock, nullptr);
    EXPECT_EQ(engine().activeScene()->path(), kLevel);
    EXPECT_EQ(ScenePaths(), (std::vector<std::string>{kBoot, kCommon, kLevel}));
    EXPECT_EQ(Manager(), lm) << "the level-common scene survives a restart";
    EXPECT_GT(SoundManager::instance->levelStartTime, restartTime);

    world->Step(2);
    // The element was added by hand at (10, 10), and its source, the level manager, survived the
    // restart. Only clearing the map can have removed it.
    EXPECT_EQ(Map::instance->GetMapElementAt(Vec2i{10, 10}, ObstacleType::Blocked), nullptr);
    int water = 0, blocks = 0;
    for (auto& e : Map::instance->GetAllMapElements()) {
        if (e->effectType == EffectType::Water) ++water;
        if (e->source.get() == newBlock) ++blocks;
    }
    // With waterW = 4 the row has cells at x = -4, -2, 0, 2 and 4, which makes five. A row added
    // again over an uncleared map would count more.
    EXPECT_EQ(water, 5) << "the water row is back once, x = -4..4";
    EXPECT_EQ(blocks, 1);
}

TEST_F(LevelFlowTest, RestartingTwiceQuicklyRestartsOnce) {
    BootIntoFirstLevel();
    LevelManager* lm = Manager();
    lm->RestartLevel();
    world->Step(3);
    lm->RestartLevel();  // arrives while the first is under way
    ASSERT_TRUE(world->StepUntil([] { return !LevelManager::isLevelChanging; }, 120));
    world->Step(30);
    // Four entries mean one restart. Had the second request been queued or run alongside the
    // first, the 30 extra frames would have let its events show up here.
    EXPECT_EQ(journal(), (std::vector<std::string>{"map:End", "player:End", "map:Begin", "player:Begin"}));
    // Once it is over, a restart works again.
    lm->RestartLevel();
    // Four entries from the finished restart plus the two End calls that the new one sends at
    // once.
    EXPECT_EQ(journal().size(), 6u);
}

TEST_F(LevelFlowTest, AReturnDoesNotWaitForARestartNorBlockIt) {
    BootIntoFirstLevel();
    LevelManager* lm = Manager();
    // Set by hand with no restart running, so nothing else will lower it. A return that waited for
    // the flag would run out of frames below, and one that cleared it would fail the last check.
    // TearDown lowers it again.
    LevelManager::isLevelChanging = true;  // as if a restart were under way
    lm->ReturnToWorldMap(false, false);
    EXPECT_EQ(journal(), (std::vector<std::string>{"map:End", "player:End"}));
    ASSERT_TRUE(world->StepUntil([&] { return !Loaded(kCommon); }, 120));
    EXPECT_TRUE(LevelManager::isLevelChanging) << "a return neither reads nor sets the flag";
}

// Restart and return requests that overlap: the player leaves for the map and nothing of the level
// stays behind, whichever came first and however their waits line up.
TEST_F(LevelFlowTest, OverlappingRestartAndReturnEndOnTheWorldMapAlone) {
    enum class Request { Restart, Return };
    struct Case {
        const char* name;
        Request first;
        int framesBetween;  // frames stepped before the second request
        Request second;
    };
    const Case cases[] = {
        {"return in the same frame as a restart", Request::Restart, 0, Request::Return},
        {"return a frame into a restart", Request::Restart, 1, Request::Return},
        {"return during the restart's delay", Request::Restart, 5, Request::Return},
        {"restart in the same frame as a return", Request::Return, 0, Request::Restart},
        {"restart a frame into a return", Request::Return, 1, Request::Restart},
        {"restart during the return's delay", Request::Return, 5, Request::Restart},
        {"second return in the same frame", Request::Return, 0, Request::Return},
        {"second return during the first", Request::Return, 5, Request::Return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        BootIntoFirstLevel();
        LevelManager* lm = Manager();
        // Each case contains at least one Return, and each Return reports a win, so the node must
        // end up completed in all eight.
        auto request = [&](Request r) {
            if (r == Request::Restart)
                lm->RestartLevel();
            else
                lm->ReturnToWorldMap(true, false);
        };
        request(c.first);
        world->Step(c.framesBetween);
        // The second request goes through the same pointer, so the manager must still be the
        // loaded one; otherwise the call would reach a destroyed object.
        ASSERT_EQ(Manager(), lm);
        request(c.second);
        ASSERT_TRUE(world->StepUntil([&] { return !Loaded(kCommon); }, 120));
        // Extra frames after level-common has gone give a leftover restart or second return the
        // time to load or unload something it should not.
        world->Step(30);
        EXPECT_EQ(ScenePaths(), (std::vector<std::string>{kBoot, kWorldMap}));
        EXPECT_FALSE(LevelManager::isLevelChanging) << "the unloaded manager's restart can never finish";
        ASSERT_NE(NodeOne(), nullptr);
        EXPECT_TRUE(NodeOne()->isCompleted);
        EXPECT_FALSE(world->LogContains("Cannot unload scene")) << "nothing is unloaded twice";
    }
}

// Return to the map: flags are only raised, and a transition only goes with a change.
TEST_F(LevelFlowTest, ReturningRaisesNodeFlagsOnlyOnce) {
    // nodeFields is pasted under the LevelNode component in the world-map scene, hence its
    // six-space indent, and sets the node's state before the return. For example, the atom on a
    // completed level starts with isCompleted true: completion stays true without a transition,
    // while the collectible goes from false to true and gets one.
    struct Case {
        const char* name;
        const char* nodeFields;
        bool complete, collected;
        bool isCompleted, completedTransition, isCollected, collectedTransition;
    };
    const Case cases[] = {
        {"quit from the menu", "", false, false, false, false, false, false},
        {"quit a completed level", "      isCompleted = true\n      isCollectibleCollected = true\n", false, false,
         true, false, true, false},
        {"first win", "", true, false, true, true, false, false},
        {"first win with the atom", "", true, true, true, true, true, true},
        {"atom on a completed level", "      isCompleted = true\n", true, true, true, false, true, true},
        {"won again", "      isCompleted = true\n      isCollectibleCollected = true\n", true, true, true, false, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier progress comes from the scene file and not from a save, so the boot still
        // goes straight into the first level.
        Reset(c.nodeFields);
        BootIntoFirstLevel();
        Manager()->ReturnToWorldMap(c.complete, c.collected);
        // Read before any frame is stepped, while the manager is still loaded; the call has
        // already stored both results.
        EXPECT_EQ(Manager()->isCurrentLevelComplete, c.complete);
        EXPECT_EQ(Manager()->isCurrentCollictibleCollected, c.collected);
        ASSERT_TRUE(world->StepUntil([&] { return !Loaded(kCommon); }, 120));
        LevelNode* node = NodeOne();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->isCompleted, c.isCompleted);
        EXPECT_EQ(node->isCompletedTransition, c.completedTransition);
        EXPECT_EQ(node->isCollectibleCollected, c.isCollected);
        EXPECT_EQ(node->isCollectibleCollectedTransition, c.collectedTransition);
        // Holds for every row, including a quit that changes no flag: the return writes the save
        // regardless.
        EXPECT_TRUE(SaveLevels::SaveFileExists());
    }
}

TEST_F(LevelFlowTest, TheWholeRoadDoesNotDependOnUpdateOrder) {
    // Set before the boot so that the whole run, including the objects' first frames, uses the
    // reversed order.
    engine().SetReverseUpdateOrder(true);
    BootIntoFirstLevel();
    EXPECT_EQ(Manager()->GetId(), std::optional<std::string>("one"));
    Manager()->RestartLevel();
    ASSERT_TRUE(world->StepUntil([] { return !LevelManager::isLevelChanging; }, 120));
    EXPECT_EQ(engine().activeScene()->path(), kLevel);
    Manager()->ReturnToWorldMap(true, true);
    ASSERT_TRUE(world->StepUntil([&] { return !Loaded(kCommon); }, 120));
    EXPECT_EQ(ScenePaths(), (std::vector<std::string>{kBoot, kWorldMap}));
    ASSERT_NE(NodeOne(), nullptr);
    EXPECT_TRUE(NodeOne()->isCompleted && NodeOne()->isCollectibleCollected);
    // A restart gives End and Begin, the return End again. Map still comes before player, because
    // the order follows the target list and not the update order.
    EXPECT_EQ(journal(), (std::vector<std::string>{"map:End", "player:End", "map:Begin", "player:Begin", "map:End",
                                                   "player:End"}));
}

TEST_F(LevelFlowTest, ALevelOpenedWithoutTheWorldMapSavesNothing) {
    // Level-common and the level alone, as a designer opens them: the level manager finds its level.
    ASSERT_NE(engine().LoadSceneNow(kCommon), nullptr);
    ASSERT_NE(engine().LoadSceneNow(kLevel), nullptr);
    world->Step(2);
    LevelManager* lm = Manager();
    ASSERT_TRUE(lm->currentLevel);
    EXPECT_EQ(lm->currentLevel->scenePath, kLevel);
    // Without the boot scene no game manager hands over an id. The manager has found its level but
    // cannot name a node, so even a complete win with the collectible marks and saves nothing.
    EXPECT_FALSE(lm->GetId());

    lm->ReturnToWorldMap(true, true);
    ASSERT_TRUE(world->StepUntil([&] { return !Loaded(kCommon); }, 120));
    EXPECT_EQ(ScenePaths(), (std::vector<std::string>{kWorldMap}));
    EXPECT_FALSE(SaveLevels::SaveFileExists());
    ASSERT_NE(NodeOne(), nullptr);
    EXPECT_FALSE(NodeOne()->isCompleted);
}

TEST_F(LevelFlowTest, TheLevelManagerKeepsALevelSetBeforeItStarts) {
    ASSERT_NE(engine().LoadSceneNow(kCommon), nullptr);
    ASSERT_NE(engine().LoadSceneNow(kLevel), nullptr);
    // Both setters run before the first step, and so before the manager looks for a level itself.
    // Were it to overwrite them, the loaded levels/one would show up here. The elsewhere scene has
    // no file, and none is needed, as nothing loads it.
    Manager()->SetCurrentLevel(SceneReference("levels/elsewhere"), "elsewhere");
    Manager()->SetLevelName("Elsewhere");
    world->Step(2);
    EXPECT_EQ(Manager()->currentLevel->scenePath, "levels/elsewhere");
    EXPECT_EQ(Manager()->GetId(), std::optional<std::string>("elsewhere"));
    EXPECT_EQ(Manager()->GetLevelName(), std::optional<std::string>("Elsewhere"));
}

TEST_F(LevelFlowTest, ARestartWithNoLevelIsRefused) {
    // Level-common alone: the level manager finds no level scene to restart.
    ASSERT_NE(engine().LoadSceneNow(kCommon), nullptr);
    world->Step(2);
    ASSERT_FALSE(Manager()->currentLevel);
    Manager()->RestartLevel();
    world->Step(30);
    EXPECT_TRUE(world->LogContains("Restart ignored: no level is being played"));
    // The refusal comes before any broadcast, so the targets hear no End that a Begin would never
    // follow.
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(LevelManager::isLevelChanging);
    EXPECT_EQ(ScenePaths(), (std::vector<std::string>{kCommon}));
}

TEST_F(LevelFlowTest, TheStartPositionPlacesThePlayerJustAboveIt) {
    world->WriteAsset("levels/one.scene", R"(object Start
  at (4, -3, 0.5)
  component LevelStartPosition
    isEndLevel = true
)");
    ASSERT_NE(engine().LoadSceneNow(kCommon), nullptr);
    GameObject* player = engine().FindWithTag("Player");
    // Turned off beforehand so that the check below proves the start position gave movement back.
    player->GetComponent<Movement>()->canMove = false;
    // The robot's own step flattens z each frame; hold it still to see what the start position placed.
    player->GetComponent<Movement>()->SetEnabled(false);
    MusicManager::isEndingSongPlaying = false;
    // The level is loaded after level-common, so the player already exists when the start position
    // looks for it.
    ASSERT_NE(engine().LoadSceneNow(kLevel), nullptr);
    world->Step();
    Vec3 p = player->position();
    EXPECT_FLOAT_EQ(p.x, 4);
    // The player is placed 0.05 above the start, at y = -2.95, with x and z taken over unchanged.
    EXPECT_FLOAT_EQ(p.y, -3 + 0.05f);
    EXPECT_FLOAT_EQ(p.z, 0.5f);
    EXPECT_TRUE(player->GetComponent<Movement>()->canMove);
    EXPECT_TRUE(MusicManager::isEndingSongPlaying);
    MusicManager::isEndingSongPlaying = false;
}

TEST_F(LevelFlowTest, AStartPositionWithoutAPlayerWarns) {
    // Starts as true so that a start position which carried on without a player and reset it would
    // be noticed.
    MusicManager::isEndingSongPlaying = true;
    ASSERT_NE(engine().LoadSceneNow(kLevel), nullptr);
    world->Step();
    EXPECT_TRUE(world->LogContains("Player not found!"));
    EXPECT_TRUE(MusicManager::isEndingSongPlaying) << "nothing after the warning runs";
    MusicManager::isEndingSongPlaying = false;
}

TEST_F(LevelFlowTest, QuitGameAsksTheApplicationToEnd) {
    // The quit request outlives the world, so it is cleared first, to keep an earlier one from
    // passing the test, and again afterwards for the tests that follow.
    Application::ClearQuitRequest();
    ASSERT_NE(engine().LoadSceneNow(kBoot), nullptr);
    engine().FindObjectOfType<GameManager>()->QuitGame();
    EXPECT_TRUE(Application::isQuitRequested());
    Application::ClearQuitRequest();
}

TEST_F(LevelFlowTest, ASecondSoundManagerRemovesItself) {
    world->WriteAsset("scenes/two-sounds.scene", R"(object First
  component SoundManager
object Second
  component SoundManager
)");
    ASSERT_NE(engine().LoadSceneNow("scenes/two-sounds"), nullptr);
    // No frame is stepped after the load: the second manager must already have removed its whole
    // object while the scene was loading, leaving the first in file order as the instance.
    EXPECT_EQ(SoundManager::instance->gameObject()->name(), "First");
    EXPECT_EQ(engine().FindByName("Second"), nullptr);
    EXPECT_TRUE(world->LogContains("Soundmanager respawned?"));
}

}  // namespace
}  // namespace pel
