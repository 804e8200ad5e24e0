#include "blocks/movable_block_behaviour.h"

#include "blocks/movable_block.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(MovableBlockBehaviour) {
    type.Inherit<BlockBehaviour>();
    type.Field("deactivateOnCarry", &MovableBlockBehaviour::deactivateOnCarry);
    type.Field("reactImmediateOnCarry", &MovableBlockBehaviour::reactImmediateOnCarry);
    type.State("wasCarrying", [](const MovableBlockBehaviour& b) { return b.wasCarrying; });
}

void MovableBlockBehaviour::OnCreate() { block = GetComponent<MovableBlock>(); }

// Every block is made standing in its cell, so a block that is already in the robot's hands on its first
// frame (an undo putting it back there) was lifted before it started: the carry watch sees that lift on
// this frame and runs the carry hooks, exactly as for a block lifted by hand.
void MovableBlockBehaviour::OnStart() { wasCarrying = false; }

void MovableBlockBehaviour::OnBeginCarry() {
    if (deactivateOnCarry && isActivated) {
        OnEndActivate();
        isActivated = false;
    }
}

void MovableBlockBehaviour::OnEndCarry() {
    if (deactivateOnCarry && !isActivated) {
        OnBeginActivate();
        isActivated = true;
    }
}

void MovableBlockBehaviour::CarryWatch() {
    MovableBlock* b = block.get();
    if (!b) return;
    // In this mode the hooks repeat every frame, so an override must bear repeated calls; the base
    // versions do, because they test isActivated first.
    if (reactImmediateOnCarry) {
        if (b->isCarried) {
            OnBeginCarry();
            wasCarrying = true;
        } else {
            OnEndCarry();
            wasCarrying = false;
        }
        return;
    }
    if (b->isCarried == wasCarrying) return;
    if (wasCarrying) {
        wasCarrying = false;
        OnEndCarry();
    } else {
        wasCarrying = true;
        OnBeginCarry();
    }
}

}  // namespace pel
