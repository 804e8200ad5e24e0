/*
 * Notes the time in OnStart and destroys its own object in the first update at least `seconds`
 * later.
 */
#include "worldmap/destroy_after_time.h"

#include "core/engine.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(DestroyAfterTime) { type.Field("seconds", &DestroyAfterTime::seconds); }

void DestroyAfterTime::OnStart() { startTime_ = Time::time(); }

void DestroyAfterTime::OnUpdate() {
    if (Time::time() >= startTime_ + double(seconds)) Engine::Destroy(gameObject());
}

}  // namespace pel
