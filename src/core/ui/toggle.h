#pragma once
// An on/off switch. A click or "Use" while selected flips it; onValueChanged runs with the new state
// whenever it changes through SetIsOn (or a click), not when it is set without notice. The check mark
// `graphic` is shown exactly while the toggle is on.
//
// `isOn` is the authored state; code should change it through SetIsOn so the event runs.
#include "core/ui/selectable.h"
#include "core/ui/ui_event.h"

namespace pel {

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    bool isOn = false;
    Ref<UiImage> graphic;
    UiEvent<bool> onValueChanged;

    bool GetIsOn() const { return isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    void ShowGraphic();
};

}  // namespace pel
