#pragma once
// Particles where the light or rain lands: every `emitInterval` seconds, a handful of particles (a new
// random count in [countMin, countMax) each time) at random points along the lower edge of the occlusion
// mesh on the same object, each with a random velocity. Rain splashes on every block top and floor.
// While the mesh has no vertices nothing is emitted (the generator reports it once). The particles sit at
// this object's depth.
#include "core/math.h"
#include "core/object.h"
#include "core/sequence.h"

namespace pel {

class OcclusionMeshGenerator;
class ParticleEmitter;

class SpawnParticlesOnShadowMesh : public Component {
public:
    // ---- set on the scene object ----
    float emitInterval = 0.5f;
    int countMin = 0, countMax = 0;
    Vec3 velocityMin, velocityMax;  // x and y used

    Ref<OcclusionMeshGenerator> occlusionMesh;  // on the same object
    Ref<ParticleEmitter> ps;                    // on the same object

    // One round of particles.
    void Emit();

    void OnEnable() override;
    void OnDisable() override;

private:
    Sequence Repeat();
    SequenceHandle timer_;
};

}  // namespace pel
