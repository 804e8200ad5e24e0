/*
 * Turns pointer and submit events into the button's click, press and release events, with
 * pressReported_ shared by the down, up and disable handlers so that a reported press gets one
 * release.
 */
#include "core/ui/button.h"

#include "core/ui/ui_sounds.h"

namespace pel {

PEL_REGISTER_COMPONENT(Button) {
    type.Inherit<Selectable>();
    type.Field("onClick", &Button::onClick);
    type.Field("onPress", &Button::onPress);
    type.Field("onRelease", &Button::onRelease);
}

PEL_REGISTER_OPERATION(Button, "Click", &Button::Click);

void Button::Click() {
    if (!IsInteractable()) return;
    PlayUiSound(UiSound::Press, gameObject());
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::OnSubmit(BaseEventData&) { Click(); }

void Button::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // Set before the handlers run: if one of them leads to OnDisable, the release is still sent.
    pressReported_ = true;
    onPress.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (!pressReported_) return;
    // Cleared first, so a handler that leads to OnDisable cannot cause a second release.
    pressReported_ = false;
    onRelease.Invoke();
}

void Button::OnDisable() {
    Selectable::OnDisable();
    // A button switched off while held still lets go: whatever its press started must end.
    if (pressReported_) {
        pressReported_ = false;
        onRelease.Invoke();
    }
}

}  // namespace pel
