#pragma once
// A mechanism that rides on a movable block and reacts to being lifted and put down.
#include "blocks/block_behaviour.h"

namespace pel {

class MovableBlock;

class MovableBlockBehaviour : public BlockBehaviour {
public:
    // ---- set on the scene object ----
    bool deactivateOnCarry = false;      // lifting switches the behaviour off, dropping switches it on
    bool reactImmediateOnCarry = false;  // call the carry hooks every frame, not only on a change

    Ref<MovableBlock> block;  // on the same object, taken at creation
    bool wasCarrying = false;  // the carried state as last seen; a new block has not been lifted

    virtual void OnBeginCarry();
    virtual void OnEndCarry();

    void OnCreate() override;
    void OnStart() override;
    // Subclasses that have their own per-frame step call CarryWatch first (or last, when their step must
    // see the carry state of the previous frame).
    void OnUpdate() override { CarryWatch(); }

    // Compares the block's carried state with the last one seen and calls the carry hooks.
    void CarryWatch();
};

}  // namespace pel
