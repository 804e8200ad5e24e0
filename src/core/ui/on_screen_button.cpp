/*
 * Turns pointer presses into values on a virtual control of the input system. Enabling or pressing
 * obtains that control through EnsureControl, the pointer handlers and OnDisable write to it
 * through Feed, and OnDestroy removes it.
 */
#include "core/ui/on_screen_button.h"

#include "core/input/input_system.h"

namespace pel {

PEL_REGISTER_COMPONENT(OnScreenButton) {
    type.Field("action", &OnScreenButton::action);
    type.Field("inputPlayer", &OnScreenButton::inputPlayer);
    type.Field("pressedValue", &OnScreenButton::pressedValue);
    type.State("held", [](const OnScreenButton& b) { return b.isHeld(); });
}

bool OnScreenButton::EnsureControl() {
    if (!InputSystem::Exists()) return false;
    InputSystem& input = InputSystem::Get();
    // Code may change the action after the button was made; follow it.
    if (action != boundAction_ || inputPlayer != boundPlayer_) {
        if (control_ >= 0) input.RemoveVirtualControl(control_);
        control_ = -1;
        triedAction_ = false;
    }
    if (control_ >= 0) return true;
    if (triedAction_) return false;  // an unknown action is reported once, not on every press
    // Set before the attempt, so a failed one is not repeated until action or inputPlayer changes.
    triedAction_ = true;
    boundAction_ = action;
    boundPlayer_ = inputPlayer;
    control_ = input.AddVirtualControl(inputPlayer, action);
    return control_ >= 0;
}

void OnScreenButton::OnEnable() {
    if (EnsureControl()) InputSystem::Get().SetVirtualControlEnabled(control_, true);
}

void OnScreenButton::OnDisable() {
    // Zeroed first, because a disabled component gets no pointer-up to end the press.
    Feed(0);
    if (control_ >= 0 && InputSystem::Exists()) InputSystem::Get().SetVirtualControlEnabled(control_, false);
}

void OnScreenButton::OnDestroy() {
    if (control_ >= 0 && InputSystem::Exists()) InputSystem::Get().RemoveVirtualControl(control_);
    control_ = -1;
}

void OnScreenButton::OnPointerDown(PointerEventData&) { Feed(pressedValue); }

void OnScreenButton::OnPointerUp(PointerEventData&) { Feed(0); }

void OnScreenButton::Feed(float value) {
    held_ = value != 0;
    // Only a nonzero value may bind: -1 calls EnsureControl, while 0 goes to the existing control,
    // so a release still reaches the one pressed if action changed meanwhile.
    if ((held_ ? EnsureControl() : control_ >= 0) && InputSystem::Exists())
        InputSystem::Get().SetVirtualControlValue(control_, value);
}

}  // namespace pel
