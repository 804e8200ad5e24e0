#include "blocks/beam_collision_manager.h"

#include "core/engine.h"
#include "core/registry.h"

namespace pel {

Ref<BeamCollisionManager> BeamCollisionManager::instance;

PEL_REGISTER_COMPONENT(BeamCollisionManager) {
    type.Field("maxDistance", &BeamCollisionManager::maxDistance);
    type.State("beams", [](const BeamCollisionManager& m) { return int(m.beams.size()); });
}

void BeamCollisionManager::OnCreate() {
    if (instance && instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

}  // namespace pel
