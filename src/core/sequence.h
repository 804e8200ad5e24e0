#pragma once
// Timed sequences: C++20 coroutines owned by a component. A sequence starts at once and runs up to its
// first wait; the engine resumes it once per frame when its wait is over. It stops with its owner.
//
//   Sequence LevelManager::ChangeLevel() {
//       co_await WaitSeconds(levelChangeDelay);
//       co_await Engine::Get().UnloadSceneAsync(path);
//   }
//
// Pass parameters by value: the coroutine frame outlives the caller's stack.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/object.h"

namespace pel {

struct AsyncOperation;

struct SequenceWait {
    enum class Kind { None, Seconds, UnscaledSeconds, Frames, Until, Operation };
    Kind kind = Kind::None;
    double until = 0;         // Seconds / UnscaledSeconds
    int64_t minFrame = 0;     // every wait yields at least up to this frame
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
};

class Sequence {
public:
    struct promise_type {
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        SequenceWait wait;
        uint64_t taskId = 0;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Sequence() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_{};
};

// Identifies a running sequence so that its owner can stop it. Zero means none.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// ---- awaitables ----

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUnscaledSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitFrames {
    int frames = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitFrames NextFrame() { return WaitFrames{1}; }

// Resumes on the first later frame on which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Awaiting a scene load or unload: resumes as soon as it completes, before the loaded objects' first frame.
struct OperationAwaiter {
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const noexcept;
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
OperationAwaiter operator co_await(std::shared_ptr<AsyncOperation> op);

// Keeps the running sequences and resumes them. One per engine.
class SequenceScheduler {
public:
    ~SequenceScheduler();
    SequenceHandle Start(Component* owner, Sequence s);
    void Stop(SequenceHandle h);
    void StopAllOf(const Component* owner);
    bool IsRunning(SequenceHandle h) const;
    // Resumes every sequence whose wait is over.
    void Tick();
    // Resumes the sequences waiting on a finished operation.
    void OnOperationDone(AsyncOperation& op);
    size_t count() const { return tasks_.size(); }
    void Clear();

private:
    struct Task {
        Sequence::Handle h;
        Ref<Component> owner;
        bool hasOwner = false;
        uint64_t id = 0;
        bool stopped = false;
        bool running = false;
    };
    Task* Find(uint64_t id);
    void Resume(Task& t);
    bool IsDue(Task& t);
    void Sweep();

    std::vector<std::unique_ptr<Task>> tasks_;
    uint64_t nextId_ = 1;
};

}  // namespace pel
