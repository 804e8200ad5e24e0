/*
 * Gives the triggers their shared life cycle: OnCreate runs the subclass's FindCollaborator,
 * OnStart switches off a trigger whose achievement is already stored, and SetAchievementComplete
 * stores a new one. With an empty ID nothing is stored and the achievement never reads as
 * complete.
 */
#include "diagnostics/achievement.h"

#include "core/log.h"
#include "core/registry.h"
#include "diagnostics/achievements.h"

namespace pel {

PEL_REGISTER_COMPONENT(Achievement) {
    type.Field("ID", &Achievement::ID);
    type.Field("debug", &Achievement::debug);
    type.Field("disableWhenComplete", &Achievement::disableWhenComplete);
}

void Achievement::OnCreate() {
    if (ID.empty()) Log::Warning("Achievement ID missing");
    FindCollaborator();
}

void Achievement::OnStart() {
    // Done in an earlier game: nothing left to watch.
    if (disableWhenComplete && IsAchievementComplete()) SetEnabled(false);
}

bool Achievement::IsAchievementComplete() const { return !ID.empty() && Achievements::IsCompleted(ID); }

void Achievement::SetAchievementComplete() {
    if (ID.empty()) return;
    Achievements::Complete(ID);
    if (disableWhenComplete) SetEnabled(false);
}

}  // namespace pel
