#pragma once
// Knows which level is being played and changes levels: restart, and return to the world map with the
// level's completion flags. Lives in the level-common scene on the object tagged "LevelManager".
#include <optional>
#include <string>
#include <vector>

#include "core/object.h"
#include "core/sequence.h"
#include "levels/scene_reference.h"

namespace pel {

class LevelManager : public Component {
public:
    SceneReference worldMap;
    SceneReference levelCommon;
    // The level scene now loaded; none until set.
    std::optional<SceneReference> currentLevel;
    // Id of the current level's world-map node; none for a level opened without the world map.
    std::optional<std::string> currentLevelId;
    std::optional<std::string> currentLevelName;
    bool isCurrentLevelComplete = false;
    bool isCurrentCollictibleCollected = false;
    // Hints asked for since the level was entered from the map (restarts included); added to the
    // level's saved count with its result.
    int hintsUsed = 0;
    // True from the first step of a restart to its last; survives the level manager.
    static bool isLevelChanging;
    // Raised when the level marked as the end of the game is won, for the world map to roll the credits
    // once it is back; survives the level manager.
    static bool isEndLevelWon;
    float levelChangeDelay = 0;
    // The level-event targets, in broadcast order.
    std::vector<Ref<GameObject>> levelEventTargets;

    void SetCurrentLevel(SceneReference scene, std::string id);
    // Restarts the current level unless a restart is already under way or the level is being left.
    void RestartLevel();
    // Leaves for the world map with the level's result. A restart under way is dropped, and a second
    // return while one is under way is ignored.
    void ReturnToWorldMap(bool levelComplete, bool collectibleCollected);

    // The level is being left for the world map (its exit reached, or the player quit it).
    bool IsLeaving() const { return isReturning_; }
    const std::optional<std::string>& GetId() const { return currentLevelId; }
    const std::optional<std::string>& GetLevelName() const { return currentLevelName; }
    void SetLevelName(std::string s) { currentLevelName = std::move(s); }

    void OnStart() override;
    void OnDestroy() override;

private:
    bool isRestartRunning_ = false;
    bool isReturning_ = false;
    SequenceHandle restart_;
    Sequence ChangeLevel();
    Sequence ChangeToWorldMap();
    void RecordLevelResult();
};

}  // namespace pel
