#pragma once
// Keeps the beams of the level so that they can stop at each other. For now it holds the registered
// beams and forgets them on a level change; the per-frame resolution is added on top of this later.
#include <vector>

#include "core/object.h"

namespace pel {

class BeamCollisionManager : public Component {
public:
    static Ref<BeamCollisionManager> instance;

    // The longest simulated beam in world units (set on the scene object).
    int maxDistance = 0;
    // The registered beams, by their components, in registration order.
    std::vector<Ref<Component>> beams;

    // Forgets every beam: the level they belonged to has been unloaded.
    void ClearBeamCollisions() { beams.clear(); }

    void OnCreate() override;
};

}  // namespace pel
