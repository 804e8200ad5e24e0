#include "levels/level_manager.h"

#include "audio/sound_manager.h"
#include "blocks/beam_collision_manager.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "grid/map.h"
#include "levels/level_events.h"
#include "levels/level_robot_check.h"
#include "levels/level_start_position.h"
#include "progress/save_levels.h"
#include "worldmap/level_node_info.h"

namespace pel {

bool LevelManager::isLevelChanging = false;
bool LevelManager::isEndLevelWon = false;

namespace {
Json OptionalText(const std::optional<std::string>& s) { return s ? Json(*s) : Json(nullptr); }

void ResetSoundCoolDown() {
    if (SoundManager::instance) SoundManager::instance->ResetCoolDown();
}
}  // namespace

PEL_REGISTER_COMPONENT(LevelManager) {
    type.Field("worldMap", &LevelManager::worldMap);
    type.Field("levelCommon", &LevelManager::levelCommon);
    type.State("currentLevel", [](const LevelManager& m) {
        return m.currentLevel ? Json(m.currentLevel->scenePath) : Json(nullptr);
    });
    type.State("currentLevelId", [](const LevelManager& m) { return OptionalText(m.currentLevelId); });
    type.State("currentLevelName", [](const LevelManager& m) { return OptionalText(m.currentLevelName); });
    type.State("isCurrentLevelComplete", [](const LevelManager& m) { return m.isCurrentLevelComplete; });
    type.State("isCurrentCollictibleCollected", [](const LevelManager& m) { return m.isCurrentCollictibleCollected; });
    type.State("hintsUsed", [](const LevelManager& m) { return m.hintsUsed; });
    type.State("isLevelChanging", [](const LevelManager&) { return LevelManager::isLevelChanging; });
    type.Field("levelChangeDelay", &LevelManager::levelChangeDelay);
    type.Field("levelEventTargets", &LevelManager::levelEventTargets);
}

void LevelManager::SetCurrentLevel(SceneReference scene, std::string id) {
    currentLevel = std::move(scene);
    currentLevelId = std::move(id);
}

void LevelManager::OnStart() {
    ResetSoundCoolDown();
    if (currentLevel) return;
    // A level opened directly next to the level-common scene: the level is the other loaded scene.
    Engine& e = Engine::Get();
    for (int i = 0; i < e.sceneCount(); ++i) {
        const std::string& path = e.GetSceneAt(i)->path();
        if (path != worldMap.scenePath && path != levelCommon.scenePath) {
            currentLevel = SceneReference(path);
            return;
        }
    }
}

// Once the player is leaving for the map, a restart would load the level again beside the world map,
// where nothing would ever unload it: it is ignored, like a second restart.
void LevelManager::RestartLevel() {
    if (isLevelChanging || isReturning_) return;
    if (!currentLevel) {
        Log::Warning("Restart ignored: no level is being played");
        return;
    }
    restart_ = StartSequence(ChangeLevel());
}

// A second return would load a second world map, and its flags could lower the first one's result.
// A restart under way is dropped here rather than left to reload the level beside the world map.
void LevelManager::ReturnToWorldMap(bool levelComplete, bool collectibleCollected) {
    if (isReturning_) return;
    isReturning_ = true;
    if (isRestartRunning_) {
        StopSequence(restart_);
        isRestartRunning_ = false;
        isLevelChanging = false;
    }
    isCurrentLevelComplete = levelComplete;
    isCurrentCollictibleCollected = collectibleCollected;
    if (levelComplete)
        if (auto* start = Engine::Get().FindObjectOfType<LevelStartPosition>(); start && start->isEndLevel)
            isEndLevelWon = true;
    StartSequence(ChangeToWorldMap());
}

// A return to the map may unload this manager in the middle of its own restart. The flag is static and
// would then stay raised for good, refusing every later restart; the manager that raised it lowers it.
void LevelManager::OnDestroy() {
    if (isRestartRunning_) isLevelChanging = false;
}

Sequence LevelManager::ChangeLevel() {
    isLevelChanging = true;
    isRestartRunning_ = true;
    BroadcastLevelEvent(levelEventTargets, LevelEvent::End);
    co_await WaitSeconds(levelChangeDelay);
    const std::string level = currentLevel->scenePath;
    co_await Engine::Get().UnloadSceneAsync(level);
    if (Map::instance) Map::instance->ClearMap();
    if (BeamCollisionManager::instance) BeamCollisionManager::instance->ClearBeamCollisions();
    ResetSoundCoolDown();
    auto load = Engine::Get().LoadSceneAsync(level);
    co_await load;
    // The level is read again, so it is checked again: a file changed or broken since it was first
    // loaded is not played; the world map is the way on, as when a level is refused at its first load.
    std::optional<std::string> robots;
    if (!load->failed) robots = LevelRobotProblem(level);
    if (load->failed || robots) {
        Log::Error("The level cannot be restarted: " + (robots ? *robots : "scene '" + level + "' did not load"));
        isLevelChanging = false;
        isRestartRunning_ = false;
        ReturnToWorldMap(false, false);
        co_return;
    }
    Engine::Get().SetActiveScene(Engine::Get().GetSceneByPath(level));
    BroadcastLevelEvent(levelEventTargets, LevelEvent::Begin);
    isLevelChanging = false;
    isRestartRunning_ = false;
}

Sequence LevelManager::ChangeToWorldMap() {
    BroadcastLevelEvent(levelEventTargets, LevelEvent::End);
    co_await WaitSeconds(levelChangeDelay);
    // A restart dropped between its unload and its reload has left no level to unload. Any load it had
    // asked for is complete by now: the wait above lasts at least a frame.
    if (currentLevel && Engine::Get().GetSceneByPath(currentLevel->scenePath))
        Engine::Get().UnloadSceneAsync(currentLevel->scenePath);
    co_await Engine::Get().LoadSceneAsync(worldMap.scenePath);
    co_await NextFrame();
    if (currentLevelId) RecordLevelResult();
    co_await Engine::Get().UnloadSceneAsync(levelCommon.scenePath);
}

// Raises the node's flags (never lowers them) and writes them before the level-common scene goes.
void LevelManager::RecordLevelResult() {
    GameObject* root = Engine::Get().FindWithTag("LevelNodes");
    SaveLevels* save = root ? root->GetComponent<SaveLevels>() : nullptr;
    LevelNodeInfo* info = root ? root->GetComponent<LevelNodeInfo>() : nullptr;
    if (!save || !info) {
        Log::Error("No \"LevelNodes\" object with SaveLevels and LevelNodeInfo in '" + worldMap.scenePath +
                   "': the result of level '" + *currentLevelId + "' is not saved");
        return;
    }
    save->Load();
    if (LevelNode* node = info->GetLevelNodeById(*currentLevelId)) {
        if (isCurrentLevelComplete && !node->isCompleted) {
            node->isCompleted = true;
            node->isCompletedTransition = true;
        }
        if (isCurrentCollictibleCollected && !node->isCollectibleCollected) {
            node->isCollectibleCollected = true;
            node->isCollectibleCollectedTransition = true;
        }
        node->hintsUsed += hintsUsed;
        hintsUsed = 0;
    } else {
        Log::Warning("No level node with id '" + *currentLevelId + "' on the world map");
    }
    save->Save();
    save->Load();
}

}  // namespace pel
