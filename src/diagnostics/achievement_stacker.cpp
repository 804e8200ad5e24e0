/*
 * Counts the column of blocks through the last drop at intervals and completes the achievement
 * when it is tall enough. The count starts from the dropped block's cell, so it is 0 once that
 * cell is empty, even if other blocks remain above or below.
 */
#include "diagnostics/achievement_stacker.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "grid/map.h"
#include "player/carry.h"

namespace pel {

PEL_REGISTER_COMPONENT(AchievementStacker) {
    type.Inherit<Achievement>();
    type.Field("checkInterval", &AchievementStacker::checkInterval);
    type.Field("requiredStack", &AchievementStacker::requiredStack);
}

void AchievementStacker::FindCollaborator() { carry = GetComponent<Carry>(); }

int AchievementStacker::CountStack() const {
    const Map* map = Map::instance.get();
    const Carry* c = carry.get();
    if (!map || !c) return 0;
    const Vec2i base = c->droppedBlockPosition;
    if (!map->ContainsMovableBlockAt(base)) return 0;
    int count = 1;
    // Each direction stops at its first gap. One block above and two below give 1 + 1 + 2 = 4; the
    // most it can return is 1 + 6 + 6 = 13, so a larger requiredStack is never reached.
    for (int i = 1; i <= maxCountedEachWay && map->ContainsMovableBlockAt(base + Vec2i(0, i * Map::blockSize)); ++i) ++count;
    for (int i = 1; i <= maxCountedEachWay && map->ContainsMovableBlockAt(base - Vec2i(0, i * Map::blockSize)); ++i) ++count;
    return count;
}

void AchievementStacker::OnUpdate() {
    const float now = float(Time::time());
    // With the default interval of 0 this does not return early, and the stack is counted at every
    // update.
    if (now - lastCheckTime < checkInterval) return;
    const int count = CountStack();
    if (count > 0 && debug) Log::Info("Stack: " + std::to_string(count));
    lastCheckTime = now;
    if (count >= requiredStack) SetAchievementComplete();
}

}  // namespace pel
