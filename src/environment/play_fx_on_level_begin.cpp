/*
 * Runs one sequence that waits for the delay, fires the particles and then plays the fading
 * sounds. OnStart and Begin both lead to Play, which keeps the handle in splash_ so that a new
 * call can replace the running sequence and isSplashing can ask about it.
 */
#include "environment/play_fx_on_level_begin.h"

#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/particle_emitter.h"
#include "environment/splash_series.h"

namespace pel {

PEL_REGISTER_COMPONENT(PlayFXOnLevelBegin) {
    type.Field("ps", &PlayFXOnLevelBegin::ps);
    type.Field("sound", &PlayFXOnLevelBegin::sound);
    type.Field("dontPlayOnStart", &PlayFXOnLevelBegin::dontPlayOnStart);
    type.Field("delay", &PlayFXOnLevelBegin::delay);
    type.State("isSplashing", [](const PlayFXOnLevelBegin& p) { return p.isSplashing(); });
}

void PlayFXOnLevelBegin::OnStart() {
    if (!dontPlayOnStart) Play();
}

bool PlayFXOnLevelBegin::isSplashing() const { return splash_ && Engine::Get().sequences().IsRunning(splash_); }

void PlayFXOnLevelBegin::Play() {
    if (!ps) ps = gameObject()->GetComponentInChildren<ParticleEmitter>(true);
    StopSequence(splash_);
    splash_ = StartSequence(Splash());
}

Sequence PlayFXOnLevelBegin::Splash() {
    co_await WaitSeconds(delay);
    if (ParticleEmitter* e = ps.get()) e->Play();
    // Each wait comes before its sound: with a delay of 1 the particles fire at about 1 second and
    // the sounds run from about 1.25 to 4.
    for (int i = 0; i < SplashSeries::count; ++i) {
        co_await WaitSeconds(SplashSeries::interval);
        PlaySplashSound(sound, i);
    }
}

}  // namespace pel
