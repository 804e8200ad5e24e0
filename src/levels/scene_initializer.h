#pragma once
// Marks a level scene with what it needs around it when it is opened on its own: the boot scene (game
// manager, sounds) and the level-common scene. Development tooling reads the flags; the game does not.
#include "core/object.h"

namespace pel {

class SceneInitializer : public Component {
public:
    bool loadGameManager = true;
    bool loadLevelCommon = true;
};

}  // namespace pel
