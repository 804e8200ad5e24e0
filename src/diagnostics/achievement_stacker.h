#pragma once
// Done when the robot has built a tall stack: every `checkInterval` seconds it counts the column of
// movable blocks through the cell where the carry last dropped one (that block, up to six straight above
// it and up to six straight below). Sits on the robot's carry object.
#include "diagnostics/achievement.h"

namespace pel {

class Carry;

class AchievementStacker : public Achievement {
public:
    static constexpr int maxCountedEachWay = 6;

    // ---- set on the scene object ----
    float checkInterval = 0;  // seconds between counts
    int requiredStack = 4;    // blocks in one column

    float lastCheckTime = 0;
    Ref<Carry> carry;  // on this object

    // The column through the last drop, 0 when no block stands there.
    int CountStack() const;

    void OnUpdate() override;

protected:
    void FindCollaborator() override;
};

}  // namespace pel
