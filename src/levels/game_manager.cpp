#include "levels/game_manager.h"

#include "core/application.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/ui/operations.h"
#include "levels/level_manager.h"
#include "levels/level_robot_check.h"
#include "progress/save_levels.h"
#include "worldmap/map_level_name.h"

namespace pel {

PEL_REGISTER_COMPONENT(GameManager) {
    type.Field("worldMap", &GameManager::worldMap);
    type.Field("startLevel", &GameManager::startLevel);
    type.Field("levelCommonScene", &GameManager::levelCommonScene);
    type.Field("startLevelId", &GameManager::startLevelId);
}

PEL_REGISTER_OPERATION(GameManager, "QuitGame", &GameManager::QuitGame);

void GameManager::OnStart() {
    // Any other arrangement (a level opened directly, a tool) has set itself up already.
    if (Engine::Get().sceneCount() != 1) return;
    if (SaveLevels::SaveFileExists()) {
        Engine::Get().LoadSceneAsync(worldMap.scenePath);
        return;
    }
    StartSequence(LoadFirstLevel());
}

Sequence GameManager::LoadFirstLevel() {
    co_await Engine::Get().LoadSceneAsync(levelCommonScene.scenePath);
    GameObject* managerObject = Engine::Get().FindWithTag("LevelManager");
    LevelManager* manager = managerObject ? managerObject->GetComponent<LevelManager>() : nullptr;
    if (manager) {
        manager->currentLevel = startLevel;
        manager->currentLevelId = startLevelId;
        // Named as the map names it, as when the level is entered from the map.
        manager->currentLevelName = MapLevelName(worldMap.scenePath, startLevel.scenePath);
    } else {
        Log::Error("No LevelManager in '" + levelCommonScene.scenePath + "': the first level has no level manager");
    }
    co_await Engine::Get().LoadSceneAsync(startLevel.scenePath);
    if (auto problem = LevelRobotProblem(startLevel.scenePath)) {
        // The world map is the way on: its other levels may still be played.
        Log::Error("The first level cannot be played: " + *problem);
        Engine::Get().UnloadSceneAsync(startLevel.scenePath);
        Engine::Get().UnloadSceneAsync(levelCommonScene.scenePath);
        Engine::Get().LoadSceneAsync(worldMap.scenePath);
        co_return;
    }
    Engine::Get().SetActiveScene(Engine::Get().GetSceneByPath(startLevel.scenePath));
}

void GameManager::QuitGame() { Application::Quit(); }

}  // namespace pel
