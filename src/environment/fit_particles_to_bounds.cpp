/*
 * Copies a mesh's world rectangle into the shape and emission rate of the emitter on the same
 * object, at start and on each update. Without an emitter or a mesh, Fit returns early and the
 * settings stay as they were.
 */
#include "environment/fit_particles_to_bounds.h"

#include <cmath>

#include "core/registry.h"
#include "core/scene2d/camera.h"
#include "core/scene2d/particle_emitter.h"
#include "environment/world_bounds.h"

namespace pel {

PEL_REGISTER_COMPONENT(FitParticlesToBounds) {
    type.Field("mesh", &FitParticlesToBounds::mesh);
    type.Field("offset", &FitParticlesToBounds::offset);
    type.Field("stretch", &FitParticlesToBounds::stretch);
    type.Field("emissionRate", &FitParticlesToBounds::emissionRate);
    type.Field("emitFromTopOnly", &FitParticlesToBounds::emitFromTopOnly);
    type.State("bounds", [](const FitParticlesToBounds& f) {
        return Json::array({f.bounds.x, f.bounds.y, f.bounds.width, f.bounds.height});
    });
}

void FitParticlesToBounds::OnStart() {
    ps = GetComponent<ParticleEmitter>();
    cam = gameObject()->GetComponentInParent<Camera>();
    Fit();
}

void FitParticlesToBounds::Fit() {
    ParticleEmitter* e = ps.get();
    if (!e || !mesh) return;
    WorldBoundsOf(mesh.get(), bounds);
    const Rect& b = bounds;
    float camY = cam ? cam->position().y : 0.f;
    e->shapeScale = {b.width * stretch, emitFromTopOnly ? 0.125f : b.height, 0.1f};
    float y = emitFromTopOnly ? RectTop(b) : RectCenterY(b);
    // The y is taken relative to the camera's height; with no camera that height counts as 0.
    e->shapePosition = {0, y + offset - camY, b.height};
    // A 16 by 4 box with emissionRate 2 gives 2 * 8 = 16. The fabs keeps the root defined if one
    // side is negative.
    e->emissionRate = emissionRate * std::sqrt(std::fabs(b.width * b.height));
}

}  // namespace pel
