#include "core/engine.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/log.h"
#include "core/scene_source.h"

namespace pel {
namespace {
Engine* g_engine = nullptr;
}

Engine::Engine() : previous_(g_engine) { g_engine = this; }

Engine::~Engine() {
    // Unload everything: every object gets its disable and destroy calls, then all memory goes.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) DestroySceneObjects(**it);
    sequences_.Clear();
    tweens_.KillAll();
    FreeGraveyard();
    scenes_.clear();
    sceneGraveyard_.clear();
    g_engine = previous_;
}

Engine& Engine::Get() {
    if (!g_engine) throw std::logic_error("no engine exists");
    return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

void Engine::LogException(const char* what, const char* message) {
    Log::Write(LogType::Exception, std::string("Exception in ") + what + ": " + message);
}

// ---- frame ----

void Engine::Step(float dt, float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = dt;
    time_.deltaTime = dt;
    time_.unscaledDeltaTime = unscaledDt;
    time_.time += dt;
    time_.unscaledTime += unscaledDt;
    time_.frameCount++;

    CompletePendingOperations();

    // Fixed steps keep their own clock so they run exactly as often as game time requires. Inside a
    // step the frame time is the step's length, so code moved by it is the same at every frame rate.
    while (time_.fixedTime + TimeState::fixedDeltaTime <= time_.time + 1e-9) {
        time_.fixedTime += TimeState::fixedDeltaTime;
        time_.deltaTime = TimeState::fixedDeltaTime;
        RunPhase(0);
    }
    time_.deltaTime = dt;
    RunPhase(1);  // first-frame calls
    RunPhase(2);  // per-frame calls
    sequences_.Tick();
    Guard("tweens", [&] { tweens_.Advance(dt, unscaledDt); });
    auto hooks = hooks_;
    for (auto& [id, h] : hooks) Guard("frame hook", [&] { h(dt, unscaledDt); });
    RunPhase(3);  // after all updates
    FreeGraveyard();
}

void Engine::RunPhase(int phase) {
    // Components added during a phase wait for the next frame (their first-frame call comes first),
    // except that objects made inside a first-frame call are started in the same pass.
    if (phase == 1) {
        auto start = [this](size_t i) {
            Component* c = unstarted_[i];
            if (c->started_ || !c->enableCalled_ || c->IsDestroyed()) return;
            c->started_ = true;
            Guard("OnStart", [c] { c->OnStart(); });
        };
        size_t n = unstarted_.size();
        if (reverseOrder_) {
            for (size_t i = n; i-- > 0;) start(i);
            for (size_t i = n; i < unstarted_.size(); ++i) start(i);
        } else {
            for (size_t i = 0; i < unstarted_.size(); ++i) start(i);
        }
        std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
        return;
    }
    switch (phase) {
        case 0: RunCalls<&Component::OnFixedUpdate>(phaseLists_[0], "OnFixedUpdate"); break;
        case 2: RunCalls<&Component::OnUpdate>(phaseLists_[1], "OnUpdate"); break;
        case 3: RunCalls<&Component::OnLateUpdate>(phaseLists_[2], "OnLateUpdate"); break;
    }
}

template <void (Component::*Call)()>
void Engine::RunCalls(const std::vector<Component*>& list, const char* what) {
    // Components added during the pass wait for the next frame; they are not started yet anyway.
    const size_t n = list.size();
    auto visit = [&](Component* c) {
        if (c->enableCalled_ && c->started_ && !c->IsDestroyed()) Guard(what, [c] { (c->*Call)(); });
    };
    if (reverseOrder_)
        for (size_t i = n; i-- > 0;) visit(list[i]);
    else
        for (size_t i = 0; i < n; ++i) visit(list[i]);
}

namespace {
// Whether a component's type replaces one of the base class's empty host calls. A type that keeps the
// empty call needs no visit in that phase. GCC resolves a bound virtual call to the function it would
// run; elsewhere every component is visited in every phase, which is correct, only slower.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
using HostCallTarget = void (*)(Component*);
template <void (Component::*Call)()>
bool HasOwn(Component* c) {
    static Component plain;
    return (HostCallTarget)(c->*Call) != (HostCallTarget)(plain.*Call);
}
#pragma GCC diagnostic pop
#else
template <void (Component::*Call)()>
bool HasOwn(Component*) {
    return true;
}
#endif
}  // namespace

void Engine::RegisterComponent(Component* c) {
    if (c->registered_) return;
    c->registered_ = true;
    unstarted_.push_back(c);
    if (HasOwn<&Component::OnFixedUpdate>(c)) phaseLists_[0].push_back(c);
    if (HasOwn<&Component::OnUpdate>(c)) phaseLists_[1].push_back(c);
    if (HasOwn<&Component::OnLateUpdate>(c)) phaseLists_[2].push_back(c);
}

int Engine::AddFrameHook(std::function<void(float, float)> hook) {
    int id = nextHookId_++;
    hooks_.emplace_back(id, std::move(hook));
    return id;
}

void Engine::RemoveFrameHook(int id) {
    std::erase_if(hooks_, [id](auto& p) { return p.first == id; });
}

// ---- objects ----

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    Scene* s = parent ? parent->scene() : activeScene_;
    if (!s) s = CreateEmptyScene("untitled");
    auto obj = std::make_unique<GameObject>(std::move(name), s);
    GameObject* raw = obj.get();
    s->objects_.push_back(std::move(obj));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    }
    raw->OnHierarchyActiveChanged();
    return raw;
}

void Engine::Destroy(Component* c) {
    if (!c || c->IsDestroyed() || c->destroyCalled_) return;
    c->destroyCalled_ = true;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        Guard("OnDisable", [c] { c->OnDisable(); });
    }
    if (c->gameObject_->createCalled_) Guard("OnDestroy", [c] { c->OnDestroy(); });
    Get().sequences_.StopAllOf(c);
    if (c->registered_) Get().componentsDirty_ = true;
    c->MarkDestroyed();
    Get().objectsWithDeadComponents_.push_back(Ref<GameObject>(c->gameObject_));
    // The component object itself stays in its game object's list until the object is freed, unless the
    // object lives on: then it is freed at the end of the frame with the graveyard sweep.
}

void Engine::DestroyImmediateTree(GameObject* o) {
    if (o->destroying_ || o->IsDestroyed()) return;
    o->destroying_ = true;
    // Children first, so that a parent's destroy call sees its children already gone.
    auto kids = o->children_;
    for (auto* ch : kids) DestroyImmediateTree(ch);
    for (size_t i = 0; i < o->components_.size(); ++i) Destroy(o->components_[i].get());
}

void Engine::Destroy(GameObject* obj) {
    if (!obj || obj->IsDestroyed() || obj->destroying_) return;
    Engine& e = Get();
    e.DestroyImmediateTree(obj);
    obj->DetachFromParent();
    obj->MarkDestroyedRecursive();
    // Move the subtree's memory out of its scene; it is freed at the end of the frame.
    Scene* s = obj->scene_;
    for (auto it = s->objects_.begin(); it != s->objects_.end();) {
        if ((*it)->IsDestroyed()) {
            e.graveyard_.push_back(std::move(*it));
            it = s->objects_.erase(it);
        } else {
            ++it;
        }
    }
}

void GameObject::MarkDestroyedRecursive() {
    for (auto* ch : children_) ch->MarkDestroyedRecursive();
    MarkDestroyed();
}

void Engine::FreeGraveyard() {
    // Destroyed components leave the phase lists while their memory is still there to be read.
    if (componentsDirty_) {
        auto dead = [](const Component* c) { return c->IsDestroyed(); };
        std::erase_if(unstarted_, dead);
        for (auto& list : phaseLists_) std::erase_if(list, dead);
        componentsDirty_ = false;
    }
    // Components destroyed on objects that live on.
    for (auto& ref : objectsWithDeadComponents_)
        if (GameObject* o = ref.get())
            std::erase_if(o->components_, [](auto& c) { return c->IsDestroyed(); });
    objectsWithDeadComponents_.clear();
    graveyard_.clear();
    sceneGraveyard_.clear();
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto& s : scenes_)
        for (auto& o : s->objects_)
            if (o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& s : scenes_)
        for (auto& o : s->objects_)
            if (o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

GameObject* Engine::FindByName(std::string_view name) const {
    for (auto& s : scenes_)
        for (auto& o : s->objects_)
            if (o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void Engine::MoveToScene(GameObject* o, Scene* target) {
    std::vector<GameObject*> subtree{o};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (auto* ch : subtree[i]->children_) subtree.push_back(ch);
    for (auto* x : subtree) {
        Scene* from = x->scene_;
        if (from == target) continue;
        for (auto it = from->objects_.begin(); it != from->objects_.end(); ++it) {
            if (it->get() == x) {
                target->objects_.push_back(std::move(*it));
                from->objects_.erase(it);
                break;
            }
        }
        x->scene_ = target;
    }
}

double Engine::TimeSinceSceneLoad(const GameObject* o) const {
    const Scene* s = o ? o->scene() : activeScene_;
    return s ? time_.time - s->loadTime() : time_.time;
}

// ---- scenes ----

Scene* Engine::GetSceneByPath(std::string_view path) const {
    for (auto& s : scenes_)
        if (s->path() == path) return s.get();
    return nullptr;
}

bool Engine::SetActiveScene(Scene* s) {
    if (!s || !s->loaded_) return false;
    activeScene_ = s;
    return true;
}

Scene* Engine::AddScene(std::unique_ptr<Scene> s) {
    Scene* raw = s.get();
    raw->loaded_ = true;
    raw->loadTime_ = time_.time;
    scenes_.push_back(std::move(s));
    if (!activeScene_) activeScene_ = raw;
    return raw;
}

Scene* Engine::CreateEmptyScene(const std::string& path) {
    int index = sceneSource_ ? sceneSource_->BuildIndexForPath(path) : -1;
    return AddScene(std::make_unique<Scene>(path, index));
}

std::string Engine::PathForBuildIndex(int index) const {
    return sceneSource_ ? sceneSource_->PathForBuildIndex(index) : std::string();
}

std::shared_ptr<AsyncOperation> Engine::Enqueue(AsyncOperation::Kind kind, std::string path) {
    auto op = std::make_shared<AsyncOperation>();
    op->kind = kind;
    op->path = std::move(path);
    pending_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& path) {
    return Enqueue(AsyncOperation::Kind::Load, path);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    std::string path = PathForBuildIndex(buildIndex);
    if (path.empty()) Log::Error("Scene with build index " + std::to_string(buildIndex) + " does not exist");
    return Enqueue(AsyncOperation::Kind::Load, path);
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(const std::string& path) {
    return Enqueue(AsyncOperation::Kind::Unload, path);
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(int buildIndex) {
    for (auto& s : scenes_)
        if (s->buildIndex() == buildIndex) return UnloadSceneAsync(s->path());
    return UnloadSceneAsync(PathForBuildIndex(buildIndex));
}

void Engine::CompletePendingOperations() {
    // Operations requested while these complete (by a sequence that resumes) wait for the next frame.
    auto ops = std::move(pending_);
    pending_.clear();
    for (auto& op : ops) {
        if (op->kind == AsyncOperation::Kind::Load)
            CompleteLoad(*op);
        else
            CompleteUnload(*op);
        op->isDone = true;
        sequences_.OnOperationDone(*op);
    }
}

Scene* Engine::LoadSceneNow(const std::string& path) {
    AsyncOperation op;
    op.path = path;
    CompleteLoad(op);
    op.isDone = true;
    return op.failed ? nullptr : GetSceneByPath(path);
}

void Engine::CompleteLoad(AsyncOperation& op) {
    int index = sceneSource_ ? sceneSource_->BuildIndexForPath(op.path) : -1;
    auto scene = std::make_unique<Scene>(op.path, index);
    bool ok = sceneSource_ && !op.path.empty() && sceneSource_->Build(op.path, *scene);
    if (!ok) {
        if (!sceneSource_) Log::Error("Cannot load scene '" + op.path + "': no scene source");
        op.failed = true;
        // A broken scene is loaded empty, so that the sequences waiting on it go on.
        for (auto& o : scene->objects_) o->MarkDestroyedRecursive();
        scene->objects_.clear();
    }
    Scene* s = AddScene(std::move(scene));
    // The whole scene is built: now its objects come alive, roots in order.
    for (auto& o : s->objects_) o->constructing_ = false;
    auto roots = s->roots();
    for (auto* r : roots)
        if (!r->IsDestroyed()) r->OnHierarchyActiveChanged();
}

void Engine::DestroySceneObjects(Scene& s) {
    auto roots = s.roots();
    for (auto* r : roots) Destroy(r);
}

void Engine::CompleteUnload(AsyncOperation& op) {
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
        if ((*it)->path() != op.path) continue;
        Scene* s = it->get();
        DestroySceneObjects(*s);
        s->loaded_ = false;
        sceneGraveyard_.push_back(std::move(*it));
        scenes_.erase(it);
        if (activeScene_ == s) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
        return;
    }
    op.failed = true;
    Log::Warning("Cannot unload scene '" + op.path + "': it is not loaded");
}

// ---- sequences on components ----

SequenceHandle Component::StartSequence(Sequence s) { return Engine::Get().sequences().Start(this, std::move(s)); }

void Component::StopSequence(SequenceHandle& h) {
    if (h) Engine::Get().sequences().Stop(h);
    h = {};
}

void Component::StopAllSequences() { Engine::Get().sequences().StopAllOf(this); }

}  // namespace pel
