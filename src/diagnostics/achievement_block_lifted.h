#pragma once
// Done the first time the robot lifts a block: sits on every block template and watches its own block.
#include "diagnostics/achievement.h"

namespace pel {

class MovableBlock;

class AchievementBlockLifted : public Achievement {
public:
    Ref<MovableBlock> mb;  // the block on this object

    void OnUpdate() override;

protected:
    void FindCollaborator() override;
};

}  // namespace pel
