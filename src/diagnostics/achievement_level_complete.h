#pragma once
// Done once any level has been finished: sits on every world-map level node.
#include "diagnostics/achievement.h"

namespace pel {

class LevelNode;

class AchievementLevelComplete : public Achievement {
public:
    Ref<LevelNode> levelNode;  // on this object

    void OnUpdate() override;

protected:
    void FindCollaborator() override;
};

}  // namespace pel
