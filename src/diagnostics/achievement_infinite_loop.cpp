/*
 * Runs a small state machine once per update from two inputs, whether the robot walks and whether
 * the teleporter is in flight. The phase moves at most one step per update, and not at all while
 * the movement or the teleporter is missing.
 */
#include "diagnostics/achievement_infinite_loop.h"

#include "core/log.h"
#include "grid/utils.h"
#include "player/movement.h"
#include "player/teleport.h"

namespace pel {

PEL_REGISTER_COMPONENT(AchievementInfiniteLoop) {
    type.Inherit<Achievement>();
    type.Field("teleport", &AchievementInfiniteLoop::teleport);
    type.Field("requiredLoops", &AchievementInfiniteLoop::requiredLoops);
    type.State("phase", [](const AchievementInfiniteLoop& a) { return EnumToString(a.phase); });
    type.State("loopCount", [](const AchievementInfiniteLoop& a) { return a.loopCount; });
}

void AchievementInfiniteLoop::FindCollaborator() { movement = GetComponent<Movement>(); }

void AchievementInfiniteLoop::OnUpdate() {
    const Movement* m = movement.get();
    const Teleport* t = teleport.get();
    if (!m || !t) return;
    const bool flying = t->GetIsTeleporting();
    switch (phase) {
        case Phase::INIT:
            loopCount = 0;
            if (m->isGrounded && m->isWalking) phase = Phase::WAITING;
            break;
        case Phase::WAITING:
            if (flying) phase = Phase::TELEPORTED;
            break;
        case Phase::TELEPORTED:
            // Walking is tested first, so a robot that walks on the update its flight ends goes
            // back to WAITING, not on to FALLING.
            if (m->isWalking) phase = Phase::WAITING;
            else if (!flying) phase = Phase::FALLING;
            break;
        case Phase::FALLING:
            if (m->isWalking) {
                phase = Phase::WAITING;
                loopCount = 0;
            } else if (flying) {
                // The first flight only opens the chain and each later one closes a loop, so 3
                // required loops take four flights. The flight counted here also begins the next
                // loop: WAITING sees it still going on the next update and moves to TELEPORTED.
                ++loopCount;
                phase = Phase::WAITING;
                if (debug) {
                    Utils::DrawDebugCross(Vec2(position().x, position().y), Color{1, 0, 1, 1}, 1);
                    Log::Info("Loop count: " + std::to_string(loopCount));
                }
                if (loopCount >= requiredLoops) SetAchievementComplete();
            }
            break;
    }
}

}  // namespace pel
