#pragma once
// Done after the robot's thousandth footstep, counted over every level and every game: the robot's
// footstep animation events call Footstep(). The steps of a level go to the stored count when the robot
// leaves it, and the stored count is kept with the achievements, so progress survives quitting.
#include <cstdint>

#include "diagnostics/achievement.h"

namespace pel {

class AchievementWalk : public Achievement {
public:
    static constexpr const char* counterKey = "walkSteps";

    int requiredSteps = 1000;  // set on the scene object to change the goal

    int32_t currentSteps = 0;              // this robot's steps since it was made
    static inline int32_t storedSteps = 0;  // every earlier robot's steps

    void Footstep();
    int32_t TotalSteps() const { return storedSteps + currentSteps; }

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace pel
