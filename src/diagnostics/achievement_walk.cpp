/*
 * Counts footsteps on top of a total kept in Achievements. OnCreate loads the stored total,
 * Footstep adds to the current count, and OnDestroy writes the sum back; in between, the store is
 * written only when the goal is reached.
 */
#include "diagnostics/achievement_walk.h"

#include <algorithm>

#include "core/registry.h"
#include "diagnostics/achievements.h"

namespace pel {

PEL_REGISTER_COMPONENT(AchievementWalk) {
    type.Inherit<Achievement>();
    type.Field("requiredSteps", &AchievementWalk::requiredSteps);
    type.State("currentSteps", [](const AchievementWalk& a) { return a.currentSteps; });
}

void AchievementWalk::OnCreate() {
    // Steps keep counting once the goal is reached (for the stored total), so the trigger stays on.
    disableWhenComplete = false;
    Achievement::OnCreate();
    storedSteps = std::max(storedSteps, Achievements::GetCounter(counterKey));
}

void AchievementWalk::Footstep() {
    // Stops counting before the stored and current steps together could pass INT32_MAX.
    if (currentSteps < INT32_MAX - storedSteps) ++currentSteps;
    if (TotalSteps() >= requiredSteps && !IsAchievementComplete()) {
        Achievements::SetCounter(counterKey, TotalSteps());
        SetAchievementComplete();
    }
}

void AchievementWalk::OnDestroy() {
    storedSteps = TotalSteps();
    // Cleared because these steps are now part of storedSteps and would otherwise count twice.
    currentSteps = 0;
    Achievements::SetCounter(counterKey, storedSteps);
}

}  // namespace pel
