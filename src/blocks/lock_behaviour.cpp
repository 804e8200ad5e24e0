/*
 * Switches a lock by its block's motion: it releases when the block starts moving and engages when
 * the block rests uncarried. OnStart collects the arms, and OnUpdate polls the block and hides the
 * arm at its back. The order of the arms matters, because their index is compared with the block's
 * direction.
 */
#include "blocks/lock_behaviour.h"

#include "blocks/lock_arm_behaviour.h"

#include "blocks/movable_block.h"
#include "core/log.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(LockBehaviour) {
    type.Inherit<MovableBlockBehaviour>();
    type.Field("turnDuration", &LockBehaviour::turnDuration);
    type.State("arms", [](const LockBehaviour& l) { return int(l.arms.size()); });
    // Up, Right, Down, Left: which arms are swung shut over a held block, and which one is hidden.
    type.State("armsClosed", [](const LockBehaviour& l) {
        Json a = Json::array();
        for (auto& arm : l.arms) a.push_back(arm ? Json(arm->isActivated) : Json(nullptr));
        return a;
    });
    type.State("hiddenArm", [](const LockBehaviour& l) {
        for (auto& arm : l.arms)
            if (arm && arm->IsHidden()) return Json(arm->gameObject()->name());
        return Json(nullptr);
    });
}

void LockBehaviour::OnStart() {
    MovableBlockBehaviour::OnStart();
    arms.clear();
    for (LockArmBehaviour* arm : gameObject()->GetComponentsInChildren<LockArmBehaviour>(true)) arms.push_back(arm);
    if (arms.size() < 4)
        Log::Warning("LockBehaviour on '" + gameObject()->name() + "' has " + std::to_string(arms.size()) +
                     " arms; a lock needs four children with LockArmBehaviour (Up, Right, Down, Left)");
}

void LockBehaviour::OnUpdate() {
    CarryWatch();
    MovableBlock* b = block.get();
    if (!b) return;
    // Motion is tested first, so a moving block releases even while carried. A carried block that
    // is not moving keeps its present state. Testing isActivated makes each switch run once per
    // change.
    if (b->isMoving) {
        if (isActivated) {
            OnEndActivate();
            isActivated = false;
        }
    } else if (!b->isCarried && !isActivated) {
        OnBeginActivate();
        isActivated = true;
    }
    // The arm at the lock's back is hidden: that side normally faces a wall.
    const int back = (int(b->dir) + 2) % 4;
    // Direction 1 gives back = 3, so the fourth arm is hidden and the others are shown. The size
    // check covers a lock with fewer than four arms, which OnStart only warns about.
    for (int i = 0; i < 4 && size_t(i) < arms.size(); ++i)
        if (LockArmBehaviour* arm = arms[size_t(i)].get()) arm->Hide(i == back);
}

}  // namespace pel
