#pragma once
// A floor panel that flips its colour: its cell trigger switches it on when the robot (or, for a block
// panel, a block) stands on it, which flips every target of its colour, and off when it leaves, which
// flips them back. Two pressed panels of one colour therefore cancel out. While on it shows its outline,
// plays its particles and hum, and draws lines to its targets.
#include <vector>

#include "blocks/activator_targets.h"
#include "blocks/block_behaviour.h"
#include "grid/object_pool.h"

namespace pel {

class ParticleEmitter;
class SoundSource;

class PanelActivatorBehaviour : public BlockBehaviour {
public:
    // ---- set on the scene object ----
    ActivatorType type = ActivatorType::RED;
    ObjectPool::ObjectType burstParticle = ObjectPool::ObjectType::ParticleTrailBurst;
    Ref<GameObject> outline;       // shown while on
    bool skipToggles = false;      // the hooks flip nothing (an undo sets it while it resets the trigger)

    // ---- run-time state ----
    Ref<ParticleEmitter> ps;       // the first emitter among the children, taken at creation
    std::vector<Ref<GameObject>> lineVFX;
    Ref<SoundSource> audioSource;  // on the same object, taken at creation

    void EnableLineVFX();
    void DisableLineVFX();
    void SpawnBurstParticle(bool reverse);

    // Switched off for an undo without flipping the colour: the blocks it stood for are rebuilt anyway.
    void ResetActivation() override;

    void OnCreate() override;
    void OnUpdate() override;
    void OnBeginActivate() override;
    void OnEndActivate() override;
};

}  // namespace pel
