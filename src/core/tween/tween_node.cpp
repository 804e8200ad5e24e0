/*
 * Moves one tween or sequence along its clock and carries out the control calls made on it. Step
 * and GotoTotal turn time into a distance for MoveForward or MoveBackward, which spend it across
 * the delay and the loops and show the result through Apply. Control runs an operation at once, or
 * queues it while busy_ is above zero; Settle then works off the queue and kills a finished
 * top-level tween that has autoKill set. The moves test Interrupted after work that can run
 * callbacks, because the tween may have been killed or sent elsewhere meanwhile.
 */
#include "core/tween/tween_node.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/tween/sequence_node.h"

namespace pel {

TweenNode* TweenNode::Root() {
    TweenNode* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

const TweenNode* TweenNode::Root() const {
    const TweenNode* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

bool TweenNode::IsActive() const { return !killed_ && !Root()->killed_; }

bool TweenNode::IsPlaying() const {
    const TweenNode* r = Root();
    // A member's own playing_ is ignored: it plays while its root plays, until it is complete.
    return IsActive() && r->playing_ && (r == this || !complete_);
}

float TweenNode::Elapsed() const { return started_ ? float(double(loop_) * duration + local_) : 0.0f; }

float TweenNode::TotalDuration() const { return loops < 0 ? float(kForever) : delay + duration * float(loops); }

// Includes the delay, on the same scale as the t of GotoTotal. With a delay of 1 spent, duration
// 2, loop_ 1 and local_ 0.5 it gives 3.5.
double TweenNode::Position() const { return delayPos_ + (started_ ? double(loop_) * duration + local_ : 0.0); }

bool TweenNode::AtStart() const { return !started_ || (loop_ == 0 && local_ <= 0.0); }

// A member moves inside its root's step, so a kill or a jump of the root must stop the member too.
bool TweenNode::Interrupted() const {
    const TweenNode* r = Root();
    return killed_ || r->killed_ || r->abort_;
}

bool TweenNode::Fire(const std::function<void()>& fn) {
    if (Interrupted()) return false;
    if (!fn) return true;
    // Checked right before the call, because the target may have gone earlier in the same step.
    // The root is killed, so a whole sequence ends with the target of one member.
    if (LifeExpired()) {
        Root()->KillSilently();
        return false;
    }
    fn();
    return !Interrupted();
}

void TweenNode::GuardEndlessZeroLength() {
    if (loops < 0 && !(duration > 0.0f)) {
        Log::Warning("Tween: endless loops on a tween of zero length; it runs once");
        loops = 1;
    }
}

// Plays d seconds forward, where kForever means to the end. With delay 1, duration 2, 3 loops and
// d 4 from fresh, 1 goes on the delay and 2 on loop 0; the last 1 leaves loop_ at 1 and progress
// at 0.5.
void TweenNode::MoveForward(double d, bool fire, bool endThisLoop) {
    if (Interrupted()) return;
    if (delayPos_ < delay) {
        const double use = std::min(d, double(delay) - delayPos_);
        delayPos_ += use;
        d -= use;
        if (delayPos_ < double(delay) - kSlack) return;
        delayPos_ = delay;
    }
    if (!started_) {
        if (!Begin() || Interrupted()) return;
        // Set only after Begin has succeeded, so MoveBackward never applies a state for which no
        // start values were captured.
        started_ = true;
    }
    // Endless loops have no last pass and an infinite d never runs out, so the current pass
    // becomes the last.
    if (loops < 0 && std::isinf(d)) endThisLoop = true;
    endedAtStart_ = false;

    const double dur = duration;
    for (;;) {
        const bool last = endThisLoop || (loops >= 0 && loop_ >= loops - 1);
        const double room = dur - local_;
        // With a zero duration, room is 0 and this test fails, so the division below is not
        // reached.
        if (d < room - kSlack) {
            local_ += d;
            Apply(loop_, local_ / dur, true, fire);
            return;
        }
        d = std::max(0.0, d - room);
        local_ = dur;
        Apply(loop_, 1.0, true, fire);
        if (Interrupted()) return;
        if (last) {
            ReachEnd(fire);
            return;
        }
        if (fire && onStepComplete && !Fire(onStepComplete)) return;
        // A huge step through endless loops skips whole passes instead of replaying each one; an even
        // number keeps yoyo passes facing the right way.
        if (loops < 0 && d > 2.0 * dur) {
            // With dur 1 and d 8.5, skip is 7; Yoyo makes it 6 and leaves d at 2.5. The cap keeps
            // the cast within int, and further turns of the loop use up the rest.
            int skip = int(std::min(d / dur, 1.0e6)) - 1;
            if (loopType == LoopType::Yoyo) skip -= skip % 2;
            loop_ += skip;
            d -= double(skip) * dur;
        }
        ++loop_;
        local_ = 0;
        OnLoopWrap(true);
        if (Interrupted()) return;
    }
}

void TweenNode::MoveBackward(double d, bool fire, bool intoDelay) {
    if (Interrupted()) return;
    const double dur = duration;
    if (started_) {
        if (d > 0.0) complete_ = false;
        for (;;) {
            if (d < local_ - kSlack) {
                local_ -= d;
                Apply(loop_, local_ / dur, false, fire);
                return;
            }
            // With loop_ 2, dur 1 and local_ 0.5, any d from about 2.5 up lands here, as does a
            // full rewind.
            if (loop_ > 0 && d >= local_ + double(loop_) * dur - kSlack) {
                // Straight back to the start of the first loop.
                d = std::max(0.0, d - (local_ + double(loop_) * dur));
                loop_ = 0;
                local_ = 0;
                Apply(0, 0.0, false, fire);
                if (Interrupted()) return;
                break;
            }
            d = std::max(0.0, d - local_);
            local_ = 0;
            Apply(loop_, 0.0, false, fire);
            if (Interrupted()) return;
            if (loop_ == 0) break;
            --loop_;
            local_ = dur;
            OnLoopWrap(false);
            if (Interrupted()) return;
        }
    }
    // Only what is left of d beyond the first loop's start gives delay back. Step passes false, so
    // backward play stops at that start.
    if (intoDelay) delayPos_ = std::max(0.0, delayPos_ - d);
}

void TweenNode::ReachEnd(bool fire) {
    // The state is final before onComplete runs. A restart from that callback is queued, and
    // Settle runs it before its auto-kill test, so the tween lives on.
    complete_ = true;
    if (!parent_) playing_ = false;
    if (fire && onComplete) Fire(onComplete);
}

void TweenNode::GotoTotal(double t, bool fire) {
    if (t < 0.0) {  // the sequence's head is before this member: back to its very start
        MoveBackward(kForever, fire, true);
        return;
    }
    if (t >= double(TotalDuration())) {
        // An infinite distance, rather than t minus the position, so rounding cannot leave the
        // member just short of its end.
        if (!complete_) MoveForward(kForever, fire, false);
        return;
    }
    const double cur = Position();
    if (t > cur) {
        MoveForward(t - cur, fire, false);
    } else if (t < cur) {
        MoveBackward(cur - t, fire, true);
    }
}

void TweenNode::Step(float dt) {
    if (killed_ || parent_) return;
    // Checked before the pause: a kept tween (auto-kill off) that has finished or been paused would
    // otherwise outlive its target for good, and the manager would walk it every frame from then on.
    if (LifeExpired()) {
        KillSilently();
        return;
    }
    if (!playing_) return;
    double d = double(dt) * double(timeScale);
    // Negative and NaN steps become 0; direction comes from backwards_ alone, not from the sign of
    // timeScale.
    if (!(d >= 0.0)) d = 0.0;
    if (!backwards_) {
        if (complete_) {
            playing_ = false;
            return;
        }
        MoveForward(d, true, false);
    } else {
        MoveBackward(d, true, false);
        if (!Interrupted() && AtStart()) {
            playing_ = false;
            endedAtStart_ = true;
        }
    }
}

void TweenNode::Control(TweenOp op, bool flag) {
    if (killed_) return;
    if (busy_ > 0) {
        // A plain kill does not move the play position, so it can run in the middle of a step; the
        // running move then sees killed_ and stops.
        if (op == TweenOp::Kill && !flag) {
            Execute(op, flag);
            return;
        }
        if (op == TweenOp::Restart || op == TweenOp::Rewind || op == TweenOp::Complete || op == TweenOp::Kill)
            abort_ = true;
        queued_.push_back({op, flag});
        return;
    }
    Guarded([&] { Execute(op, flag); });
}

void TweenNode::Execute(TweenOp op, bool flag) {
    if (killed_) return;
    switch (op) {
        case TweenOp::PlayForward:
            backwards_ = false;
            playing_ = !complete_;
            endedAtStart_ = false;
            break;
        case TweenOp::PlayBackwards:
            backwards_ = true;
            playing_ = !AtStart();
            break;
        case TweenOp::Play:
            playing_ = backwards_ ? !AtStart() : !complete_;
            break;
        case TweenOp::Pause:
            playing_ = false;
            break;
        case TweenOp::Restart:  // flag: keep the delay spent
            MoveBackward(kForever, false, true);
            if (flag) delayPos_ = delay;
            backwards_ = false;
            playing_ = true;
            complete_ = false;
            endedAtStart_ = false;
            break;
        case TweenOp::Rewind:
            MoveBackward(kForever, false, true);
            playing_ = false;
            complete_ = false;
            endedAtStart_ = false;
            break;
        case TweenOp::Complete:  // flag: run callbacks
            if (!complete_) MoveForward(kForever, flag, loops < 0);
            playing_ = false;
            break;
        case TweenOp::Kill:  // flag: complete first, without callbacks
            if (flag && !complete_) MoveForward(kForever, false, loops < 0);
            if (killed_) break;  // its target went away on the way: silent
            killed_ = true;
            if (onKill) {
                // Moved out with killed_ already set, so the callback runs once at most, even if
                // it kills the tween again.
                auto fn = std::move(onKill);
                onKill = nullptr;
                fn();
            }
            break;
    }
}

void TweenNode::Settle() {
    int rounds = 0;
    while (!queued_.empty() && !killed_) {
        if (++rounds > 64) {
            Log::Warning("Tween: callbacks keep re-controlling the same tween; the rest of the calls are dropped");
            queued_.clear();
            break;
        }
        std::vector<QueuedOp> ops;
        ops.swap(queued_);
        // Left set, this would make the moves of the queued operations return at their first line.
        abort_ = false;
        for (const QueuedOp& q : ops) {
            if (killed_) break;
            // Keeps calls made by callbacks in here queued for the next round instead of nesting.
            ++busy_;
            Execute(q.op, q.flag);
            --busy_;
        }
    }
    queued_.clear();
    abort_ = false;
    // Being stopped is not enough: a tween paused midway is kept, and members are left to their
    // sequence.
    if (!killed_ && !parent_ && autoKill && !playing_ && (complete_ || endedAtStart_)) {
        ++busy_;
        Execute(TweenOp::Kill, false);
        --busy_;
    }
}

}  // namespace pel
