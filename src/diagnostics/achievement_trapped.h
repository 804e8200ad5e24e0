#pragma once
// Done when the robot, standing with a block in its hands, has walled itself in: the cells above, to the
// right, to the left and below its own are all solid. Sits on the robot.
#include "diagnostics/achievement.h"

namespace pel {

class Carry;
class Map;
class Movement;

class AchievementTrapped : public Achievement {
public:
    Ref<Movement> movement;  // on this object
    Ref<Carry> carry;        // set on the scene object
    Ref<Map> map;            // the level's map, taken when first needed

    // Whether the robot is shut in now (false while it cannot move, is in the air or carries nothing).
    bool IsTrapped();

    void OnUpdate() override;

protected:
    void FindCollaborator() override;
};

}  // namespace pel
