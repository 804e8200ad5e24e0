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
    return IsActive() && r->playing_ && (r == this || !complete_);
}

float TweenNode::Elapsed() const { return started_ ? float(loop_) * duration + local_ : 0.0f; }

float TweenNode::TotalDuration() const { return loops < 0 ? kForever : delay + duration * float(loops); }

float TweenNode::Position() const { return delayPos_ + Elapsed(); }

bool TweenNode::AtStart() const { return !started_ || (loop_ == 0 && local_ <= 0.0f); }

bool TweenNode::Interrupted() const {
    const TweenNode* r = Root();
    return killed_ || r->killed_ || r->abort_;
}

bool TweenNode::Fire(const std::function<void()>& fn) {
    if (Interrupted()) return false;
    if (!fn) return true;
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

void TweenNode::MoveForward(float d, bool fire, bool endThisLoop) {
    if (Interrupted()) return;
    if (delayPos_ < delay) {
        const float use = std::min(d, delay - delayPos_);
        delayPos_ += use;
        d -= use;
        if (delayPos_ < delay) return;
    }
    if (!started_) {
        if (!Begin() || Interrupted()) return;
        started_ = true;
    }
    if (loops < 0 && std::isinf(d)) endThisLoop = true;
    endedAtStart_ = false;

    for (;;) {
        const bool last = endThisLoop || (loops >= 0 && loop_ >= loops - 1);
        const float room = duration - local_;
        if (d < room) {
            local_ += d;
            Apply(loop_, local_ / duration, true, fire);
            return;
        }
        d -= room;
        local_ = duration;
        Apply(loop_, 1.0f, true, fire);
        if (Interrupted()) return;
        if (last) {
            ReachEnd(fire);
            return;
        }
        if (fire && onStepComplete && !Fire(onStepComplete)) return;
        // A huge step through endless loops skips whole passes instead of replaying each one; an even
        // number keeps yoyo passes facing the right way.
        if (loops < 0 && d > 2.0f * duration) {
            int skip = int(std::min(d / duration, 1.0e6f)) - 1;
            if (loopType == LoopType::Yoyo) skip -= skip % 2;
            loop_ += skip;
            d -= float(skip) * duration;
        }
        ++loop_;
        local_ = 0;
        OnLoopWrap(true);
        if (Interrupted()) return;
    }
}

void TweenNode::MoveBackward(float d, bool fire, bool intoDelay) {
    if (Interrupted()) return;
    if (started_) {
        if (d > 0.0f) complete_ = false;
        for (;;) {
            if (d < local_) {
                local_ -= d;
                Apply(loop_, local_ / duration, false, fire);
                return;
            }
            if (loop_ > 0 && d >= local_ + float(loop_) * duration) {
                // Straight back to the start of the first loop.
                d -= local_ + float(loop_) * duration;
                loop_ = 0;
                local_ = 0;
                Apply(0, 0.0f, false, fire);
                if (Interrupted()) return;
                break;
            }
            d -= local_;
            local_ = 0;
            Apply(loop_, 0.0f, false, fire);
            if (Interrupted()) return;
            if (loop_ == 0) break;
            --loop_;
            local_ = duration;
            OnLoopWrap(false);
            if (Interrupted()) return;
        }
    }
    if (intoDelay) delayPos_ = std::max(0.0f, delayPos_ - d);
}

void TweenNode::ReachEnd(bool fire) {
    complete_ = true;
    if (!parent_) playing_ = false;
    if (fire && onComplete) Fire(onComplete);
}

void TweenNode::GotoTotal(float t, bool fire) {
    if (t < 0.0f) {  // the sequence's head is before this member: back to its very start
        MoveBackward(kForever, fire, true);
        return;
    }
    if (t >= TotalDuration()) {
        if (!complete_) MoveForward(kForever, fire, false);
        return;
    }
    const float cur = Position();
    if (t > cur) {
        MoveForward(t - cur, fire, false);
    } else if (t < cur) {
        MoveBackward(cur - t, fire, true);
    }
}

void TweenNode::Step(float dt) {
    if (killed_ || !playing_ || parent_) return;
    if (LifeExpired()) {
        KillSilently();
        return;
    }
    float d = dt * timeScale;
    if (!(d >= 0.0f)) d = 0.0f;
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
            killed_ = true;
            if (onKill) {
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
        abort_ = false;
        for (const QueuedOp& q : ops) {
            if (killed_) break;
            ++busy_;
            Execute(q.op, q.flag);
            --busy_;
        }
    }
    queued_.clear();
    abort_ = false;
    if (!killed_ && !parent_ && autoKill && !playing_ && (complete_ || endedAtStart_)) {
        ++busy_;
        Execute(TweenOp::Kill, false);
        --busy_;
    }
}

}  // namespace pel
