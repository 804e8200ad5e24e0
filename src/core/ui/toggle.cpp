/*
 * Flips a boolean and keeps the check mark's enabled flag equal to it. Click and submit both go
 * through SetIsOn, the only path here that raises the event. Enabling and late updates sync the
 * graphic again, so a direct write to isOn still shows, silently.
 */
#include "core/ui/toggle.h"

namespace pel {

PEL_REGISTER_COMPONENT(Toggle) {
    type.Inherit<Selectable>();
    type.Field("isOn", &Toggle::isOn);
    type.Field("graphic", &Toggle::graphic);
    type.Field("onValueChanged", &Toggle::onValueChanged);
}

PEL_REGISTER_OPERATION(Toggle, "SetIsOn", &Toggle::SetIsOn);

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    // State and graphic change before the event, so a listener reading the toggle sees the new
    // state.
    isOn = on;
    ShowGraphic();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnSubmit(BaseEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnLateUpdate() {
    Selectable::OnLateUpdate();
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (graphic && graphic->enabled() != isOn) graphic->SetEnabled(isOn);
}

}  // namespace pel
