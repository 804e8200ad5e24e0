#pragma once
// Puts the behaviour on its object into the colour registry under its colour, on its first frame (after
// every object of the level exists), and takes it out again when disabled or destroyed.
#include "blocks/activator_targets.h"
#include "core/object.h"

namespace pel {

class BlockBehaviour;

class ActivatorTargetHandler : public Component {
public:
    // ---- set on the scene object ----
    ActivatorType type = ActivatorType::RED;

    Ref<BlockBehaviour> behaviour;  // on the same object, taken at creation
    bool isRegistered = false;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool reportedMissing_ = false;
};

}  // namespace pel
