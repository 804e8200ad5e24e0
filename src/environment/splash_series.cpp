/*
 * Plays the splashes singly or as a timed series, with Volume(i) setting how loud each one is.
 */
#include "environment/splash_series.h"

#include "audio/sound_manager.h"

namespace pel {

void PlaySplashSound(const AudioClipRef& clip, int i) {
    if (SoundManager* sm = SoundManager::instance.get())
        sm->Play(clip, SplashSeries::Volume(i), SplashSeries::pitchScatter, 0);
}

// The clip is taken by value because the sequence outlives the call that starts it.
Sequence PlaySplashSeries(AudioClipRef clip) {
    for (int i = 0; i < SplashSeries::count; ++i) {
        co_await WaitSeconds(SplashSeries::interval);
        PlaySplashSound(clip, i);
    }
}

}  // namespace pel
