#pragma once
// The fading series of splash sounds that goes with a burst of water: twelve splashes a quarter of a
// second apart (the first after a quarter second), from volume 0.15 down to 0.0125, each with a small
// pitch spread, played as bare clips through the sound manager.
#include "core/scene2d/sound_source.h"
#include "core/sequence.h"

namespace pel {

struct SplashSeries {
    static constexpr int count = 12;
    static constexpr float interval = 0.25f;
    static constexpr float startVolume = 0.15f;
    static constexpr float pitchScatter = 0.05f;
    // Volume of splash i (0-based).
    static constexpr float Volume(int i) { return startVolume * float(count - i) / float(count); }
};

// Splash i of the series, now (nothing without a sound manager).
void PlaySplashSound(const AudioClipRef& clip, int i);
// The whole series; run from the owning component with StartSequence, so it stops with it.
Sequence PlaySplashSeries(AudioClipRef clip);

}  // namespace pel
