/*
 * Keeps an on/off state in step with a stored setting and a button picture, and offers operations
 * that copy the state into the game. Toggle flips and stores the state, then runs the bound
 * operations, which take no argument and read `isToggled`. OnEnable and OnStart reload the state
 * from the settings, and OnUpdate picks the sprite from it. The operations only set static flags
 * and modes; they store nothing themselves.
 */
#include "ui/button_toggle.h"

#include "core/application.h"
#include "core/registry.h"
#include "core/ui/ui_image.h"
#include "environment/simplify_visuals.h"
#include "player/player_input.h"
#include "progress/settings.h"

namespace pel {

PEL_REGISTER_COMPONENT(ButtonToggle) {
    type.Field("settingsKey", &ButtonToggle::settingsKey);
    type.Field("defaultValue", &ButtonToggle::defaultValue);
    type.Field("spriteOn", &ButtonToggle::spriteOn);
    type.Field("spriteOff", &ButtonToggle::spriteOff);
    type.Field("invokeToggled", &ButtonToggle::invokeToggled);
    type.Field("invokeEnable", &ButtonToggle::invokeEnable);
    type.State("isToggled", [](const ButtonToggle& t) { return t.isToggled; });
}

PEL_REGISTER_OPERATION(ButtonToggle, "Toggle", &ButtonToggle::Toggle);
PEL_REGISTER_OPERATION(ButtonToggle, "ToggleFullscreen", &ButtonToggle::ToggleFullscreen);
PEL_REGISTER_OPERATION(ButtonToggle, "CheckFullscreen", &ButtonToggle::CheckFullscreen);
PEL_REGISTER_OPERATION(ButtonToggle, "ToggleOnScreenInput", &ButtonToggle::ToggleOnScreenInput);
PEL_REGISTER_OPERATION(ButtonToggle, "ToggleEnableDecorations", &ButtonToggle::ToggleEnableDecorations);
PEL_REGISTER_OPERATION(ButtonToggle, "ToggleEnableBackground", &ButtonToggle::ToggleEnableBackground);
PEL_REGISTER_OPERATION(ButtonToggle, "ToggleEnableWeather", &ButtonToggle::ToggleEnableWeather);
PEL_REGISTER_OPERATION(ButtonToggle, "ToggleEnableWater", &ButtonToggle::ToggleEnableWater);
PEL_REGISTER_OPERATION(ButtonToggle, "ToggleEnableTransitionFX", &ButtonToggle::ToggleEnableTransitionFX);

// The default is turned into the same 1 or 0 that Toggle writes. A stored 2 or -1 therefore reads
// as off.
bool ButtonToggle::ReadStored() const { return Settings::GetInt(settingsKey, defaultValue ? 1 : 0) == 1; }

void ButtonToggle::Toggle() {
    // The flip has to come before the event, because the bound operations apply the current
    // `isToggled`; invoked earlier, they would apply the old state.
    isToggled = !isToggled;
    Settings::SetInt(settingsKey, isToggled ? 1 : 0);
    invokeToggled.Invoke();
}

void ButtonToggle::OnEnable() {
    invokeEnable.Invoke();
    isToggled = ReadStored();
}

void ButtonToggle::OnStart() {
    image = GetComponent<UiImage>();
    isToggled = ReadStored();
}

void ButtonToggle::OnUpdate() {
    // Set each frame, so a state changed by any route, such as CheckFullscreen, shows without a
    // separate refresh.
    if (UiImage* i = image.get()) i->sprite = isToggled ? spriteOn : spriteOff;
}

void ButtonToggle::ToggleFullscreen() { Application::fullScreen = isToggled; }
// The one operation that goes the other way: it reads the game's state into the button.
void ButtonToggle::CheckFullscreen() { isToggled = Application::fullScreen; }

void ButtonToggle::ToggleOnScreenInput() {
    // On selects MOUSE and off selects CONTROLLER; no other mode is set from here.
    PlayerInput::inputMode = isToggled ? PlayerInput::InputMode::MOUSE : PlayerInput::InputMode::CONTROLLER;
}

void ButtonToggle::ToggleEnableDecorations() {
    SimplifyVisuals::isDecorationsEnabled = isToggled;
    SimplifyVisuals::settingsChanged = true;
    // Decorations raise a second flag of their own besides the general one, unlike the other
    // visual toggles.
    SimplifyVisuals::decorationsSettingChanged = true;
}

void ButtonToggle::ToggleEnableBackground() {
    SimplifyVisuals::isBackgroundEnabled = isToggled;
    SimplifyVisuals::settingsChanged = true;
}

void ButtonToggle::ToggleEnableWeather() {
    SimplifyVisuals::isWeatherEnabled = isToggled;
    SimplifyVisuals::settingsChanged = true;
}

void ButtonToggle::ToggleEnableWater() {
    SimplifyVisuals::isWaterEnabled = isToggled;
    SimplifyVisuals::settingsChanged = true;
}

void ButtonToggle::ToggleEnableTransitionFX() {
    SimplifyVisuals::isTransitionFXEnabled = isToggled;
    SimplifyVisuals::settingsChanged = true;
}

}  // namespace pel
