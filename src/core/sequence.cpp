/*
 * Runs coroutines as timed sequences on the engine's clock. Each co_await writes what it waits for
 * into the promise and suspends; Tick compares that record with the current time and frame and
 * resumes the sequences that are due. Waits on an operation are the exception: they leave the
 * task's id with the operation, and OnOperationDone resumes them. Stopping a sequence only marks
 * its task, and Sweep later destroys the coroutine frame, because the request may come from code
 * running inside that very sequence.
 */
#include "core/sequence.h"

#include <exception>

#include "core/engine.h"
#include "core/log.h"

namespace pel {

// Rethrowing is how the exception's type and message are recovered. Nothing escapes to whoever
// resumed the coroutine; it moves on to its final suspend, so only this sequence ends.
void Sequence::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Engine::LogException("timed sequence", e.what());
    } catch (...) {
        Engine::LogException("timed sequence", "unknown exception");
    }
}

namespace {
int64_t NextFrameNumber() { return Engine::Get().time().frameCount + 1; }
// Game time adds up frame lengths given as floats, so five frames of 0.02 s come to a hair under 0.1 s;
// a wait that ends within this slack of the clock counts as over, rather than costing a whole frame.
constexpr double kWaitSlack = 1e-6;
}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    auto& w = h.promise().wait;
    // Clears what the previous wait left behind, such as its predicate or operation.
    w = {};
    w.kind = SequenceWait::Kind::Seconds;
    w.until = Engine::Get().time().time + seconds;
    w.minFrame = NextFrameNumber();  // a wait of zero still yields one frame
}

void WaitUnscaledSeconds::await_suspend(Sequence::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = SequenceWait::Kind::UnscaledSeconds;
    w.until = Engine::Get().time().unscaledTime + seconds;
    w.minFrame = NextFrameNumber();
}

void WaitFrames::await_suspend(Sequence::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = SequenceWait::Kind::Frames;
    // Zero and negative counts become one frame. Three frames asked for in frame 10 resume in
    // frame 13.
    w.minFrame = Engine::Get().time().frameCount + (frames < 1 ? 1 : frames);
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = SequenceWait::Kind::Until;
    w.predicate = condition;
    w.minFrame = NextFrameNumber();
}

// A null or finished operation does not suspend at all, which is why await_suspend can use `op`
// unchecked.
bool OperationAwaiter::await_ready() const noexcept { return !op || op->isDone; }

void OperationAwaiter::await_suspend(Sequence::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = SequenceWait::Kind::Operation;
    w.operation = op;
    // Leaves an id rather than a handle, so if the sequence is destroyed before the operation
    // ends, the lookup simply finds nothing.
    op->waiters.push_back(h.promise().taskId);
}

OperationAwaiter operator co_await(std::shared_ptr<AsyncOperation> op) { return OperationAwaiter{std::move(op)}; }

// ---- scheduler ----

SequenceScheduler::~SequenceScheduler() { Clear(); }

void SequenceScheduler::Clear() {
    for (auto& t : tasks_)
        if (t->h) t->h.destroy();
    tasks_.clear();
}

SequenceHandle SequenceScheduler::Start(Component* owner, Sequence s) {
    Sequence::Handle h = s.Release();
    if (!h) return {};
    auto task = std::make_unique<Task>();
    task->h = h;
    task->owner = owner;
    task->hasOwner = owner != nullptr;
    task->id = nextId_++;
    // Must be set before the first Resume, since the sequence may await an operation straight away
    // and register under this id.
    h.promise().taskId = task->id;
    // Tasks are allocated one by one, so this pointer stays good even if the sequence starts
    // others and the vector grows.
    Task* raw = task.get();
    tasks_.push_back(std::move(task));
    SequenceHandle handle{raw->id};
    // Runs at once, up to its first wait.
    Resume(*raw);
    return handle;
}

SequenceScheduler::Task* SequenceScheduler::Find(uint64_t id) {
    for (auto& t : tasks_)
        if (t->id == id) return t.get();
    return nullptr;
}

bool SequenceScheduler::IsRunning(SequenceHandle h) const {
    for (auto& t : tasks_)
        if (t->id == h.id) return !t->stopped && t->h && !t->h.done();
    return false;
}

void SequenceScheduler::Stop(SequenceHandle h) {
    if (Task* t = Find(h.id)) t->stopped = true;
}

void SequenceScheduler::StopAllOf(const Component* owner) {
    // Sequences whose owner has already gone are stopped as well, whichever owner was asked for.
    for (auto& t : tasks_)
        if (t->hasOwner && (t->owner.get() == owner || !t->owner)) t->stopped = true;
}

void SequenceScheduler::Resume(Task& t) {
    if (t.stopped || !t.h || t.h.done()) return;
    if (t.hasOwner && !t.owner) {
        t.stopped = true;
        return;
    }
    // While this is set, Tick and OnOperationDone will not re-enter the coroutine and Sweep will
    // not destroy it, even when the sequence itself triggers those calls.
    t.running = true;
    t.h.promise().wait = {};
    t.h.resume();
    t.running = false;
    if (t.h.done()) t.stopped = true;
}

bool SequenceScheduler::IsDue(Task& t) {
    const auto& w = t.h.promise().wait;
    const TimeState& time = Engine::Get().time();
    if (time.frameCount < w.minFrame) return false;
    switch (w.kind) {
        case SequenceWait::Kind::None: return true;
        case SequenceWait::Kind::Seconds: return time.time + kWaitSlack >= w.until;
        case SequenceWait::Kind::UnscaledSeconds: return time.unscaledTime + kWaitSlack >= w.until;
        case SequenceWait::Kind::Frames: return true;
        case SequenceWait::Kind::Until: {
            if (!w.predicate) return true;
            // The condition is game code run by the host: a throw is logged and ends its sequence,
            // instead of leaving the frame halfway.
            bool holds = false, threw = true;
            // `threw` starts true and is cleared only once the condition has returned, so a throw
            // caught by Guard leaves it set.
            Engine::Guard("timed sequence condition", [&] {
                holds = w.predicate();
                threw = false;
            });
            if (threw) t.stopped = true;
            return holds;
        }
        case SequenceWait::Kind::Operation: return false;  // resumed by OnOperationDone
    }
    return false;
}

void SequenceScheduler::Tick() {
    // The count is taken first, so sequences started during this pass, which have already run to
    // their first wait, are not visited again in it. The second bound is needed because a resumed
    // sequence can cause a Sweep that shortens the list.
    size_t n = tasks_.size();
    for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
        Task& t = *tasks_[i];
        if (t.stopped || t.running) continue;
        if (t.hasOwner && !t.owner) {
            t.stopped = true;
            continue;
        }
        if (IsDue(t)) Resume(t);
    }
    Sweep();
}

void SequenceScheduler::OnOperationDone(AsyncOperation& op) {
    // The list is taken out first, so a resumed sequence that registers on this operation cannot
    // disturb the loop.
    auto waiters = std::move(op.waiters);
    op.waiters.clear();
    for (uint64_t id : waiters)
        if (Task* t = Find(id))
            if (!t->running) Resume(*t);
    Sweep();
}

void SequenceScheduler::Sweep() {
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        Task& t = **it;
        if (t.stopped && !t.running) {
            if (t.h) t.h.destroy();
            it = tasks_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace pel
