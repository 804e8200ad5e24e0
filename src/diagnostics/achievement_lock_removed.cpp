/*
 * Watches the lock node on the same object at each update; an open lock that is still shown as
 * locked does not count yet.
 */
#include "diagnostics/achievement_lock_removed.h"

#include "core/registry.h"
#include "worldmap/lock_node.h"

namespace pel {

PEL_REGISTER_COMPONENT(AchievementLockRemoved) { type.Inherit<Achievement>(); }

void AchievementLockRemoved::FindCollaborator() { lockNode = GetComponent<LockNode>(); }

void AchievementLockRemoved::OnUpdate() {
    if (LockNode* l = lockNode.get(); l && l->isOpen && !l->showAsLocked) SetAchievementComplete();
}

}  // namespace pel
