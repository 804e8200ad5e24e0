/*
 * Forwards calls on weak handles to the tween nodes behind them. Each call locks the node first
 * and quietly does nothing, or returns a neutral value, when the node is gone or inactive.
 * Settings pass one of three gates: Alive for what may change at any time, Configurable with
 * Layout::Free for what must be set before the start, and Editable for what also fixes a place in
 * a sequence. Playback commands go through Send, and sequence building goes through Seq.
 */
#include "core/tween/tween.h"

#include "core/log.h"
#include "core/tween/property_nodes.h"
#include "core/tween/sequence_node.h"

namespace pel {
namespace {

// Settings that decide where a member sits in its sequence, and so cannot change once it has joined one.
enum class Layout { Free, Fixed };

// The returned shared_ptr keeps the node in memory for the rest of the caller's work, even if a
// callback drops the other references meanwhile.
std::shared_ptr<TweenNode> Alive(const std::weak_ptr<TweenNode>& w) {
    auto n = w.lock();
    return n && n->IsActive() ? n : nullptr;
}

// A dead node gives null without a warning, since stale handles are normal; only a call that comes
// too late on a live node is logged. Layout::Free settings still work on a member of a sequence
// until that member starts.
std::shared_ptr<TweenNode> Configurable(const std::weak_ptr<TweenNode>& w, const char* what, Layout layout) {
    auto n = Alive(w);
    if (!n) return nullptr;
    if (n->HasStarted()) {
        Log::Warning(std::string("Tween: ") + what + " on a tween that has started; ignored");
        return nullptr;
    }
    if (layout == Layout::Fixed && n->Parent()) {
        Log::Warning(std::string("Tween: ") + what + " on a tween already in a sequence; ignored");
        return nullptr;
    }
    return n;
}

template <class T>
void SetStart(const std::weak_ptr<TweenNode>& w, T v) {
    auto n = Configurable(w, "SetStartValue", Layout::Free);
    if (!n) return;
    // T must be exactly the type the node drives: a float start on a Vec3 tween takes the warning
    // branch and changes nothing.
    if (auto* p = dynamic_cast<PropertyNode<T>*>(n.get())) {
        p->givenStart = std::move(v);
    } else {
        Log::Warning("Tween: SetStartValue with a value of another kind than the tween drives; ignored");
    }
}

}  // namespace

bool Tween::IsActive() const { return Alive(node_) != nullptr; }

bool Tween::IsPlaying() const {
    auto n = Alive(node_);
    return n && n->IsPlaying();
}

bool Tween::IsComplete() const {
    auto n = Alive(node_);
    return n && n->IsComplete();
}

bool Tween::IsBackwards() const {
    auto n = Alive(node_);
    return n && n->IsBackwards();
}

float Tween::Duration() const {
    auto n = Alive(node_);
    return n ? n->duration : 0.0f;
}

float Tween::Elapsed() const {
    auto n = Alive(node_);
    return n ? n->Elapsed() : 0.0f;
}

std::shared_ptr<TweenNode> Tween::Editable(const char* what) const {
    return Configurable(node_, what, Layout::Fixed);
}

Tween& Tween::SetEase(Ease e) {
    if (auto n = Alive(node_)) {
        n->easing.ease = e;
        // TweenEasing prefers a curve over `ease`, so a curve left in place would hide the new
        // easing.
        n->easing.curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(Ease e, float param, float period) {
    if (auto n = Alive(node_)) {
        n->easing.ease = e;
        n->easing.curve.reset();
        // Parameters are stored only for the family that uses them; with OutQuad both are ignored,
        // and with a Back easing `period` is.
        if (IsBackEase(e)) n->easing.params.overshoot = param;
        if (IsElasticEase(e)) {
            n->easing.params.amplitude = param;
            n->easing.params.period = period;
        }
    }
    return *this;
}

// Copies the curve, so the caller's object need not outlive the tween.
Tween& Tween::SetEase(const EasingCurve& curve) { return SetEase(std::make_shared<const EasingCurve>(curve)); }

Tween& Tween::SetEase(std::shared_ptr<const EasingCurve> curve) {
    // A null pointer removes the curve and brings back the easing held in `ease`.
    if (auto n = Alive(node_)) n->easing.curve = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The comparison turns negative and NaN delays into 0.
    if (auto n = Editable("SetDelay")) n->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto n = Editable("SetLoops")) {
        // Any negative count becomes -1, the endless marker, and 0 becomes a single pass.
        n->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        n->loopType = type;
    }
    return *this;
}

Tween& Tween::SetSpeedBased(bool on) {
    if (auto n = Editable("SetSpeedBased")) {
        // Only switching it on is refused; switching it off on a sequence is harmless and gives no
        // warning.
        if (on && n->IsSequence()) {
            Log::Warning("Tween: a sequence cannot be speed-based; ignored");
        } else {
            n->speedBased = on;
        }
    }
    return *this;
}

Tween& Tween::SetRelative(bool on) {
    if (auto n = Configurable(node_, "SetRelative", Layout::Free)) n->relative = on;
    return *this;
}

Tween& Tween::From() {
    // Only raises a flag. The ends are not swapped here because the target's value is not read
    // until the tween starts.
    if (auto n = Configurable(node_, "From", Layout::Free)) n->from = true;
    return *this;
}

Tween& Tween::SetStartValue(float v) { SetStart(node_, v); return *this; }
Tween& Tween::SetStartValue(Vec2 v) { SetStart(node_, v); return *this; }
Tween& Tween::SetStartValue(Vec3 v) { SetStart(node_, v); return *this; }
Tween& Tween::SetStartValue(Color v) { SetStart(node_, v); return *this; }
Tween& Tween::SetStartValue(std::string v) { SetStart(node_, std::move(v)); return *this; }

Tween& Tween::SetRichText(bool on) {
    if (auto n = Configurable(node_, "SetRichText", Layout::Free)) {
        // Other kinds of tween ignore this without a warning.
        if (auto* t = dynamic_cast<TextNode*>(n.get())) t->richText = on;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool on) {
    if (auto n = Alive(node_)) n->unscaled = on;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    // Negative and NaN scales become 0, so this cannot reverse a tween; PlayBackwards does that.
    if (auto n = Alive(node_)) n->timeScale = scale > 0.0f ? scale : 0.0f;
    return *this;
}

Tween& Tween::SetAutoKill(bool on) {
    if (auto n = Alive(node_)) n->autoKill = on;
    return *this;
}

Tween& Tween::SetTarget(const void* key, std::weak_ptr<void> life) {
    if (auto n = Alive(node_)) {
        n->target = key;
        // Two weak_ptrs that are equivalent in owner order share a control block or are both
        // empty, so this detects that no token was passed. Testing expired() would not do: it is
        // also true for a token whose owner has died, and that one must be stored. On the early
        // return the key has changed but an earlier token stays.
        if (!life.owner_before(std::weak_ptr<void>{}) && !std::weak_ptr<void>{}.owner_before(life)) return *this;
        n->life = std::move(life);
        n->hasLife = true;
    }
    return *this;
}

Tween& Tween::SetLife(std::weak_ptr<void> life) {
    if (auto n = Alive(node_)) {
        n->life = std::move(life);
        n->hasLife = true;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    // Each of these callback setters has a single slot: a second call replaces the first function
    // instead of adding to it.
    if (auto n = Alive(node_)) n->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto n = Alive(node_)) n->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (auto n = Alive(node_)) n->onStepComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (auto n = Alive(node_)) n->onKill = std::move(fn);
    return *this;
}

void Tween::Send(TweenOp op, bool flag) const {
    auto n = Alive(node_);
    if (!n) return;
    // A member's time belongs to its sequence, so a command sent to it directly is refused.
    if (n->Parent()) {
        Log::Warning("Tween: a tween inside a sequence is controlled through its sequence; ignored");
        return;
    }
    // The meaning of `flag` depends on the command: Restart skips the delay, Complete runs
    // callbacks, and Kill jumps to the end first.
    n->Control(op, flag);
}

void Tween::PlayForward() { Send(TweenOp::PlayForward); }
void Tween::PlayBackwards() { Send(TweenOp::PlayBackwards); }
void Tween::Play() { Send(TweenOp::Play); }
void Tween::Pause() { Send(TweenOp::Pause); }
// The flag means "skip the delay", hence the negation.
void Tween::Restart(bool includeDelay) { Send(TweenOp::Restart, !includeDelay); }
void Tween::Rewind() { Send(TweenOp::Rewind); }
void Tween::Complete(bool withCallbacks) { Send(TweenOp::Complete, withCallbacks); }
void Tween::Kill(bool complete) { Send(TweenOp::Kill, complete); }

std::shared_ptr<SequenceNode> TweenSequence::Seq(const char* what) const {
    auto n = Alive(node_);
    if (!n) return nullptr;
    // A TweenSequence can be constructed around any node, so the real type is checked on each
    // call.
    auto s = std::dynamic_pointer_cast<SequenceNode>(n);
    if (!s) Log::Warning(std::string("TweenSequence: ") + what + " on a handle that is not a sequence; ignored");
    return s;
}

TweenSequence& TweenSequence::Append(const Tween& t) {
    // Lock tests only that the node still exists, unlike Alive. m can therefore be null or a
    // killed node, and it is handed to the sequence as it is.
    auto m = t.Lock();
    if (auto s = Seq("Append")) s->Append(m);
    return *this;
}

TweenSequence& TweenSequence::Insert(float at, const Tween& t) {
    auto m = t.Lock();
    if (auto s = Seq("Insert")) s->Insert(at, m);
    return *this;
}

TweenSequence& TweenSequence::Join(const Tween& t) {
    auto m = t.Lock();
    if (auto s = Seq("Join")) s->Join(m);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (auto s = Seq("AppendInterval")) s->AppendInterval(seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
    if (auto s = Seq("AppendCallback")) s->AppendCallback(std::move(fn));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float at, std::function<void()> fn) {
    if (auto s = Seq("InsertCallback")) s->InsertCallback(at, std::move(fn));
    return *this;
}

}  // namespace pel
