/*
 * Creates tweens, steps the top-level ones each frame and drops the ones that have ended. The
 * factory methods build a node, set its length and put it in tweens_, or in pending_ while Advance
 * is walking, so the walked list does not grow under the loop. Advance steps the nodes, then
 * merges both lists and leaves out nodes that are killed or have a parent. The calls by target and
 * the count read both lists, so a tween made in a callback is found at once. A kill only marks the
 * node; a later Advance takes it out.
 */
#include "core/tween/tween_manager.h"

#include "core/log.h"
#include "core/tween/property_nodes.h"
#include "core/tween/sequence_node.h"
#include "core/tween/shake_path.h"

namespace pel {

TweenManager::~TweenManager() {
    // Nodes die with their handles reading as inactive; no callbacks run during teardown.
    for (auto& n : tweens_) n->KillSilently();
    for (auto& n : pending_) n->KillSilently();
    // The members are emptied before any node is released. A captured object whose destructor
    // reaches this manager then finds empty lists, not ones that are half cleared.
    std::vector<std::shared_ptr<TweenNode>> dying;
    dying.swap(tweens_);
    dying.insert(dying.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

template <class N>
Tween TweenManager::Register(std::shared_ptr<N> node) {
    std::shared_ptr<TweenNode> base = std::move(node);
    (advancing_ ? pending_ : tweens_).push_back(base);
    return Tween(base);
}

void TweenManager::Advance(float dt, float unscaledDt) {
    if (advancing_) {
        Log::Warning("TweenManager: Advance called from inside a tween callback; ignored");
        return;
    }
    advancing_ = true;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy keeps the node alive even if a callback kills it and drops every other reference.
        std::shared_ptr<TweenNode> node = tweens_[i];
        // Tested at the node's own turn, so a tween that an earlier callback killed in this frame
        // is not stepped. A node with a parent is moved by its sequence and would otherwise
        // advance twice.
        if (node->IsKilled() || node->Parent()) continue;
        const float d = node->unscaled ? unscaledDt : dt;
        // Guarded marks the node as busy, so control calls its callbacks make on it, other than a
        // plain kill, wait until Step has returned.
        node->Guarded([&] { node->Step(d); });
    }
    advancing_ = false;

    // Drop what ended. The dead are released only after the lists are whole again, because releasing a
    // node releases its callbacks, and whatever they captured may call back into this manager.
    scratch_.clear();
    std::vector<std::shared_ptr<TweenNode>> dead;
    for (auto* list : {&tweens_, &pending_}) {
        for (auto& n : *list) {
            if (n->IsKilled() || n->Parent()) {
                dead.push_back(std::move(n));
            } else {
                scratch_.push_back(std::move(n));
            }
        }
    }
    tweens_.swap(scratch_);
    // Both lists hold only moved-from, empty pointers by now, so clearing them releases no node.
    scratch_.clear();
    pending_.clear();
    // advancing_ is already false, so a tween made by a captured object's destructor goes straight
    // into tweens_, which is no longer being walked.
    dead.clear();
}

Tween TweenManager::To(Getter<float> get, Setter<float> set, float end, float duration) {
    auto n = std::make_shared<LerpNode<float>>(this, std::move(get), std::move(set), end);
    // Stored as given, without Seconds: in a speed-based tween this field holds the speed until
    // the start.
    n->duration = duration;
    return Register(std::move(n));
}

Tween TweenManager::To(Getter<Vec2> get, Setter<Vec2> set, Vec2 end, float duration) {
    auto n = std::make_shared<LerpNode<Vec2>>(this, std::move(get), std::move(set), end);
    n->duration = duration;
    return Register(std::move(n));
}

Tween TweenManager::To(Getter<Vec3> get, Setter<Vec3> set, Vec3 end, float duration) {
    auto n = std::make_shared<LerpNode<Vec3>>(this, std::move(get), std::move(set), end);
    n->duration = duration;
    return Register(std::move(n));
}

Tween TweenManager::To(Getter<Color> get, Setter<Color> set, Color end, float duration) {
    auto n = std::make_shared<LerpNode<Color>>(this, std::move(get), std::move(set), end);
    n->duration = duration;
    return Register(std::move(n));
}

Tween TweenManager::ToText(Getter<std::string> get, Setter<std::string> set, std::string end, float duration) {
    auto n = std::make_shared<TextNode>(this, std::move(get), std::move(set), std::move(end));
    n->duration = duration;
    return Register(std::move(n));
}

namespace {
// Negative and NaN lengths fail the comparison and become 0: -2 gives 0, while 0.5 stays 0.5.
float Seconds(float duration) { return duration > 0.0f ? duration : 0.0f; }
// The path itself is still made, so the random numbers a shake draws are the same either way.
std::vector<Vec3> Moving(std::vector<Vec3> path) {
    // Read when the path is built, so changing the flag later leaves existing paths as they are.
    // The number of points stays the same.
    if (TweenManager::motionReduced)
        for (Vec3& p : path) p = Vec3{0, 0, 0};
    return path;
}
}  // namespace

Tween TweenManager::Shake(Getter<float> get, Setter<float> set, float duration, float strength, int vibrato,
                          float randomness, bool snapping, bool fadeOut) {
    // A float shake puts its strength in x and leaves y and z at 0. The path is built now, not
    // when the tween starts, so random_ is used in the order of the Shake calls.
    ShakeSettings s{Seconds(duration), {strength, 0, 0}, vibrato, randomness, fadeOut};
    auto n = std::make_shared<ShakeNode<float>>(this, std::move(get), std::move(set), Moving(MakeShakePath(s, random_)),
                                                snapping);
    n->duration = s.duration;
    return Register(std::move(n));
}

Tween TweenManager::Shake(Getter<Vec3> get, Setter<Vec3> set, float duration, Vec3 strength, int vibrato,
                          float randomness, bool snapping, bool fadeOut) {
    ShakeSettings s{Seconds(duration), strength, vibrato, randomness, fadeOut};
    auto n = std::make_shared<ShakeNode<Vec3>>(this, std::move(get), std::move(set), Moving(MakeShakePath(s, random_)),
                                               snapping);
    n->duration = s.duration;
    return Register(std::move(n));
}

Tween TweenManager::Shake(Getter<Vec3> get, Setter<Vec3> set, float duration, float strength, int vibrato,
                          float randomness, bool snapping, bool fadeOut) {
    // A strength of 3 becomes {3, 3, 0}; the Vec3 overload then clamps the length and registers
    // the node.
    return Shake(std::move(get), std::move(set), duration, Vec3{strength, strength, 0}, vibrato, randomness,
                 snapping, fadeOut);
}

Tween TweenManager::Punch(Getter<float> get, Setter<float> set, float punch, float duration, int vibrato,
                          float elasticity) {
    // The path maker is not given random_, so an added punch does not change the shakes that
    // follow it under the same seed.
    auto n = std::make_shared<ShakeNode<float>>(this, std::move(get), std::move(set),
                                                Moving(MakePunchPath({punch, 0, 0}, Seconds(duration), vibrato, elasticity)),
                                                false);
    n->duration = Seconds(duration);
    return Register(std::move(n));
}

Tween TweenManager::Punch(Getter<Vec3> get, Setter<Vec3> set, Vec3 punch, float duration, int vibrato,
                          float elasticity) {
    auto n = std::make_shared<ShakeNode<Vec3>>(this, std::move(get), std::move(set),
                                               Moving(MakePunchPath(punch, Seconds(duration), vibrato, elasticity)), false);
    n->duration = Seconds(duration);
    return Register(std::move(n));
}

Tween TweenManager::Wait(float seconds) {
    auto n = std::make_shared<WaitNode>(this);
    n->duration = Seconds(seconds);
    n->easing.ease = Ease::Linear;
    return Register(std::move(n));
}

// The function hangs on the wait's completion, so killing the tween before then cancels the call.
Tween TweenManager::DelayedCall(float seconds, std::function<void()> fn) {
    return Wait(seconds).OnComplete(std::move(fn));
}

TweenSequence TweenManager::NewSequence() {
    auto n = std::make_shared<SequenceNode>(this);
    std::shared_ptr<TweenNode> base = n;
    (advancing_ ? pending_ : tweens_).push_back(base);
    return TweenSequence(base);
}

// Returns owning copies, so callers can run callbacks that create or kill tweens without
// disturbing their own loop. A null key matches nothing, which keeps tweens without a target from
// being swept up.
std::vector<std::shared_ptr<TweenNode>> TweenManager::Matching(const void* key) const {
    std::vector<std::shared_ptr<TweenNode>> out;
    if (!key) return out;
    for (auto* list : {&tweens_, &pending_}) {
        for (const auto& n : *list) {
            if (!n->IsKilled() && !n->Parent() && n->HasTarget(key)) out.push_back(n);
        }
    }
    return out;
}

int TweenManager::KillTweensOf(const void* key, bool complete) {
    int count = 0;
    for (auto& n : Matching(key)) {
        if (n->IsKilled()) continue;  // an earlier kill's callback may have killed it already
        // A completing kill on a node in the middle of its own step is only queued, yet it is
        // counted here.
        n->Control(TweenOp::Kill, complete);
        ++count;
    }
    return count;
}

int TweenManager::CompleteTweensOf(const void* key, bool withCallbacks) {
    int count = 0;
    for (auto& n : Matching(key)) {
        if (n->IsKilled()) continue;
        n->Control(TweenOp::Complete, withCallbacks);
        ++count;
    }
    return count;
}

bool TweenManager::IsTweening(const void* key) const {
    for (const auto& n : Matching(key)) {
        if (n->IsPlaying()) return true;
    }
    return false;
}

// Sets flags and leaves the lists alone, so a callback may call it while Advance is walking them.
// The nodes are released by a later Advance.
void TweenManager::KillAll() {
    for (auto* list : {&tweens_, &pending_}) {
        for (auto& n : *list) n->KillSilently();
    }
}

// Paused tweens and finished ones kept without auto-kill count too; members of a sequence do not.
int TweenManager::ActiveCount() const {
    int count = 0;
    for (auto* list : {&tweens_, &pending_}) {
        for (const auto& n : *list) {
            if (!n->IsKilled() && !n->Parent()) ++count;
        }
    }
    return count;
}

}  // namespace pel
