/*
 * Checks late in the frame for two end conditions, a time limit and emitters that have run dry,
 * and deactivates the object when either holds. OnEnable resets both the clock and the seen-alive
 * flag, so a reused object does not finish on state from its previous use.
 */
#include "environment/deactivate_when_finished.h"

#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/particle_emitter.h"

namespace pel {

PEL_REGISTER_COMPONENT(DeactivateWhenFinished) {
    type.Field("lifetime", &DeactivateWhenFinished::lifetime);
    type.Field("waitForParticles", &DeactivateWhenFinished::waitForParticles);
    type.State("enableTime", [](const DeactivateWhenFinished& d) { return d.enableTime; });
}

void DeactivateWhenFinished::OnEnable() {
    enableTime = float(Time::time());
    sawParticles_ = false;
}

void DeactivateWhenFinished::OnLateUpdate() {
    // Tested first, so the limit ends the effect even while particles are alive.
    if (lifetime > 0 && float(Time::time()) - enableTime >= lifetime) {
        gameObject()->SetActive(false);
        return;
    }
    if (!waitForParticles) return;
    bool anyAlive = false;
    for (ParticleEmitter* e : gameObject()->GetComponentsInChildren<ParticleEmitter>())
        if (e->isActiveAndEnabled() && !e->isStopped()) anyAlive = true;
    if (anyAlive) {
        sawParticles_ = true;
        return;
    }
    // An emitter that was never seen alive has not started yet (it may be played a frame later).
    if (sawParticles_) gameObject()->SetActive(false);
}

}  // namespace pel
