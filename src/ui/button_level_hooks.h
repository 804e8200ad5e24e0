#pragma once
// The level actions that pause-menu buttons call. Both do nothing outside a level (no object tagged
// "LevelManager"), so the same buttons are harmless on the world map.
#include "core/object.h"

namespace pel {

class LevelManager;

class ButtonLevelHooks : public Component {
public:
    // Closes the menu and leaves for the world map. Leaving through the menu never counts as winning:
    // the level's completion flags are cleared first.
    void ReturnToMap();
    // Closes the menu and restarts the level.
    void RestartLevel();
    // Closes the menu and asks the level's hint for the next move.
    void ShowHint();

    static LevelManager* FindLevelManager();
};

}  // namespace pel
