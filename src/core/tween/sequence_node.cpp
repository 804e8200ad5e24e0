/*
 * Lays tweens and callbacks out on a timeline and plays them by moving a playhead. Edits are
 * accepted only until the sequence starts, and each one may lengthen the duration. Apply turns
 * loop progress into a time on the timeline and moves the head there, forward or backward, and the
 * head move drives each member through GotoTotal. Callbacks run only on forward moves with firing
 * on. Since a callback can kill the sequence, Interrupted is checked after each step that may run
 * one.
 */
#include "core/tween/sequence_node.h"

#include <algorithm>

#include "core/log.h"

namespace pel {

SequenceNode::~SequenceNode() {
    for (Item& it : items_) {
        if (it.tween) {
            // A member can outlive the sequence through another shared_ptr, so its raw parent
            // pointer is cleared before anything else is done with it.
            it.tween->parent_ = nullptr;
            it.tween->KillSilently();
        }
    }
}

bool SequenceNode::CanEdit(const char* what) const {
    if (IsKilled()) return false;
    if (started_) {
        Log::Warning(std::string("TweenSequence: ") + what + " after the sequence started; ignored");
        return false;
    }
    return true;
}

void SequenceNode::AddItem(Item item) {
    auto pos = std::upper_bound(items_.begin(), items_.end(), item.at,
                                [](float at, const Item& it) { return at < it.at; });
    items_.insert(pos, std::move(item));
}

bool SequenceNode::Insert(float at, const std::shared_ptr<TweenNode>& member) {
    if (!CanEdit("adding a tween")) return false;
    if (!member || member->IsKilled()) {
        Log::Warning("TweenSequence: cannot add a tween that is gone");
        return false;
    }
    if (member.get() == this || member->Parent() || member->HasStarted() || member->Manager() != Manager()) {
        Log::Warning("TweenSequence: a member must be a fresh tween of the same manager that is in no other sequence");
        return false;
    }
    // Walking up the parents catches an outer sequence being inserted into one nested inside it,
    // which would make the two own each other.
    for (const TweenNode* p = this; p; p = p->Parent()) {
        if (p == member.get()) {
            Log::Warning("TweenSequence: cannot add a sequence to itself");
            return false;
        }
    }
    if (member->loops < 0) {
        Log::Warning("TweenSequence: endless loops inside a sequence play once");
        member->loops = 1;
    }
    if (member->speedBased) {
        Log::Warning("TweenSequence: speed-based timing inside a sequence is ignored; the value is read as seconds");
        member->speedBased = false;
    }
    at = std::max(0.0f, at);
    member->parent_ = this;
    member->playing_ = true;
    member->backwards_ = false;
    lastStart_ = at;
    // Appending a 2 second tween and joining a 3 second one puts both at 0 and gives max(2, 3) =
    // 3, so the next Append starts at 3.
    duration = std::max(duration, at + member->TotalDuration());
    AddItem({at, member, nullptr});
    return true;
}

void SequenceNode::AppendInterval(float seconds) {
    if (!CanEdit("appending an interval")) return;
    // No item is stored; the gap exists only as extra duration. lastStart_ stays put, so a later
    // Join still lines up with the last tween.
    duration += std::max(0.0f, seconds);
}

void SequenceNode::InsertCallback(float at, std::function<void()> fn) {
    if (!CanEdit("adding a callback")) return;
    at = std::max(0.0f, at);
    duration = std::max(duration, at);
    AddItem({at, nullptr, std::move(fn)});
}

bool SequenceNode::HasTarget(const void* key) const {
    if (TweenNode::HasTarget(key)) return true;
    for (const Item& it : items_) {
        if (it.tween && it.tween->HasTarget(key)) return true;
    }
    return false;
}

bool SequenceNode::Begin() {
    if (LifeExpired()) {
        Root()->KillSilently();
        return false;
    }
    GuardEndlessZeroLength();
    head_ = 0;
    headFresh_ = true;
    return true;
}

void SequenceNode::Apply(int loop, double progress, bool forward, bool fire) {
    const bool reversed = loopType == LoopType::Yoyo && (loop & 1);
    // On an odd Yoyo loop the timeline runs mirrored: with duration 4, progress 0.25 gives p = 3,
    // and moving forward in time walks the head backward.
    const double p = (reversed ? 1.0 - progress : progress) * double(duration);
    if (forward != reversed) {
        MoveHeadForward(p, fire);
    } else {
        MoveHeadBackward(p, fire);
    }
    if (fire && onUpdate && !Interrupted()) Fire(onUpdate);
}

void SequenceNode::OnLoopWrap(bool forward) {
    if (loopType == LoopType::Yoyo) return;  // the head turns round where it is
    // Puts the head back at the edge the next loop starts from, without callbacks. Otherwise it
    // would stay at the end, and StepHeadForward would ignore the smaller p of the new loop.
    if (forward) {
        MoveHeadBackward(0, false);
    } else {
        MoveHeadForward(duration, false);
    }
}

void SequenceNode::MoveHeadForward(double p, bool fire) {
    // With callbacks on, a long move stops at every member end and callback on the way, so completion
    // callbacks run in time order even when one frame crosses several of them.
    while (fire) {
        // With ends at 1 and 2, a move from 0 to 3 stops at 1, then 2, then finishes at 3.
        double next = p;
        for (const Item& it : items_) {
            const double at = EndOf(it);
            if (at > head_ && at < next) next = at;
        }
        if (next >= p) break;
        StepHeadForward(next, fire);
        if (Interrupted()) return;
    }
    StepHeadForward(p, fire);
}

void SequenceNode::StepHeadForward(double p, bool fire) {
    const double p0 = head_;
    if (!(p > p0 || headFresh_)) return;
    const bool fresh = headFresh_;
    headFresh_ = false;
    head_ = std::max(p, p0);
    // Indexing, not iterators: nothing may be added once started, but stay safe if a callback tries.
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (it.at > head_) break;
        if (it.tween) {
            // head - at can round below the member's length and leave it a hair short of its end for good.
            const bool over = head_ >= double(EndOf(it));
            if (!it.tween->IsKilled()) it.tween->GotoTotal(over ? kForever : head_ - double(it.at), fire);
        } else if (fire && (fresh ? it.at >= p0 : it.at > p0)) {
            Fire(it.callback);
        }
        if (Interrupted()) return;
    }
}

void SequenceNode::MoveHeadBackward(double p, bool fire) {
    const double p0 = head_;
    const bool toStart = p <= 0.0;
    if (!toStart && p >= p0) return;
    head_ = std::max(0.0, p);
    for (size_t i = items_.size(); i-- > 0;) {
        const Item& it = items_[i];
        if (!it.tween || it.tween->IsKilled() || it.at > p0) continue;
        // A member that was never reached has nothing to undo.
        if (!it.tween->HasStarted() && it.tween->Position() <= 0.0) continue;
        // For a rewind to 0, -1 lies before the member's own start, whereas p - at would be just 0
        // for a member placed at 0.
        it.tween->GotoTotal(toStart ? -1.0 : p - double(it.at), fire);
        if (Interrupted()) return;
    }
    if (toStart) headFresh_ = true;
}

}  // namespace pel
