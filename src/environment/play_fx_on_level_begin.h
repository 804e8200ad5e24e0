#pragma once
// A burst of particles with a fading series of splash sounds: when the level starts (unless told not
// to), at every level begin after a restart, and whenever Play is called (the water swell does). Level
// end does nothing.
#include "core/object.h"
#include "core/scene2d/sound_source.h"
#include "core/sequence.h"
#include "levels/level_event_target.h"

namespace pel {

class ParticleEmitter;

class PlayFXOnLevelBegin : public Component, public ILevelEventTarget {
public:
    // ---- set on the scene object ----
    Ref<ParticleEmitter> ps;  // none: the first emitter on the object or its children
    AudioClipRef sound;
    bool dontPlayOnStart = false;
    float delay = 0;

    // Starts the splash from the beginning (a splash still running is cut short).
    void Play();
    bool isSplashing() const;

    void OnStart() override;
    void Begin() override { Play(); }
    void End() override {}

private:
    Sequence Splash();
    SequenceHandle splash_;
};

}  // namespace pel
