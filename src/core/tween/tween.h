#pragma once
// Handles to tweens and sequences. A handle is weak: once its tween has been killed or has finished and been
// discarded, every query reads as inactive and every call does nothing. Handles are cheap to copy and may be
// kept in game objects for as long as they like.
//
// Settings (Set..., On..., From) are meant to be chained right after the tween is made, before the next
// Advance starts it. Timing settings on a tween that has started, or that has been put into a sequence, are
// ignored with a warning. Members of a sequence are controlled through their sequence.
#include <functional>
#include <memory>
#include <string>

#include "core/math.h"
#include "core/tween/easing.h"
#include "core/tween/easing_curve.h"
#include "core/tween/tween_node.h"

namespace pel {

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenNode> node) : node_(std::move(node)) {}

    // ---- queries
    // Alive: not killed, not discarded. A finished tween that is kept (SetAutoKill(false)) stays active.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Active and advancing (its delay counts as playing).
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    // Seconds of one loop; for a speed-based tween the real duration is known once it has started.
    float Duration() const;
    // Seconds played since the start of the first loop, delay excluded.
    float Elapsed() const;

    // ---- settings
    Tween& SetEase(Ease e);
    // `param` is the overshoot of Back easings or the amplitude of Elastic ones; `period` shapes Elastic.
    Tween& SetEase(Ease e, float param, float period = 0);
    Tween& SetEase(const EasingCurve& curve);
    Tween& SetEase(std::shared_ptr<const EasingCurve> curve);
    Tween& SetDelay(float seconds);
    // count: number of passes, -1 for endless.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // The duration given when the tween was made becomes a speed (units, or characters, per second); the
    // duration is the distance divided by it, measured when the tween starts.
    Tween& SetSpeedBased(bool on = true);
    // The end value is an offset from the start value, resolved when the tween starts.
    Tween& SetRelative(bool on = true);
    // Swap the ends: start at the value given when the tween was made and go to the value the target has
    // when the tween starts.
    Tween& From();
    // Start at this value instead of the target's current one; the end stays as given.
    Tween& SetStartValue(float v);
    Tween& SetStartValue(Vec2 v);
    Tween& SetStartValue(Vec3 v);
    Tween& SetStartValue(Color v);
    Tween& SetStartValue(std::string v);
    // Typing tweens: treat <tags> as zero-width markup (on by default).
    Tween& SetRichText(bool on);
    // Run on unscaled time instead of game time.
    Tween& SetUnscaled(bool on = true);
    Tween& SetTimeScale(float scale);
    // false: keep the tween after it completes, so it can be played backwards or restarted. It lives until
    // killed.
    Tween& SetAutoKill(bool on);
    // The key that KillTweensOf and CompleteTweensOf look for, and optionally the target's lifetime token:
    // once that expires the tween is killed without callbacks before it touches the target again.
    Tween& SetTarget(const void* key, std::weak_ptr<void> life = {});
    Tween& SetLife(std::weak_ptr<void> life);

    Tween& OnComplete(std::function<void()> fn);
    // After every change of the driven value.
    Tween& OnUpdate(std::function<void()> fn);
    // At the end of every loop but the last.
    Tween& OnStepComplete(std::function<void()> fn);
    // Once, when the tween is killed or discarded after completing, whether or not callbacks ran; not when its
    // target's lifetime ran out. The place to undo state a tween holds while it runs.
    Tween& OnKill(std::function<void()> fn);

    // ---- control
    void PlayForward();
    void PlayBackwards();
    void Play();  // resume in the current direction
    void Pause();
    void Restart(bool includeDelay = true);
    // Back to the start values, paused.
    void Rewind();
    // Jump to the end state. Callbacks crossed on the way (completion included) run only when asked.
    void Complete(bool withCallbacks = false);
    // Stop for good; with complete = true jump to the end state first, without callbacks.
    void Kill(bool complete = false);

    // The tween itself, for the facility's own use (sequences, wrappers that need identity).
    std::shared_ptr<TweenNode> Lock() const { return node_.lock(); }

protected:
    // The node, if it can still be configured; warns with `what` otherwise.
    std::shared_ptr<TweenNode> Editable(const char* what) const;
    void Send(TweenOp op, bool flag = false) const;

    std::weak_ptr<TweenNode> node_;
};

class TweenSequence : public Tween {
public:
    TweenSequence() = default;
    explicit TweenSequence(std::weak_ptr<TweenNode> node) : Tween(std::move(node)) {}

    // Members must be fresh tweens (not yet advanced) of the same manager. Once added they play on the
    // sequence's clock only.
    TweenSequence& Append(const Tween& t);
    TweenSequence& Insert(float at, const Tween& t);
    // At the same start time as the tween added last.
    TweenSequence& Join(const Tween& t);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> fn);
    TweenSequence& InsertCallback(float at, std::function<void()> fn);

private:
    std::shared_ptr<SequenceNode> Seq(const char* what) const;
};

}  // namespace pel
