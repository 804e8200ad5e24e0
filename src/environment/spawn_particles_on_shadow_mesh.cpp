#include "environment/spawn_particles_on_shadow_mesh.h"

#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/particle_emitter.h"
#include "environment/occlusion_mesh_generator.h"

namespace pel {

PEL_REGISTER_COMPONENT(SpawnParticlesOnShadowMesh) {
    type.Field("emitInterval", &SpawnParticlesOnShadowMesh::emitInterval);
    type.Field("countMin", &SpawnParticlesOnShadowMesh::countMin);
    type.Field("countMax", &SpawnParticlesOnShadowMesh::countMax);
    type.Field("velocityMin", &SpawnParticlesOnShadowMesh::velocityMin);
    type.Field("velocityMax", &SpawnParticlesOnShadowMesh::velocityMax);
}

void SpawnParticlesOnShadowMesh::OnEnable() {
    occlusionMesh = GetComponent<OcclusionMeshGenerator>();
    ps = GetComponent<ParticleEmitter>();
    StopSequence(timer_);
    timer_ = StartSequence(Repeat());
}

void SpawnParticlesOnShadowMesh::OnDisable() { StopSequence(timer_); }

Sequence SpawnParticlesOnShadowMesh::Repeat() {
    // A zero or negative interval would emit every frame; a frame is the shortest wait there is.
    for (;;) {
        co_await WaitSeconds(emitInterval);
        if (!gameObject()->activeInHierarchy()) co_return;
        Emit();
    }
}

void SpawnParticlesOnShadowMesh::Emit() {
    OcclusionMeshGenerator* mesh = occlusionMesh.get();
    ParticleEmitter* e = ps.get();
    if (!mesh || !e) return;
    Random& rng = Engine::Get().random();
    // At the depth of this object, so the splashes draw among the level's layers where the content put them.
    const float z = gameObject()->position().z;
    for (int n = 0; n < rng.Range(countMin, countMax); ++n) {
        Vec2 at;
        if (!mesh->TryGetHotspot(at)) return;
        const Vec3 velocity{rng.Range(velocityMin.x, velocityMax.x), rng.Range(velocityMin.y, velocityMax.y), 0};
        const float size = rng.Range(e->startSize.x, e->startSize.y);
        const float life = rng.Range(e->startLifetime.x, e->startLifetime.y);
        e->Emit(Vec3{at.x, at.y, z}, velocity, size, life, e->startColor);
    }
}

}  // namespace pel
