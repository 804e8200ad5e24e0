/*
 * Turns pointer positions and directional moves into a number within limits, and moves the fill
 * and handle anchors to match. Presses and drags go through SetFromPointer and SetNormalizedValue,
 * moves go through OnMove, and both end in Set, which decides whether anything changed and whether
 * to notify. The finder overrides return null along the slider's own axis under Automatic
 * navigation, and OnMove takes that null as leave to step the value.
 */
#include "core/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "core/ui/ui_sounds.h"

namespace pel {

PEL_REGISTER_COMPONENT(Slider) {
    type.Inherit<Selectable>();
    type.Field("minValue", &Slider::minValue);
    type.Field("maxValue", &Slider::maxValue);
    type.Field("wholeNumbers", &Slider::wholeNumbers);
    type.Field("value", &Slider::value);
    type.Field("direction", &Slider::direction);
    type.Field("fillRect", &Slider::fillRect);
    type.Field("handleRect", &Slider::handleRect);
    type.Field("onValueChanged", &Slider::onValueChanged);
}

PEL_REGISTER_OPERATION(Slider, "SetValue", &Slider::SetValue);

float Slider::Constrain(float v) const {
    // Infinity is treated like NaN: in a range of 0 to 1, positive infinity gives 0, not 1.
    if (!std::isfinite(v)) v = minValue;
    // The limits may be given in descending order; Clamp needs them sorted.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = RoundHalfEven(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float next = Constrain(v);
    // The comparison uses the constrained value, so pushing to 1.1 when already at a maximum of 1
    // plays no sound and runs no event. The visuals are still refreshed, since the limits or
    // direction may have changed.
    if (next == value) {
        UpdateVisuals();
        return;
    }
    // Stored and shown before the event runs, so a listener that reads the slider or calls
    // SetValue again works from the new value.
    value = next;
    UpdateVisuals();
    if (notify) {
        PlayUiSound(UiSound::Slider, gameObject());
        onValueChanged.Invoke(value);
    }
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0;
    return Clamp01((GetValue() - minValue) / (maxValue - minValue));
}

// With whole numbers from 0 to 5, a position of 0.3 gives 1.5, which snaps to 2.
void Slider::SetNormalizedValue(float n) { SetValue(Lerp(minValue, maxValue, Clamp01(n))); }

float Slider::stepSize() const { return wholeNumbers ? 1.f : (maxValue - minValue) * 0.1f; }

bool Slider::isHorizontal() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

bool Slider::isReversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

Selectable* Slider::FindSelectableOnLeft() const {
    if (navigation == NavigationMode::Automatic && isHorizontal()) return nullptr;
    return Selectable::FindSelectableOnLeft();
}
Selectable* Slider::FindSelectableOnRight() const {
    if (navigation == NavigationMode::Automatic && isHorizontal()) return nullptr;
    return Selectable::FindSelectableOnRight();
}
Selectable* Slider::FindSelectableOnUp() const {
    if (navigation == NavigationMode::Automatic && !isHorizontal()) return nullptr;
    return Selectable::FindSelectableOnUp();
}
Selectable* Slider::FindSelectableOnDown() const {
    if (navigation == NavigationMode::Automatic && !isHorizontal()) return nullptr;
    return Selectable::FindSelectableOnDown();
}

void Slider::OnMove(AxisEventData& e) {
    // A slider that is not interactable keeps its value but still lets the move navigate away from
    // it.
    if (!IsInteractable()) {
        Selectable::OnMove(e);
        return;
    }
    const float step = stepSize();
    // On a RightToLeft slider from 0 to 1, Left subtracts -0.1, so the value rises by 0.1 and the
    // handle still moves left.
    const float sign = isReversed() ? -1.f : 1.f;
    switch (e.moveDir) {
        case MoveDirection::Left:
            if (isHorizontal() && !FindSelectableOnLeft()) return SetValue(GetValue() - sign * step);
            break;
        case MoveDirection::Right:
            if (isHorizontal() && !FindSelectableOnRight()) return SetValue(GetValue() + sign * step);
            break;
        case MoveDirection::Up:
            if (!isHorizontal() && !FindSelectableOnUp()) return SetValue(GetValue() + sign * step);
            break;
        case MoveDirection::Down:
            if (!isHorizontal() && !FindSelectableOnDown()) return SetValue(GetValue() - sign * step);
            break;
        case MoveDirection::None: return;
    }
    Selectable::OnMove(e);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // Returns before the base call, so the pressed flag is not set either.
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    // Tested for each drag event, so turning `interactable` off halfway through a drag freezes the
    // value.
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vec2 screen) {
    // The track is the area the handle (or else the fill) moves in.
    const GameObject* track = gameObject();
    // The parent is measured because the handle and fill move with the value, and their own rects
    // would shift under the pointer.
    if (handleRect && handleRect->gameObject()->parent())
        track = handleRect->gameObject()->parent();
    else if (fillRect && fillRect->gameObject()->parent())
        track = fillRect->gameObject()->parent();
    Rect r = ScreenRectOf(track);
    // A track from x = 100 with width 200 and a pointer at 150 gives 0.25, or 0.75 when reversed.
    // A track without size gives 0 instead of dividing by zero.
    float along = isHorizontal() ? (r.width > 0 ? (screen.x - r.x) / r.width : 0)
                                 : (r.height > 0 ? (screen.y - r.y) / r.height : 0);
    along = Clamp01(along);
    SetNormalizedValue(isReversed() ? 1 - along : along);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    const bool h = isHorizontal();
    // At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed. Only anchors on the slider's
    // axis are written, so the other axis keeps its authored layout.
    if (RectTransform* f = fillRect.get()) {
        float lo = isReversed() ? 1 - n : 0, hi = isReversed() ? 1 : n;
        (h ? f->anchorMin.x : f->anchorMin.y) = lo;
        (h ? f->anchorMax.x : f->anchorMax.y) = hi;
    }
    if (RectTransform* hr = handleRect.get()) {
        float at = isReversed() ? 1 - n : n;
        (h ? hr->anchorMin.x : hr->anchorMin.y) = at;
        (h ? hr->anchorMax.x : hr->anchorMax.y) = at;
    }
}

// Assigned directly, so correcting an authored value makes no sound and runs no event.
void Slider::OnCreate() { value = Constrain(value); }

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::OnLateUpdate() {
    Selectable::OnLateUpdate();
    // Picks up direct writes to `value`, the limits or the direction, which do not pass through
    // Set.
    UpdateVisuals();
}

}  // namespace pel
