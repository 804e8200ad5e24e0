#pragma once
// Done when the robot falls through teleporters again and again without walking in between: each time a
// fall out of one teleport flight ends in the next flight counts one loop. Sits on the robot.
//
//   INIT        -> WAITING     once the robot stands on the ground and walks (the count is 0 in INIT)
//   WAITING     -> TELEPORTED  when a teleport flight starts
//   TELEPORTED  -> WAITING     if the robot walks; -> FALLING once the flight has ended
//   FALLING     -> WAITING     if the robot walks (count back to 0); when a flight starts again the count
//                              goes up by one and the state is WAITING
#include <cstdint>

#include "core/registry.h"
#include "diagnostics/achievement.h"

namespace pel {

class Movement;
class Teleport;

class AchievementInfiniteLoop : public Achievement {
public:
    enum class Phase : int32_t { WAITING = 0, TELEPORTED = 1, FALLING = 2, INIT = 3 };

    // ---- set on the scene object ----
    Ref<Teleport> teleport;
    int requiredLoops = 3;

    Ref<Movement> movement;  // on this object
    Phase phase = Phase::INIT;
    int32_t loopCount = 0;

    void OnUpdate() override;

protected:
    void FindCollaborator() override;
};

PEL_ENUM_NAMES(AchievementInfiniteLoop::Phase, {"WAITING", AchievementInfiniteLoop::Phase::WAITING},
               {"TELEPORTED", AchievementInfiniteLoop::Phase::TELEPORTED},
               {"FALLING", AchievementInfiniteLoop::Phase::FALLING}, {"INIT", AchievementInfiniteLoop::Phase::INIT})

}  // namespace pel
