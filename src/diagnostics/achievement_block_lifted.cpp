/*
 * Asks the block on the same object at each update whether it is carried, and completes the
 * achievement if so; without a block nothing happens.
 */
#include "diagnostics/achievement_block_lifted.h"

#include "blocks/movable_block.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(AchievementBlockLifted) { type.Inherit<Achievement>(); }

void AchievementBlockLifted::FindCollaborator() { mb = GetComponent<MovableBlock>(); }

void AchievementBlockLifted::OnUpdate() {
    if (MovableBlock* b = mb.get(); b && b->GetIsCarried()) SetAchievementComplete();
}

}  // namespace pel
