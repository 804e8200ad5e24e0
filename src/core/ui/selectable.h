#pragma once
// The base of interface controls that can be selected, pressed and navigated to: buttons, toggles,
// sliders.
//
// Navigation: with Automatic, a move goes to the control whose centre lies best in that direction from
// this control's edge (nearest and most in line, scored as cos(angle) / distance); Horizontal and
// Vertical allow only that axis; Explicit uses the four neighbours set on the object; None takes no part
// (it is never chosen and a press does not select it). Only interactable controls on shown canvases
// are chosen.
//
// Looks: the target graphic (the UiImage on the same object unless one is set) is tinted by the control's
// state, after all updates of the frame.
#include <vector>

#include "core/object.h"
#include "core/registry.h"
#include "core/ui/ui_image.h"
#include "core/ui/pointer_events.h"

namespace pel {

enum class NavigationMode { None, Horizontal, Vertical, Automatic, Explicit };
PEL_ENUM_NAMES(NavigationMode, {"None", NavigationMode::None}, {"Horizontal", NavigationMode::Horizontal},
               {"Vertical", NavigationMode::Vertical}, {"Automatic", NavigationMode::Automatic},
               {"Explicit", NavigationMode::Explicit})

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
PEL_ENUM_NAMES(SelectionState, {"Normal", SelectionState::Normal}, {"Highlighted", SelectionState::Highlighted},
               {"Pressed", SelectionState::Pressed}, {"Selected", SelectionState::Selected},
               {"Disabled", SelectionState::Disabled})

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    bool interactable = true;
    NavigationMode navigation = NavigationMode::Automatic;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;  // Explicit navigation
    Ref<UiImage> targetGraphic;
    bool colorTint = true;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // `interactable`, enabled, active, and on a shown canvas.
    bool IsInteractable() const;
    // Makes this the selected control of the event system.
    void Select();
    bool IsSelected() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    SelectionState currentState() const;
    UiImage* graphic() const;
    Rect screenRect() const;

    // The control a move in that screen direction leads to, by geometry (see above); null when none.
    Selectable* FindSelectable(Vec2 direction) const;
    virtual Selectable* FindSelectableOnLeft() const;
    virtual Selectable* FindSelectableOnRight() const;
    virtual Selectable* FindSelectableOnUp() const;
    virtual Selectable* FindSelectableOnDown() const;

    // Enabled controls on active objects, in the order they were enabled.
    static std::vector<Selectable*> AllSelectables();

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect(BaseEventData&) override;
    void OnDeselect(BaseEventData&) override {}
    void OnMove(AxisEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

protected:
    void Navigate(Selectable* target);
    void ApplyTint();

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace pel
