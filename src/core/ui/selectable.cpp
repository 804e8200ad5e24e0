/*
 * Keeps the pointer state of a control, tints its graphic to match, and finds the neighbour that a
 * directional move leads to. Enabled controls sit in one shared list, which OnEnable and OnDisable
 * maintain and the geometric search reads through AllSelectables. The pointer handlers set flags,
 * play sounds and may move the selection, but they leave the colour alone: ApplyTint works out the
 * state afresh at each late update. The selection itself lives in EventSystem::current, which may
 * be null, so the code that reads or changes it checks for that first.
 */
#include "core/ui/selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ui/event_system.h"
#include "core/ui/operations.h"
#include "core/ui/ui_layout.h"
#include "core/ui/ui_sounds.h"

namespace pel {

PEL_REGISTER_COMPONENT(Selectable) {
    type.Field("interactable", &Selectable::interactable);
    type.Field("navigation", &Selectable::navigation);
    type.Field("selectOnUp", &Selectable::selectOnUp);
    type.Field("selectOnDown", &Selectable::selectOnDown);
    type.Field("selectOnLeft", &Selectable::selectOnLeft);
    type.Field("selectOnRight", &Selectable::selectOnRight);
    type.Field("targetGraphic", &Selectable::targetGraphic);
    type.Field("colorTint", &Selectable::colorTint);
    type.Field("normalColor", &Selectable::normalColor);
    type.Field("highlightedColor", &Selectable::highlightedColor);
    type.Field("pressedColor", &Selectable::pressedColor);
    type.Field("selectedColor", &Selectable::selectedColor);
    type.Field("disabledColor", &Selectable::disabledColor);
    type.State("state", [](const Selectable& s) { return EnumToString(s.currentState()); });
}

PEL_REGISTER_OPERATION(Selectable, "Select", &Selectable::Select);

namespace {

// A function-local static is built on first use, so the list is ready however early a control is
// enabled. Its order is the order of enabling, which also settles ties in FindSelectable.
std::vector<Ref<Selectable>>& Enabled() {
    static std::vector<Ref<Selectable>> list;
    return list;
}

Vec2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

bool AllowsHorizontal(NavigationMode m) { return m == NavigationMode::Horizontal || m == NavigationMode::Automatic; }
bool AllowsVertical(NavigationMode m) { return m == NavigationMode::Vertical || m == NavigationMode::Automatic; }

// An unset, disabled or inactive neighbour ends the move here; the search does not go on to a
// control beyond it or fall back to geometry.
Selectable* ExplicitTarget(const Ref<Selectable>& r) { return r && r->isActiveAndEnabled() ? r.get() : nullptr; }

}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && IsOnShownCanvas(gameObject());
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current.get()) es->SetSelectedGameObject(gameObject());
}

bool Selectable::IsSelected() const {
    EventSystem* es = EventSystem::current.get();
    return es && es->currentSelectedGameObject() == gameObject();
}

// The order of the tests is the priority. A press usually selects the control too, so Pressed has
// to come before Selected or it would not show; after release the same control reads Selected even
// with the pointer still inside. Disabled follows the `interactable` field alone, not the wider
// IsInteractable test.
SelectionState Selectable::currentState() const {
    if (!interactable) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (IsSelected()) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// May return null when no target is set and the object has no UiImage, so callers must check.
UiImage* Selectable::graphic() const { return targetGraphic ? targetGraphic.get() : GetComponent<UiImage>(); }

Rect Selectable::screenRect() const { return ScreenRectOf(gameObject()); }

Selectable* Selectable::FindSelectable(Vec2 direction) const {
    float len = direction.Length();
    // A zero vector points nowhere, and dividing by its length below would give NaN.
    if (len <= 0) return nullptr;
    Vec2 dir = direction / len;
    // Start from the point of this control's edge that faces the direction, so a neighbour overlapping
    // the centre line but behind that edge is not picked.
    Rect own = screenRect();
    // Dividing by the larger component stretches the direction onto the border of the rect. For a
    // control 80 by 40 centred at (140, 120), moving right starts at (180, 120), and an exact
    // diagonal up and right starts at the corner (180, 140).
    float m = std::max(std::fabs(dir.x), std::fabs(dir.y));
    Vec2 from = Centre(own) + Vec2{dir.x / m * own.width * 0.5f, dir.y / m * own.height * 0.5f};
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (Selectable* s : AllSelectables()) {
        if (s == this || s->navigation == NavigationMode::None || !s->IsInteractable()) continue;
        Vec2 v = Centre(s->screenRect()) - from;
        float d = Dot(dir, v);
        // Drops centres behind or exactly beside the start point. It also guarantees that v is not
        // zero, so the division below is sound.
        if (d <= 0) continue;
        // A centre 100 straight ahead scores 100 / 10000 = 0.01. One at 60 ahead and 60 aside
        // scores 60 / 7200, about 0.0083, and loses; at 40 and 40 it scores 40 / 3200 = 0.0125 and
        // wins.
        float score = d / Dot(v, v);
        // The strict comparison keeps the earlier enabled control when two score the same.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

Selectable* Selectable::FindSelectableOnLeft() const {
    if (navigation == NavigationMode::Explicit) return ExplicitTarget(selectOnLeft);
    return AllowsHorizontal(navigation) ? FindSelectable({-1, 0}) : nullptr;
}
Selectable* Selectable::FindSelectableOnRight() const {
    if (navigation == NavigationMode::Explicit) return ExplicitTarget(selectOnRight);
    return AllowsHorizontal(navigation) ? FindSelectable({1, 0}) : nullptr;
}
Selectable* Selectable::FindSelectableOnUp() const {
    if (navigation == NavigationMode::Explicit) return ExplicitTarget(selectOnUp);
    return AllowsVertical(navigation) ? FindSelectable({0, 1}) : nullptr;
}
Selectable* Selectable::FindSelectableOnDown() const {
    if (navigation == NavigationMode::Explicit) return ExplicitTarget(selectOnDown);
    return AllowsVertical(navigation) ? FindSelectable({0, -1}) : nullptr;
}

std::vector<Selectable*> Selectable::AllSelectables() {
    auto& list = Enabled();
    // Refs whose object is gone must go first, because the loop below dereferences each entry.
    std::erase_if(list, [](const Ref<Selectable>& r) { return !r; });
    std::vector<Selectable*> out;
    for (auto& r : list)
        if (r->isActiveAndEnabled()) out.push_back(r.get());
    return out;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Set even when the control is not interactable, so it shows as highlighted at once if it
    // becomes interactable under a resting pointer.
    pointerInside_ = true;
    // The hover sound comes before the selection it may cause, which has a sound of its own.
    if (IsInteractable()) PlayUiSound(UiSound::Hover, gameObject());
    EventSystem* es = EventSystem::current.get();
    if (es && es->selectOnPointerEnter && navigation != NavigationMode::None && IsInteractable())
        es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

void Selectable::OnSelect(BaseEventData&) { PlayUiSound(UiSound::Select, gameObject()); }

void Selectable::OnPointerDown(PointerEventData&) {
    EventSystem* es = EventSystem::current.get();
    if (es && navigation != NavigationMode::None && IsInteractable()) es->SetSelectedGameObject(gameObject());
    // Outside the condition above, so a control with navigation None still looks pressed although
    // the press does not select it.
    pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }

// The finders are virtual, so a derived control can redirect or block a direction by overriding
// them, without replacing this method.
void Selectable::OnMove(AxisEventData& e) {
    switch (e.moveDir) {
        case MoveDirection::Left: Navigate(FindSelectableOnLeft()); break;
        case MoveDirection::Right: Navigate(FindSelectableOnRight()); break;
        case MoveDirection::Up: Navigate(FindSelectableOnUp()); break;
        case MoveDirection::Down: Navigate(FindSelectableOnDown()); break;
        case MoveDirection::None: break;
    }
}

void Selectable::Navigate(Selectable* target) {
    // Null means there is no neighbour that way, and the selection stays where it is.
    if (!target || !target->isActiveAndEnabled()) return;
    if (EventSystem* es = EventSystem::current.get()) es->SetSelectedGameObject(target->gameObject());
}

void Selectable::OnEnable() {
    auto& list = Enabled();
    // The search keeps a control from being listed twice if it is enabled again while still in the
    // list.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    ApplyTint();
}

void Selectable::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Selectable>& r) { return !r || r.get() == this; });
    // Without these resets, a control disabled in the middle of a press would still read as
    // pressed when enabled again.
    pointerInside_ = false;
    pointerDown_ = false;
    if (UiImage* g = graphic(); g && colorTint) g->tint = normalColor;
}

void Selectable::OnLateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
    // With colorTint off the graphic's tint is never written here, so other code can own it; with
    // it on, a tint set elsewhere is overwritten at the next late update.
    if (!colorTint) return;
    UiImage* g = graphic();
    if (!g) return;
    switch (currentState()) {
        case SelectionState::Normal: g->tint = normalColor; break;
        case SelectionState::Highlighted: g->tint = highlightedColor; break;
        case SelectionState::Pressed: g->tint = pressedColor; break;
        case SelectionState::Selected: g->tint = selectedColor; break;
        case SelectionState::Disabled: g->tint = disabledColor; break;
    }
}

}  // namespace pel
