/*
 * Drives a particle emitter and a looping sound from two Movement flags. splashStartTime is
 * refreshed on each frame of contact, so the off branch measures time since the last contact, not
 * since the spray began. Both transitions are gated by the emitter's isPlaying state, which keeps
 * the volume tweens from being restarted on every frame.
 */
#include "environment/beam_particle_splash.h"

#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/particle_emitter.h"
#include "core/scene2d/sound_source.h"
#include "core/tween/scene_tweens.h"
#include "player/movement.h"

namespace pel {

PEL_REGISTER_COMPONENT(BeamParticleSplash) {
    type.Field("movement", &BeamParticleSplash::movement);
    type.Field("ps", &BeamParticleSplash::ps);
    type.Field("audioSource", &BeamParticleSplash::audioSource);
    type.State("audioVolume", [](const BeamParticleSplash& b) { return b.audioVolume; });
    type.State("splashStartTime", [](const BeamParticleSplash& b) { return b.splashStartTime; });
}

void BeamParticleSplash::OnCreate() {
    if (!movement) movement = gameObject()->GetComponentInParent<Movement>();
    if (!ps) ps = gameObject()->GetComponentInChildren<ParticleEmitter>(true);
    if (!audioSource) audioSource = gameObject()->GetComponentInChildren<SoundSource>(true);
    if (SoundSource* s = audioSource.get()) {
        // Read before the volume is zeroed, because the fade-in returns to this level.
        audioVolume = s->volume;
        s->SetVolume(0);
    }
}

void BeamParticleSplash::OnUpdate() {
    Movement* m = movement.get();
    ParticleEmitter* e = ps.get();
    if (!m || !e) return;
    SoundSource* s = audioSource.get();
    float now = float(Time::time());
    if (m->isPushed || m->isFloatingAboveBeam) {
        splashStartTime = now;
        if (!e->isPlaying()) {
            e->Play();
            if (s) {
                // Ends a fade-out still in progress, so it cannot pull against the new fade-in.
                CompleteTweens(s);
                if (!s->isPlaying()) s->Play();  // the hiss loops silently between sprays
                // With last contact at 2.00 s, the emitter stops on the first frame from 2.05 s
                // on.
                TweenVolume(s, audioVolume, audioFadeInTime);
            }
        }
    } else if (now >= splashStartTime + minimumSplashTime && e->isPlaying()) {
        e->Stop();
        if (s) {
            CompleteTweens(s);
            TweenVolume(s, 0, audioFadeOutTime);
        }
    }
}

}  // namespace pel
