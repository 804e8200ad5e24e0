#pragma once
// The tween facility. The engine owns one manager and advances it once a frame, after every per-frame call
// and before the after-all-updates calls, so a tween overrides what per-frame code set on the same value.
// Tests make their own.
//
// Rules the game relies on (see README.md beside this file):
// - Every tween runs on game time unless set to unscaled time.
// - A new tween does nothing until the next Advance: it reads its start value there and moves by that whole
//   frame. Tweens made by callbacks during an Advance start on the following one.
// - Anything of zero length, a wait included, completes on the next Advance, so it always lasts one frame.
// - Completing (by handle or by target) runs completion callbacks only when the call asks for it.
// - The default easing is OutQuad; shakes and punches default to Linear.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/math.h"
#include "core/tween/tween.h"
#include "core/tween/tween_random.h"

namespace pel {

class TweenManager {
public:
    template <class T>
    using Getter = std::function<T()>;
    template <class T>
    using Setter = std::function<void(const T&)>;

    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // One frame. `dt` is game time, `unscaledDt` real time.
    void Advance(float dt, float unscaledDt);
    void Advance(float dt) { Advance(dt, dt); }

    // Reduced motion, for players who find moving pictures hard to bear: while set, new shakes and punches
    // keep their length, their callbacks and their draw on the random numbers, but stay at their start.
    static inline bool motionReduced = false;

    // Reseeds the generator that shapes shakes; the same seed and calls give the same shakes.
    void SetSeed(uint64_t seed) { random_.Seed(seed); }

    // ---- value tweens: from the target's value when the tween starts to `end`
    Tween To(Getter<float> get, Setter<float> set, float end, float duration);
    Tween To(Getter<Vec2> get, Setter<Vec2> set, Vec2 end, float duration);
    Tween To(Getter<Vec3> get, Setter<Vec3> set, Vec3 end, float duration);
    Tween To(Getter<Color> get, Setter<Color> set, Color end, float duration);
    // Typing: at progress k of n characters the text reads end[0..k) followed by start[k..].
    Tween ToText(Getter<std::string> get, Setter<std::string> set, std::string end, float duration);

    // ---- shakes and punches; each ends exactly at the value it started from
    // A scalar strength shakes a Vec3 in x and y only: z is draw depth in this game.
    Tween Shake(Getter<float> get, Setter<float> set, float duration, float strength, int vibrato = 10,
                float randomness = 90, bool snapping = false, bool fadeOut = true);
    Tween Shake(Getter<Vec3> get, Setter<Vec3> set, float duration, Vec3 strength, int vibrato = 10,
                float randomness = 90, bool snapping = false, bool fadeOut = true);
    Tween Shake(Getter<Vec3> get, Setter<Vec3> set, float duration, float strength, int vibrato = 10,
                float randomness = 90, bool snapping = false, bool fadeOut = true);
    Tween Punch(Getter<float> get, Setter<float> set, float punch, float duration, int vibrato = 10,
                float elasticity = 1);
    Tween Punch(Getter<Vec3> get, Setter<Vec3> set, Vec3 punch, float duration, int vibrato = 10,
                float elasticity = 1);

    // ---- time
    Tween Wait(float seconds);
    Tween DelayedCall(float seconds, std::function<void()> fn);
    TweenSequence NewSequence();

    // ---- by target. Sequences count as tweens of every member's target. Both return how many top-level
    // tweens they touched.
    // Kills them; with complete = true they jump to their end state first, without callbacks.
    int KillTweensOf(const void* key, bool complete = false);
    // Jumps them to their end state; completion callbacks run only when withCallbacks is true.
    int CompleteTweensOf(const void* key, bool withCallbacks = false);
    // Whether a live tween of the key is playing.
    bool IsTweening(const void* key) const;

    // Kills every tween without callbacks (scene teardown).
    void KillAll();
    // Top-level tweens alive right now.
    int ActiveCount() const;

private:
    template <class N>
    Tween Register(std::shared_ptr<N> node);
    std::vector<std::shared_ptr<TweenNode>> Matching(const void* key) const;

    std::vector<std::shared_ptr<TweenNode>> tweens_;
    std::vector<std::shared_ptr<TweenNode>> pending_;  // made during Advance
    std::vector<std::shared_ptr<TweenNode>> scratch_;
    TweenRandom random_;
    bool advancing_ = false;
};

}  // namespace pel
