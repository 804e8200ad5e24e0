/*
 * Each contact only stamps the game time; the per-frame update turns the age of that stamp into
 * isBeamed and starts or stops the glow.
 */
#include "blocks/beamable.h"

#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/particle_emitter.h"

namespace pel {

PEL_REGISTER_COMPONENT(Beamable) {
    type.Field("ps", &Beamable::ps);
    type.State("isBeamed", [](const Beamable& b) { return b.isBeamed; });
    type.State("beamTime", [](const Beamable& b) { return b.beamTime; });
}

void Beamable::ReceiveBeam() { beamTime = float(Time::time()); }

void Beamable::OnUpdate() {
    ParticleEmitter* glow = ps.get();
    // With frames of 0.02 s, a contact at 1.00 still counts at 1.02 but not at 1.06.
    if (beamTime >= float(Time::time()) - 2 * Time::deltaTime()) {
        isBeamed = true;
        if (glow && !glow->isPlaying()) glow->Play();
    } else {
        isBeamed = false;
        if (glow && glow->isPlaying()) glow->Stop();
    }
}

}  // namespace pel
