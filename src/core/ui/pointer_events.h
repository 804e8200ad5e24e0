#pragma once
// Interface events delivered to components. A component receives one by deriving from its handler
// interface; the event system calls every enabled component on the chosen object that implements it.
//
//   class ButtonSoundEventHandler : public Component, public ISelectHandler, public IPointerEnterHandler {
//       void OnSelect(BaseEventData&) override;
//       void OnPointerEnter(PointerEventData&) override;
//   };
//
// Pointer events go to the topmost raycast target under the pointer or, when its object does not handle
// that event, to the nearest parent that does (so a label on a button does not stop the button's click).
// Enter and exit go to every object of the hovered chain that gains or loses the pointer.
#include <utility>
#include <vector>

#include "core/math.h"
#include "core/object.h"

namespace pel {

struct BaseEventData {
    bool used = false;  // a handler may mark the event as dealt with
};

// One pointer: the mouse (id -1) or a finger (its touch id).
struct PointerEventData : BaseEventData {
    static constexpr int kMouseId = -1;
    int pointerId = kMouseId;
    Vec2 position;       // pixels, origin lower-left
    Vec2 delta;          // movement since the last frame
    Vec2 pressPosition;  // where the press began
    Ref<GameObject> pointerEnter;      // the object under the pointer
    Ref<GameObject> pointerPress;      // the object that took the press (gets up and click)
    Ref<GameObject> rawPointerPress;   // the object the press landed on
    Ref<GameObject> pointerDrag;       // the object being dragged
    std::vector<Ref<GameObject>> hovered;  // pointerEnter and its parents that got an enter
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool isTouch() const { return pointerId != kMouseId; }
};

enum class MoveDirection { None, Left, Up, Right, Down };

struct AxisEventData : BaseEventData {
    Vec2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect(BaseEventData&) = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect(BaseEventData&) = 0; };
struct ISubmitHandler { virtual ~ISubmitHandler() = default; virtual void OnSubmit(BaseEventData&) = 0; };
struct IMoveHandler { virtual ~IMoveHandler() = default; virtual void OnMove(AxisEventData&) = 0; };

// Calls f(handler) on every enabled component of `o` (active in the hierarchy) that implements H.
// Returns whether there was one. Components destroyed by an earlier handler are skipped.
template <class H, class F>
bool ExecuteOn(GameObject* o, F&& f) {
    if (!o || o->IsDestroyed() || !o->activeInHierarchy()) return false;
    // Gathered first: a handler may add, disable or destroy components.
    std::vector<std::pair<Ref<Component>, H*>> found;
    for (auto& c : o->components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<H*>(c.get())) found.emplace_back(Ref<Component>(c.get()), h);
    for (auto& [c, h] : found)
        if (c && c->isActiveAndEnabled()) f(*h);
    return !found.empty();
}

// Whether `o` has an enabled component that handles H.
template <class H>
bool CanHandle(const GameObject* o) {
    if (!o || o->IsDestroyed() || !o->activeInHierarchy()) return false;
    for (auto& c : o->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The object itself or its nearest parent that handles H; null when none does.
template <class H>
GameObject* GetEventHandler(GameObject* o) {
    for (GameObject* g = o; g; g = g->parent())
        if (CanHandle<H>(g)) return g;
    return nullptr;
}

// Delivers to GetEventHandler<H>(o); returns the object that handled it.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* o, F&& f) {
    GameObject* target = GetEventHandler<H>(o);
    if (target) ExecuteOn<H>(target, std::forward<F>(f));
    return target;
}

}  // namespace pel
