#pragma once
// A firework block: each time its behaviour is switched on it launches a rocket the way the block faces.
// The rocket speeds up as it flies, bounces off solid cells with some loss and scatter, pushes a movable
// block it hits and explodes on its third contact (or at once on a block) in a burst of its colour.
// Rockets and explosions come from pools made before the first frame and reused whenever one is idle.
#include <vector>

#include "blocks/movable_block_behaviour.h"
#include "core/assets.h"
#include "core/math.h"

namespace pel {

class FireworkProjectile;

class FireworkBehaviour : public MovableBlockBehaviour {
public:
    static constexpr int kRocketCount = 10;
    static constexpr int kExplosionCount = 20;

    // ---- set on the scene object ----
    TemplateRef rocketTemplate;     // carries a FireworkProjectile
    TemplateRef explosionTemplate;  // a particle emitter that switches itself off when done
    std::vector<Color> colors;      // one is picked at random per rocket

    std::vector<Ref<GameObject>> projectiles;  // the rocket pool
    std::vector<Ref<GameObject>> explosions;   // the explosion pool

    // The burst at a point: the first idle explosion, tinted; with none idle only the sound plays.
    void ExplodeAt(Vec3 pos, Color c);

    void OnBeginActivate() override;

    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Makes both pools (once).
    void BuildPools();
    // The first rocket whose object is idle, or null.
    FireworkProjectile* FreeRocket() const;
    Color RandomColor() const;
};

}  // namespace pel
