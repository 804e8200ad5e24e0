/*
 * Polls the block's carried flag and, if asked, the behaviour's activated flag on each update, and
 * deactivates the target when either is set.
 */
#include "blocks/presentation/disable_target_when_carried.h"

#include "blocks/block_behaviour.h"
#include "blocks/movable_block.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(DisableTargetWhenCarried) {
    type.Field("target", &DisableTargetWhenCarried::target);
    type.Field("disableTargetOnActivate", &DisableTargetWhenCarried::disableTargetOnActivate);
}

void DisableTargetWhenCarried::OnCreate() {
    mb = GetComponent<MovableBlock>();
    bb = GetComponent<BlockBehaviour>();
}

void DisableTargetWhenCarried::OnUpdate() {
    GameObject* t = target.get();
    if (!t || !t->activeSelf()) return;
    // Either component may be absent; its test then counts as false and the other still works.
    bool carried = mb && mb->isCarried;
    bool activated = disableTargetOnActivate && bb && bb->isActivated;
    if (carried || activated) t->SetActive(false);
}

}  // namespace pel
