#pragma once
// A push button. A click (pointer down and up over the button) or "Use" while it is selected runs
// onClick; onPress and onRelease follow the pointer going down on it and coming up again (wherever it
// comes up), for buttons that act while held. Nothing runs while the button is not interactable,
// except the release that matches a press already reported.
#include "core/ui/selectable.h"
#include "core/ui/ui_event.h"

namespace pel {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UiEvent<> onClick;
    UiEvent<> onPress;
    UiEvent<> onRelease;

    // What a click does: onClick, when the button is interactable.
    void Click();

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override;

private:
    bool pressReported_ = false;
};

}  // namespace pel
