#pragma once
// The spray where a beam hits the robot: while the robot is pushed by a beam or floats on one, the
// emitter runs and a looping hiss fades in; once it has been off the beam for a moment, the emitter stops
// and the hiss fades out. A short hop off and back on keeps the spray going without a new fade-in.
#include "core/object.h"

namespace pel {

class Movement;
class ParticleEmitter;
class SoundSource;

class BeamParticleSplash : public Component {
public:
    static constexpr float audioFadeInTime = 0.05f;
    static constexpr float audioFadeOutTime = 0.5f;
    static constexpr float minimumSplashTime = 0.05f;

    // ---- set on the scene object ----
    Ref<Movement> movement;         // none: the Movement on this object or a parent
    Ref<ParticleEmitter> ps;        // none: the first emitter on this object or its children
    Ref<SoundSource> audioSource;   // the looping hiss; none: the first sound source here or below

    // ---- run-time state ----
    float audioVolume = 0;      // the hiss's authored volume: its volume while spraying
    float splashStartTime = 0;  // game time of the last frame on a beam

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace pel
