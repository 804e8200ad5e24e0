/*
 * Adds to each live particle's x a share of the camera's movement since the last completed update.
 * The previous x is stored last, after the loop has used the difference.
 */
#include "camera/particle_parallax.h"

#include <cmath>

#include "core/registry.h"
#include "core/scene2d/camera.h"
#include "core/scene2d/particle_emitter.h"

namespace pel {

PEL_REGISTER_COMPONENT(ParticleParallax) {
    type.Field("useZ", &ParticleParallax::useZ);
    type.Field("parallaxMultiplier", &ParticleParallax::parallaxMultiplier);
    type.Field("parallaxFloor", &ParticleParallax::parallaxFloor);
    type.State("px", [](const ParticleParallax& p) { return p.px; });
}

void ParticleParallax::OnCreate() {
    cam = gameObject()->GetComponentInParent<Camera>();
    ps = GetComponent<ParticleEmitter>();
}

void ParticleParallax::OnUpdate() {
    Camera* c = cam.get();
    ParticleEmitter* e = ps.get();
    if (!c || !e) return;
    x = c->position().x;
    float dx = x - px;
    for (Particle& p : e->particles()) {
        float depth = useZ ? p.position.z : p.position.y;
        // With multiplier 0.1, floor 1, dx 2 and depth -4 the shift is 0.1 * 2 * 5 = 1; the sign
        // of the depth does not matter.
        p.position.x += parallaxMultiplier * dx * (parallaxFloor + std::fabs(depth));
    }
    px = x;
}

}  // namespace pel
