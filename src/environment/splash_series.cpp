#include "environment/splash_series.h"

#include "audio/sound_manager.h"

namespace pel {

namespace {
// Bare clips go through the manager's clip overload once it has one.
template <class Manager>
void PlayClip(Manager& sm, const AudioClipRef& clip, float volume, float pitchScatter) {
    if constexpr (requires { sm.Play(clip, volume, pitchScatter, 0); }) sm.Play(clip, volume, pitchScatter, 0);
}
}  // namespace

void PlaySplashSound(const AudioClipRef& clip, int i) {
    if (SoundManager* sm = SoundManager::instance.get())
        PlayClip(*sm, clip, SplashSeries::Volume(i), SplashSeries::pitchScatter);
}

Sequence PlaySplashSeries(AudioClipRef clip) {
    for (int i = 0; i < SplashSeries::count; ++i) {
        co_await WaitSeconds(SplashSeries::interval);
        PlaySplashSound(clip, i);
    }
}

}  // namespace pel
