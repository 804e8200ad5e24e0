#pragma once
// One rocket of a firework's pool. It flies with a speed that grows every frame, bounces off solid cells
// (losing speed and scattering), pushes a movable block it hits and explodes through its owner on its
// third contact or on a block. A rocket with a height trigger ignores the grid and explodes when it would
// rise past that height (the decorative rockets of the spawner).
#include "core/math.h"
#include "core/object.h"

namespace pel {

class FireworkBehaviour;
class ParticleEmitter;
class SoundSource;

class FireworkProjectile : public Component {
public:
    // ---- set on the template (the spawner overwrites the minimum) ----
    float heightTriggerMin = 0;
    float heightTriggerMax = 0;

    static constexpr float acceleration = 0.75f;    // speed added per frame along the flight
    static constexpr float initialVelocity = 2.0f;  // launch speed factor
    static constexpr float initialScatter = 0.3f;
    static constexpr float collisionDampen = 0.4f;  // share of the speed kept by a bounce
    static constexpr float collisionScatter = 0.4f;
    static constexpr int maxCollisions = 3;         // the contact that explodes the rocket

    Ref<ParticleEmitter> ps;            // the trail, on the same object, taken at creation
    Ref<SoundSource> flightSound;       // on the same object, taken at creation
    Ref<FireworkBehaviour> fireworkBehaviour;  // the owner that makes the explosion
    Vec3 velocity;                      // world units per second
    int collisions = 0;
    Color color;
    // Explosion height of this flight; 0.01 or less: explode by contact instead.
    float heightTrigger = 0;
    // The rocket's drawn body (the first sprite among its children): turned along the flight, hidden once
    // the rocket has burst while its trail fades.
    Ref<GameObject> body;

    void SetVelocity(Vec3 v) { velocity = v * initialVelocity; }
    void SetColor(Color c) { color = c; }
    void SetFireworkBehaviour(FireworkBehaviour* f) { fireworkBehaviour = f; }
    // v's length along v's direction moved by independent offsets in [-scatterAmount, scatterAmount] on x
    // and y; zero when a length falls below 0.00001.
    static Vec3 Scatter(Vec3 v, float scatterAmount);
    void Explode();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void TurnBody();
};

}  // namespace pel
