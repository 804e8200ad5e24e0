#pragma once
// A receptor block: a beam hitting it (through its Beamable) switches it on, which flips every target of
// its colour; losing the beam switches it off, which flips them back. After each flip the receptor holds
// its state for toggleCoolDown seconds, so a flickering beam flips it at most once per cool-down. While
// on it shows lines to its targets.
#include <vector>

#include "blocks/activator_targets.h"
#include "blocks/movable_block_behaviour.h"
#include "core/scene2d/sprite_ref.h"
#include "grid/object_pool.h"

namespace pel {

class Beamable;
class SoundSource;

class ReceptorBehaviour : public MovableBlockBehaviour {
public:
    // ---- set on the scene object ----
    ActivatorType type = ActivatorType::RED;
    SpriteRef receptorOn, receptorOff;  // the block's look when on and off
    ObjectPool::ObjectType burstParticle = ObjectPool::ObjectType::ParticleTrailBurst;
    float toggleCoolDown = 0;

    // ---- run-time state ----
    float pToggleTime = 0;               // game time of the last flip
    Ref<Beamable> beamable;              // on the same object, taken at creation
    std::vector<Ref<GameObject>> lineVFX;
    Ref<SoundSource> audioSource;        // on the same object, taken at creation

    void EnableLineVFX();
    void DisableLineVFX();
    void SpawnBurstParticle(bool reverse);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnBeginActivate() override;
    void OnEndActivate() override;
    void OnDestroy() override;
    void OnDisable() override;

private:
    void ShowSprite(const SpriteRef& sprite);
    void FreezeSprite(bool frozen);
};

}  // namespace pel
