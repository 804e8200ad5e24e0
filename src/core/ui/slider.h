#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the slider, or by moving
// left/right (up/down for a vertical one) while it is selected: one step is 1 with whole numbers and a
// tenth of the range otherwise. With whole numbers the value snaps to the nearest integer, halves to
// the even neighbour.
//
// onValueChanged runs with the new value whenever SetValue (or the player) changes it; setting the value
// it already has runs nothing. The fill and handle rectangles follow the value: the fill's anchors
// stretch from the start to the value, the handle's sit at the value.
//
// `value` is the authored value; code should change it through SetValue so the event runs.
#include "core/ui/rect_transform.h"
#include "core/ui/selectable.h"
#include "core/ui/ui_event.h"

namespace pel {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
PEL_ENUM_NAMES(SliderDirection, {"LeftToRight", SliderDirection::LeftToRight},
               {"RightToLeft", SliderDirection::RightToLeft}, {"BottomToTop", SliderDirection::BottomToTop},
               {"TopToBottom", SliderDirection::TopToBottom})

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float GetValue() const { return Constrain(value); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    float stepSize() const;
    bool isHorizontal() const;
    bool isReversed() const;
    // The value snapped and kept in range.
    float Constrain(float v) const;

    // With Automatic navigation, moves along the slider's own axis change its value instead.
    Selectable* FindSelectableOnLeft() const override;
    Selectable* FindSelectableOnRight() const override;
    Selectable* FindSelectableOnUp() const override;
    Selectable* FindSelectableOnDown() const override;

    void OnMove(AxisEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();
};

}  // namespace pel
