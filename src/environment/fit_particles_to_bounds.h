#pragma once
// Sizes a particle emitter to the world box of a mesh (rain splashes over the water, motes over a
// surface): the emitter's shape covers the box, or only a thin strip along its top, and the emission
// rate grows with the box's area so the density stays the same at every zoom.
#include "core/object.h"

namespace pel {

class Camera;
class ParticleEmitter;

class FitParticlesToBounds : public Component {
public:
    // ---- set on the scene object ----
    Ref<GameObject> mesh;  // the object whose world bounds are filled
    float offset = 0;      // added to the shape's height
    float stretch = 1;     // of the width
    float emissionRate = 0;  // particles per second per unit of sqrt(area)
    bool emitFromTopOnly = false;

    // ---- run-time state ----
    Ref<ParticleEmitter> ps;  // on the same object
    Ref<Camera> cam;          // on the object or a parent
    Rect bounds;

    void Fit();

    void OnStart() override;
    void OnUpdate() override { Fit(); }
};

}  // namespace pel
