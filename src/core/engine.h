#pragma once
// The game's host: owns the loaded scenes, runs the frame, keeps time, hands out random numbers and
// resumes timed sequences. One engine exists at a time and is reached through Engine::Get().
//
// One frame (Step):
//   1. time advances; scene loads and unloads requested earlier complete (waiting sequences resume at once)
//   2. fixed physics steps of 0.02 s, as many as game time requires
//   3. first-frame calls of components not yet started
//   4. per-frame calls
//   5. timed sequences resume
//   6. tweens advance, then frame hooks
//   7. after-all-updates calls
//   8. destroyed objects are freed
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/object.h"
#include "core/random.h"
#include "core/scene.h"
#include "core/sequence.h"
#include "core/tween/tween_manager.h"

namespace pel {

class SceneSource;

struct AsyncOperation {
    enum class Kind { Load, Unload };
    Kind kind = Kind::Load;
    std::string path;
    bool isDone = false;
    bool failed = false;
    std::vector<uint64_t> waiters;  // sequence ids
};

struct TimeState {
    double time = 0;          // game time, seconds
    double unscaledTime = 0;  // real seconds
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    int64_t frameCount = 0;
    double fixedTime = 0;
    static constexpr float fixedDeltaTime = 0.02f;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    // Runs one frame of dt seconds of game time (unscaled defaults to the same).
    void Step(float dt, float unscaledDt = -1);

    // ---- objects ----
    // A new object under the parent, or a root of the active scene when there is no parent.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    static void Destroy(GameObject* obj);
    static void Destroy(Component* c);
    GameObject* FindWithTag(std::string_view tag) const;  // active objects only
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // Visits the active objects with the tag in order until `stop` returns true (no list is made).
    template <class F>
    void FindWithTagWhere(std::string_view tag, F stop) const;
    GameObject* FindByName(std::string_view name) const;  // active objects only
    template <class T>
    T* FindObjectOfType() const;

    // ---- scenes ----
    // Additive and asynchronous: the operation completes at the start of a later frame.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& path);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& path);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    // Loads a scene at once, for tools and tests.
    Scene* LoadSceneNow(const std::string& path);
    int sceneCount() const { return int(scenes_.size()); }
    Scene* GetSceneAt(int i) const { return scenes_[size_t(i)].get(); }
    Scene* GetSceneByPath(std::string_view path) const;
    Scene* activeScene() const { return activeScene_; }
    bool SetActiveScene(Scene* s);
    // An empty scene that belongs to nobody's data (objects made by tests or tools go there).
    Scene* CreateEmptyScene(const std::string& path);

    // Where scene data comes from: paths to parsed scenes, and the build-index list.
    void SetSceneSource(std::shared_ptr<SceneSource> src) { sceneSource_ = std::move(src); }
    SceneSource* sceneSource() const { return sceneSource_.get(); }

    // ---- time, random, sequences ----
    const TimeState& time() const { return time_; }
    double TimeSinceSceneLoad(const GameObject* o) const;
    Random& random() { return random_; }
    SequenceScheduler& sequences() { return sequences_; }
    TweenManager& tweens() { return tweens_; }
    // Seeds every generator the game draws from, so a headless run repeats exactly.
    void Seed(uint64_t seed) {
        random_.Seed(seed);
        tweens_.SetSeed(seed ^ 0x9e3779b97f4a7c15ull);
    }

    // Hooks run at step 6 of every frame with (deltaTime, unscaledDeltaTime), in the order added.
    int AddFrameHook(std::function<void(float, float)> hook);
    void RemoveFrameHook(int id);

    // Components run each phase in creation order; tests may reverse it to show that a level's result
    // does not depend on the order in which its components update.
    void SetReverseUpdateOrder(bool on) { reverseOrder_ = on; }

    // Runs a host call, logging an exception instead of letting it stop the frame.
    template <class F>
    static void Guard(const char* what, F&& f);
    static void LogException(const char* what, const char* message);

    // ---- internal ----
    void RegisterComponent(Component* c);
    void MoveToScene(GameObject* o, Scene* s);
    Scene* AddScene(std::unique_ptr<Scene> s);  // used by the scene loader

private:
    void CompletePendingOperations();
    void CompleteLoad(AsyncOperation& op);
    void CompleteUnload(AsyncOperation& op);
    void DestroySceneObjects(Scene& s);
    void DestroyImmediateTree(GameObject* o);
    void RunPhase(int phase);
    template <void (Component::*Call)()>
    void RunCalls(const std::vector<Component*>& list, const char* what);
    void FreeGraveyard();
    std::shared_ptr<AsyncOperation> Enqueue(AsyncOperation::Kind kind, std::string path);
    std::string PathForBuildIndex(int index) const;

    TimeState time_;
    Random random_;
    SequenceScheduler sequences_;
    TweenManager tweens_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> pending_;
    // Every registered component that has not had its first-frame call yet, in creation order.
    std::vector<Component*> unstarted_;
    // Per phase (fixed, per-frame, after-all-updates): the components whose type has that call, in
    // creation order. Most components have only one or two of the three, so each pass walks a short list.
    std::vector<Component*> phaseLists_[3];
    bool componentsDirty_ = false;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<Ref<GameObject>> objectsWithDeadComponents_;
    std::vector<std::unique_ptr<Scene>> sceneGraveyard_;
    std::vector<std::pair<int, std::function<void(float, float)>>> hooks_;
    int nextHookId_ = 1;
    bool reverseOrder_ = false;
    std::shared_ptr<SceneSource> sceneSource_;
    Engine* previous_ = nullptr;
};

template <class F>
void Engine::Guard(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogException(what, e.what());
    } catch (...) {
        LogException(what, "unknown exception");
    }
}

template <class T>
T* Engine::FindObjectOfType() const {
    for (auto& s : scenes_)
        for (auto& o : s->objects())
            if (!o->IsDestroyed() && o->activeInHierarchy())
                if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class F>
void Engine::FindWithTagWhere(std::string_view tag, F stop) const {
    for (auto& s : scenes_)
        for (auto& o : s->objects())
            if (o->tag() == tag && o->activeInHierarchy() && stop(*o)) return;
}

// Shorthand for the current engine's clock.
struct Time {
    static double time() { return Engine::Get().time().time; }
    static float deltaTime() { return Engine::Get().time().deltaTime; }
    static double unscaledTime() { return Engine::Get().time().unscaledTime; }
    static float unscaledDeltaTime() { return Engine::Get().time().unscaledDeltaTime; }
    static int64_t frameCount() { return Engine::Get().time().frameCount; }
    static constexpr float fixedDeltaTime() { return TimeState::fixedDeltaTime; }
};

}  // namespace pel
