#pragma once
// The state and clock of one tween or sequence. Game code never sees this class: it holds `Tween` handles
// and builds tweens through `TweenManager`. Everything here runs on the game thread.
//
// Time model. A tween's own clock runs over its delay, then over `loops` passes of `duration` seconds. The
// play position is (delay spent, loop index, time within the loop). Playing forward moves it towards the end
// of the last loop, playing backwards towards the start of the first loop (the delay is not replayed).
// Members of a sequence are positioned by their sequence instead of by the frame clock.
//
// Re-entrancy. Callbacks run in the middle of a step and may control any tween, including the one that is
// running. Kill takes effect at once. Every other control call on a tween that is in the middle of a step is
// queued and carried out as soon as the step returns; calls that move the play position (complete, restart,
// rewind) also stop the rest of the step so nothing is applied twice.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "core/tween/tween_easing.h"

namespace pel {

class TweenManager;
class SequenceNode;

enum class LoopType : uint8_t {
    Restart,      // every pass starts again from the start value
    Yoyo,         // odd passes run backwards
    Incremental,  // every pass continues from where the last one ended (sequences treat it as Restart)
};

enum class TweenOp : uint8_t { PlayForward, PlayBackwards, Play, Pause, Restart, Rewind, Complete, Kill };

class TweenNode : public std::enable_shared_from_this<TweenNode> {
public:
    static constexpr double kForever = std::numeric_limits<double>::infinity();
    // Play positions within this much of an end count as at the end: frame times in float rarely add up to a
    // duration exactly, and a rounding error must not cost a whole frame.
    static constexpr double kSlack = 1e-5;

    explicit TweenNode(TweenManager* manager) : manager_(manager) {}
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;
    virtual ~TweenNode() = default;

    // ---- settings (fixed once the tween has started)
    float duration = 0;  // seconds; for speed-based tweens the speed, until the start turns it into seconds
    float delay = 0;
    int loops = 1;  // -1 loops for ever
    LoopType loopType = LoopType::Restart;
    TweenEasing easing;
    bool speedBased = false;
    bool relative = false;
    bool from = false;
    bool autoKill = true;
    bool unscaled = false;
    float timeScale = 1;
    const void* target = nullptr;
    std::weak_ptr<void> life;
    bool hasLife = false;
    std::function<void()> onComplete, onUpdate, onStepComplete, onKill;

    // ---- queries
    TweenManager* Manager() const { return manager_; }
    SequenceNode* Parent() const { return parent_; }
    TweenNode* Root();
    const TweenNode* Root() const;
    bool IsKilled() const { return killed_; }
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const { return complete_; }
    bool IsBackwards() const { return backwards_; }
    bool HasStarted() const { return started_; }
    // Seconds since the start of the first loop (delay excluded).
    float Elapsed() const;
    // Delay plus every loop; infinite for endless loops.
    float TotalDuration() const;
    bool LifeExpired() const { return hasLife && life.expired(); }
    virtual bool HasTarget(const void* key) const { return key != nullptr && key == target; }
    virtual bool IsSequence() const { return false; }

    // ---- driving
    // One frame of a top-level tween.
    void Step(float dt);
    // Runs `op` now, or queues it when this tween is in the middle of a step.
    void Control(TweenOp op, bool flag = false);
    // Moves a sequence member to `t` seconds of its own clock (delay included); t < 0 rewinds it fully.
    void GotoTotal(double t, bool fire);
    // Ends the tween without callbacks: its target is gone.
    void KillSilently() { killed_ = true; }
    // Wraps a step or control call so that calls made by callbacks inside it are queued and run afterwards.
    template <class F>
    void Guarded(F&& f) {
        ++busy_;
        f();
        --busy_;
        if (busy_ == 0) Settle();
    }

protected:
    // Captures start values; false when the tween cannot start (it has then been killed).
    virtual bool Begin() = 0;
    // Shows the state at `progress` (0..1) through loop `loop`. `forward` tells which way the play position
    // moved to get there, so a zero-length pass can tell its start from its end.
    virtual void Apply(int loop, double progress, bool forward, bool fire) = 0;
    // Called when the position jumps from the end of one loop to the start of the next, or back.
    virtual void OnLoopWrap(bool /*forward*/) {}

    // Runs a callback unless the tween's target is gone (then the tween dies silently). False when the step
    // must stop because the tween was killed or asked to move elsewhere.
    bool Fire(const std::function<void()>& fn);
    bool Interrupted() const;
    // Endless loops of nothing would spin for ever; zero-length tweens loop once.
    void GuardEndlessZeroLength();

    void MoveForward(double d, bool fire, bool endThisLoop);
    void MoveBackward(double d, bool fire, bool intoDelay);
    double Position() const;

    bool started_ = false;

private:
    friend class SequenceNode;

    void ReachEnd(bool fire);
    void Execute(TweenOp op, bool flag);
    void Settle();
    bool AtStart() const;

    TweenManager* manager_;
    SequenceNode* parent_ = nullptr;

    bool playing_ = true;
    bool backwards_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool endedAtStart_ = false;  // played backwards to the very start
    bool abort_ = false;         // a queued call moves the play position: stop the running step

    // Kept in double so that thousands of small frames add up without drifting.
    double delayPos_ = 0;
    int loop_ = 0;
    double local_ = 0;

    int busy_ = 0;
    struct QueuedOp {
        TweenOp op;
        bool flag;
    };
    std::vector<QueuedOp> queued_;
};

}  // namespace pel
