#pragma once
// Pulls the particles of a burst effect to a target and makes them blink out when they get there, with
// an arrival sound at most every soundCoolDown seconds. Without a target the particles are pulled back to
// the effect itself. Used by the colour activators' bursts, which the effect pool hands out.
#include <vector>

#include "audio/sound_manager.h"
#include "core/object.h"
#include "core/scene2d/particle_emitter.h"

namespace pel {

class ParticleTarget : public Component {
public:
    Ref<ParticleEmitter> ps;           // on the same object, taken at creation
    std::vector<Particle> particles;   // the working copy of the live particles, sized at creation

    static constexpr float soundCoolDown = 0.1f;  // least seconds between two arrival sounds
    float previousSoundTime = -soundCoolDown;  // game time of the last arrival sound (none yet)
    Ref<GameObject> target;            // set by the spawner: where the particles fly to

    // ---- set on the scene object ----
    float zOffset = 0;                 // added to the depth when the effect starts and whenever it is enabled
    float force = 0;                   // pull, in world units per second squared
    float killDistance = 0;            // particles this close (in x and y) to the target blink out
    float blinkSizeMin = 0.125f;
    float blinkSizeMax = 0.5f;
    bool controlScaling = false;       // also size the travelling particles
    float defaultScale = 1;            // size of travelling particles with a target
    float retreatScale = 1;            // and without one
    AudioData::Sound sfx;              // the arrival sound; none when it has no clip

    void Play();
    void Stop();
    // Moves the effect by zOffset in depth.
    void Init();

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
};

}  // namespace pel
