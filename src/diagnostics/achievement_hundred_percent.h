#pragma once
// Done when the whole world map is complete: every level finished and every Atom taken. Sits on the
// world map's node registry and reads its overall completion as a whole percentage.
#include "diagnostics/achievement.h"

namespace pel {

class LevelNodeInfo;

class AchievementHundredPercent : public Achievement {
public:
    Ref<LevelNodeInfo> levelNodeInfo;  // on this object
    int requiredPercent = 100;         // set on the scene object to change the goal

    // The completion as the player sees it, rounded down (99.9 % is 99).
    int Percent() const;

    void OnUpdate() override;

protected:
    void FindCollaborator() override;
};

}  // namespace pel
