/*
 * Keeps world transforms, active states and component calls in step with the object hierarchy.
 * Changing a local value or a parent only marks the subtree stale; the next read recomputes world
 * values down from the nearest fresh ancestor. Activity changes travel from the changed object to
 * its children: the first activation runs OnCreate and then OnEnable component by component, and
 * later changes only pair OnEnable with OnDisable. These calls can destroy the object, so its
 * state is tested again after them. While an object is constructing, activity changes deliver
 * nothing until FinishConstruction.
 */
#include "core/object.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/engine.h"
#include "core/registry.h"
#include "core/scene.h"

namespace pel {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

struct Turn {
    float c = 1, s = 0;
};

// Cosine and sine of a rotation in degrees. Turned objects mostly keep their angle from frame to frame,
// so recent angles are remembered by their exact bits (the same bits always give the same answer).
Turn TurnOf(float deg) {
    // A fresh entry is already correct for +0 degrees, so no empty flag is needed: any other angle
    // has different bits and misses.
    struct Entry {
        uint32_t bits = 0;  // +0 degrees: cos 1, sin 0
        Turn turn;
    };
    thread_local std::array<Entry, 64> recent;
    const auto bits = std::bit_cast<uint32_t>(deg);
    // The product wraps at 32 bits and the shift keeps its top 6, giving a slot from 0 to 63 to
    // match the array size. Angles that share a slot overwrite each other, which costs a
    // recomputation but never a wrong answer.
    Entry& e = recent[(bits * 2654435761u) >> 26];
    if (e.bits != bits) {
        float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
        e = {bits, {c, s}};
    }
    return e.turn;
}

// Scales, then rotates, then translates; z is scaled and moved but not rotated. With scale 2, 90
// degrees and position (10, 0), local (1, 0) scales to (2, 0), turns to about (0, 2) and lands at
// about (10, 2).
Vec3 Apply(Vec3 local, Vec3 pos, float rotDeg, Vec3 scale) {
    float sx = local.x * scale.x, sy = local.y * scale.y;
    if (rotDeg == 0) return {pos.x + sx, pos.y + sy, pos.z + local.z * scale.z};
    const Turn t = TurnOf(rotDeg);
    const float c = t.c, s = t.s;
    return {pos.x + c * sx - s * sy, pos.y + s * sx + c * sy, pos.z + local.z * scale.z};
}

// Undoes Apply in reverse order: subtract the position, rotate by the opposite angle, divide by
// the scale. An axis with zero scale gives 0, since its local value cannot be recovered and
// dividing would give an infinity or NaN.
Vec3 Unapply(Vec3 world, Vec3 pos, float rotDeg, Vec3 scale) {
    float dx = world.x - pos.x, dy = world.y - pos.y;
    if (rotDeg != 0) {
        const Turn t = TurnOf(rotDeg);
        const float c = t.c, s = t.s;
        float rx = c * dx + s * dy, ry = -s * dx + c * dy;
        dx = rx;
        dy = ry;
    }
    auto div = [](float v, float d) { return d == 0 ? 0.f : v / d; };
    return {div(dx, scale.x), div(dy, scale.y), div(world.z - pos.z, scale.z)};
}

// Compares bits rather than values, so going from 0 to -0 counts as a change while storing the
// same NaN again does not.
bool SameBits(Vec3 a, Vec3 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}
}  // namespace

// ---- Transform ----

void Transform::MarkStaleSubtree() {
    stale_ = true;
    for (GameObject* ch : owner_->children())
        if (!ch->transform().stale_) ch->transform().MarkStaleSubtree();
}

void Transform::Refresh() const {
    GameObject* p = owner_->parent();
    if (!p) {
        worldPosition_ = localPosition_;
        worldRotationZ_ = localRotationZ_;
        worldScale_ = localScale_;
    } else {
        const Transform& pt = p->transform();
        // The parent is brought up to date first, so a fresh transform never sits under a stale
        // one. MarkStaleSubtree depends on this when it stops at a child that is already stale.
        if (pt.stale_) pt.Refresh();
        worldPosition_ = Apply(localPosition_, pt.worldPosition_, pt.worldRotationZ_, pt.worldScale_);
        // Angles add and scales multiply axis by axis, so the shear that an unevenly scaled parent
        // would give a turned child is not represented.
        worldRotationZ_ = pt.worldRotationZ_ + localRotationZ_;
        Vec3 ps = pt.worldScale_;
        worldScale_ = {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
    }
    stale_ = false;
}

void Transform::SetLocalPosition(Vec3 p) {
    if (SameBits(p, localPosition_)) return;  // nothing moves, so the world values still hold
    localPosition_ = p;
    MarkStale();
}

void Transform::SetLocalRotationZ(float deg) {
    if (std::bit_cast<uint32_t>(deg) == std::bit_cast<uint32_t>(localRotationZ_)) return;
    localRotationZ_ = deg;
    MarkStale();
}

void Transform::SetLocalScale(Vec3 s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    MarkStale();
}

void Transform::SetPosition(Vec3 world) {
    GameObject* p = owner_->parent();
    if (!p) {
        SetLocalPosition(world);
    } else {
        const Transform& pt = p->transform();
        // On an axis where the parent's scale is 0 the local value becomes 0, and the object stays
        // at the parent's coordinate there.
        SetLocalPosition(Unapply(world, pt.position(), pt.rotationZ(), pt.lossyScale()));
    }
}

void Transform::SetRotationZ(float deg) {
    GameObject* p = owner_->parent();
    SetLocalRotationZ(p ? deg - p->transform().rotationZ() : deg);
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Apply(local, position(), rotationZ(), lossyScale()); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Unapply(world, position(), rotationZ(), lossyScale());
}

// ---- GameObject ----

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    if (IsDestroyed()) return false;
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || IsDestroyed()) return;
    activeSelf_ = on;
    OnHierarchyActiveChanged();
}

void GameObject::OnHierarchyActiveChanged() {
    if (IsDestroyed() || constructing_) return;
    bool active = activeInHierarchy();
    if (active && !createCalled_) {
        // Set before any call runs: RefreshEnabledState sends no OnEnable without it, and a nested
        // activity change from inside OnCreate must not start creation again.
        createCalled_ = true;
        // Index loop: a creation call may add components to its own object.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->IsDestroyed()) continue;
            Engine::Guard("OnCreate", [c] { c->OnCreate(); });
            if (IsDestroyed()) return;
            // Enabling follows straight after this component's own OnCreate, so its OnEnable can
            // run before later components have been created.
            c->RefreshEnabledState();
            if (IsDestroyed()) return;
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            components_[i]->RefreshEnabledState();
            if (IsDestroyed()) return;
        }
    }
    // Iterates over a copy, because the calls made below may re-parent objects and so change
    // children_ during the loop.
    auto kids = children_;
    for (auto* ch : kids) {
        if (ch->IsDestroyed()) continue;
        ch->OnHierarchyActiveChanged();
    }
}

// Searches direct children only; among equal names the first in sibling order wins.
GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto* ch : children_)
        if (!ch->IsDestroyed() && ch->name_ == name) return ch;
    return nullptr;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    transform_.MarkStale();
}

void GameObject::SetParent(GameObject* p, bool keepWorldPosition) {
    if (p == parent_ || p == this || IsDestroyed()) return;
    for (GameObject* a = p; a; a = a->parent_)
        if (a == this) return;  // would make a cycle
    // World values must be read before detaching, since afterwards they would be worked out
    // without the old parent.
    Vec3 world = position();
    float worldRot = transform_.rotationZ();
    bool wasActive = activeInHierarchy();
    DetachFromParent();
    if (p) {
        parent_ = p;
        p->children_.push_back(this);
        transform_.MarkStale();
        // Becoming a root leaves the scene unchanged; only a new parent in another scene moves the
        // object.
        if (p->scene_ != scene_) Engine::Get().MoveToScene(this, p->scene_);
    }
    // Only position and rotation are restored. The local scale is left alone, so the world scale
    // can change under a differently scaled parent.
    if (keepWorldPosition) {
        transform_.SetPosition(world);
        transform_.SetRotationZ(worldRot);
    }
    // Compares the state before and after the whole move, so going from one active parent to
    // another sends no OnDisable and OnEnable pair.
    if (wasActive != activeInHierarchy()) OnHierarchyActiveChanged();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    // Looks up the dynamic type, as the static type here is just Component. An unregistered type
    // leaves this null.
    if (!raw->typeInfo_) raw->typeInfo_ = Registry::Get().Find(typeid(*raw));
    components_.push_back(std::move(c));
    Engine::Get().RegisterComponent(raw);
    if (createCalled_ && activeInHierarchy()) {
        Engine::Guard("OnCreate", [raw] { raw->OnCreate(); });
        if (!raw->IsDestroyed()) raw->RefreshEnabledState();
    }
    return raw;
}

// Takes ownership like AddComponent, but uses the type the caller supplies, does not register the
// component with the engine and runs no calls.
Component* GameObject::AttachWhileConstructing(std::unique_ptr<Component> c, const TypeInfo* type) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->typeInfo_ = type;
    components_.push_back(std::move(c));
    return raw;
}

void GameObject::FinishConstruction() {
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // The flag is cleared in the whole subtree before any call runs; a child still marked as
        // constructing would be passed over by OnHierarchyActiveChanged.
        o->constructing_ = false;
        for (auto* ch : o->children_) stack.push_back(ch);
    }
    OnHierarchyActiveChanged();
}

// ---- Component ----

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    RefreshEnabledState();
}

// Compares the state the component should be in with the one last delivered and sends at most one
// call, so repeated use without a change does nothing. The flag flips before the call, so a
// component that disables itself inside OnEnable still gets its matching OnDisable.
void Component::RefreshEnabledState() {
    if (IsDestroyed()) return;
    bool should = enabled_ && gameObject_->createCalled_ && gameObject_->activeInHierarchy();
    if (should && !enableCalled_) {
        enableCalled_ = true;
        Engine::Guard("OnEnable", [this] { OnEnable(); });
    } else if (!should && enableCalled_) {
        enableCalled_ = false;
        Engine::Guard("OnDisable", [this] { OnDisable(); });
    }
}

// ---- Scene ----

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->parent()) out.push_back(o.get());
    return out;
}

// Names need not be unique; the first matching root in the scene's object order is returned.
GameObject* Scene::FindRoot(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->parent() && o->name() == name) return o.get();
    return nullptr;
}

}  // namespace pel
