#pragma once
// Starts the game from the boot scene: straight into the first level on a first run, else the world map.
#include <string>

#include "core/object.h"
#include "core/sequence.h"
#include "levels/scene_reference.h"

namespace pel {

class GameManager : public Component {
public:
    SceneReference worldMap;
    SceneReference startLevel;
    SceneReference levelCommonScene;
    std::string startLevelId;

    // Ends the application; for interface controls.
    void QuitGame();

    void OnStart() override;

private:
    Sequence LoadFirstLevel();
};

}  // namespace pel
