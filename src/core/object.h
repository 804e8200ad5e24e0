#pragma once
// Scene objects, their transforms and components, and weak references that read as none once the
// referenced object has been destroyed.
//
// Host rules (see docs/host-rules.md):
// - Destroying an object detaches it from every query at once; its memory is freed at the end of the frame.
// - Creation calls run when an object first becomes active in the hierarchy, after all authored fields are set.
// - The first-frame call runs just before the component's first per-frame call.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/math.h"

namespace pel { class Sequence; struct SequenceHandle; }

namespace pel {

class Scene;
class GameObject;
class Component;
struct TypeInfo;

// Base of everything a reference can point at. The life token expires the moment the object is destroyed.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    bool IsDestroyed() const { return !alive_; }
    std::weak_ptr<void> LifeToken() const { return alive_; }

protected:
    void MarkDestroyed() { alive_.reset(); }

private:
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

// A non-owning reference. Reads as null once its target is destroyed, even before the memory is freed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->LifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; life_.reset(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

// Position, rotation about z and scale relative to the parent. z of the position is the draw depth
// (smaller is nearer the viewer).
//
// The world values are worked out once and kept until this transform or one of its ancestors changes:
// a change marks the object and its descendants stale. A stale object's descendants are always stale
// too, so marking stops at the first one already marked.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    float localRotationZ() const { return localRotationZ_; }  // degrees, counter-clockwise
    void SetLocalRotationZ(float deg);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 position() const {
        if (stale_) Refresh();
        return worldPosition_;
    }
    void SetPosition(Vec3 p);
    float rotationZ() const {
        if (stale_) Refresh();
        return worldRotationZ_;
    }
    void SetRotationZ(float deg);
    Vec3 lossyScale() const {
        if (stale_) Refresh();
        return worldScale_;
    }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    GameObject* gameObject() const { return owner_; }

private:
    friend class GameObject;
    // Marks this transform and every descendant's stale (after a local change or a change of parent).
    void MarkStale() {
        if (!stale_) MarkStaleSubtree();
    }
    void MarkStaleSubtree();
    void Refresh() const;

    GameObject* owner_;
    Vec3 localPosition_{};
    float localRotationZ_ = 0;
    Vec3 localScale_{1, 1, 1};
    mutable bool stale_ = true;
    mutable float worldRotationZ_ = 0;
    mutable Vec3 worldPosition_{};
    mutable Vec3 worldScale_{1, 1, 1};
};

class GameObject final : public Object {
public:
    GameObject(std::string name, Scene* scene);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);

    Scene* scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Vec3 position() const { return transform_.position(); }
    void SetPosition(Vec3 p) { transform_.SetPosition(p); }

    GameObject* parent() const { return parent_; }
    // Re-parents, keeping the world position. A null parent makes the object a root of its scene.
    void SetParent(GameObject* p, bool keepWorldPosition = true);
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* FindChild(std::string_view name) const;
    GameObject* root();

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInParent() const;  // self, then ancestors
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;  // self, then descendants depth first
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Used while a scene, template or clone is being built: no host calls run yet.
    void SetActiveWhileConstructing(bool on) { activeSelf_ = on; }
    Component* AttachWhileConstructing(std::unique_ptr<Component> c, const TypeInfo* type);
    void DetachFromParentForRollback() { DetachFromParent(); }
    // Ends construction of this object and its children and runs their creation calls.
    void FinishConstruction();

    // True while a scene or template is still being built: creation calls wait until it is complete.
    bool isConstructing() const { return constructing_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend class SceneBuilder;
    friend struct SceneBuilderAccess;
    void DetachFromParent();
    void OnHierarchyActiveChanged();
    void MarkDestroyedRecursive();

    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool createCalled_ = false;
    bool constructing_ = false;
    bool destroying_ = false;
    Scene* scene_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    Vec3 position() const { return gameObject_->position(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled_ && !IsDestroyed() && gameObject_->activeInHierarchy(); }

    template <class T>
    T* GetComponent() const { return gameObject_->GetComponent<T>(); }

    void SetEnabledWhileConstructing(bool on) { enabled_ = on; }

    // Timed sequences owned by this component; they stop when it is destroyed.
    SequenceHandle StartSequence(Sequence s);
    void StopSequence(SequenceHandle& h);
    void StopAllSequences();

    // The registered type of this component (for the field registry and the dump); null when unregistered.
    const TypeInfo* typeInfo() const { return typeInfo_; }

    // Host calls. Every one may be overridden; none has to be.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class Registry;
    void RefreshEnabledState();

    GameObject* gameObject_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    bool enabled_ = true;
    bool enableCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool started_ = false;
    bool destroyCalled_ = false;
    bool registered_ = false;  // handed to the engine's phase lists
};

// ---- template implementations ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const GameObject*> stack{this};
    // Depth first, in hierarchy order.
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (!includeInactive && !o->activeInHierarchy()) continue;
        o->GetComponents<T>(out);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

}  // namespace pel
