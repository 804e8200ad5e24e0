#pragma once
// A lock block with four arms around it (children, in hierarchy order Up, Right, Down, Left). The lock is
// switched on exactly while it rests in its cell. The arm on the side opposite its facing is hidden; the
// arms swing closed and open when they are switched, by whatever the level puts on them (in the game's
// content, a block trigger in the arm's cell). Blocks in cells that carry a Lock effect cannot be lifted
// or pushed.
#include <vector>

#include "blocks/movable_block_behaviour.h"

namespace pel {

class LockArmBehaviour;

class LockBehaviour : public MovableBlockBehaviour {
public:
    // ---- set on the scene object ----
    float turnDuration = 0;  // seconds an arm takes to swing

    // ---- run-time state ----
    std::vector<Ref<LockArmBehaviour>> arms;  // from the children before the first frame; Up, Right, Down, Left

    void OnStart() override;
    void OnUpdate() override;
    // Only the flag changes: the lock's arms are switched by their own triggers.
    void OnEndActivate() override {}
};

}  // namespace pel
