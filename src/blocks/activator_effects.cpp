/*
 * Turns the registry's current targets of a colour into pooled line and burst objects and keeps no
 * state of its own: the caller holds the list of lines that one call fills and another empties.
 * Targets are read at the moment of the call, so one registered later has no line until the lines
 * are enabled again. Without a registry or a pool nothing is spawned.
 */
#include "blocks/activator_effects.h"

#include "blocks/particle_target.h"
#include "core/engine.h"
#include "environment/line_segments.h"

namespace pel {

namespace {

GameObject* Spawn(ObjectPool::ObjectType type, Vec3 at) {
    ObjectPool* pool = ObjectPool::instance.get();
    return pool ? pool->Spawn(type, at, false) : nullptr;
}

}  // namespace

void ActivatorEffects::EnableLineVFX(GameObject* activator, ActivatorType type, std::vector<Ref<GameObject>>& lineVFX) {
    // Comes before the registry check, so the old lines go off even when no new ones can be made,
    // and a repeated call does not pile lines up.
    DisableLineVFX(lineVFX);
    ActivatorTargets* registry = ActivatorTargets::instance.get();
    if (!registry || !ObjectPool::instance) return;
    const Vec3 from = activator->position();
    const auto kind = type == ActivatorType::BLUE ? ObjectPool::ObjectType::BeamBlue : ObjectPool::ObjectType::BeamRed;
    for (GameObject* target : registry->GetTargets(type)) {
        GameObject* line = Spawn(kind, {from.x, from.y, -0.05f});
        if (!line) continue;
        if (auto* segments = line->GetComponent<LineSegments>()) {
            segments->target = target;
            segments->seed = Engine::Get().random().Range(0.f, 1.f) * 100.f;
        }
        lineVFX.push_back(line);
    }
}

void ActivatorEffects::DisableLineVFX(std::vector<Ref<GameObject>>& lineVFX) {
    for (auto& line : lineVFX)
        if (GameObject* o = line.get()) o->SetActive(false);
    lineVFX.clear();
}

void ActivatorEffects::SpawnBurstParticle(GameObject* activator, ActivatorType type,
                                          ObjectPool::ObjectType burstParticle, bool reverse) {
    ActivatorTargets* registry = ActivatorTargets::instance.get();
    if (!registry || !ObjectPool::instance) return;
    for (GameObject* target : registry->GetTargets(type)) {
        GameObject* from = reverse ? target : activator;
        GameObject* to = reverse ? activator : target;
        const Vec3 p = from->position();
        // A burst goes into no list, so nothing here can end it early.
        if (GameObject* burst = Spawn(burstParticle, {p.x, p.y, -1.25f}))
            if (auto* attractor = burst->GetComponent<ParticleTarget>()) attractor->target = to;
    }
}

}  // namespace pel
