#pragma once
// An on/off option on a menu button. A click flips it, stores it at once under `settingsKey` (1 on,
// 0 off) and runs `invokeToggled`, whose bindings apply it to the game (the operations below). Whenever
// the button is shown it first runs `invokeEnable`, then reads the stored value again, so the stored
// setting always wins over what `invokeEnable` found. The button's own picture shows `spriteOn` or
// `spriteOff`.
#include <string>

#include "core/object.h"
#include "core/scene2d/sprite_ref.h"
#include "core/ui/ui_event.h"

namespace pel {

class UiImage;

class ButtonToggle : public Component {
public:
    // ---- set on the scene object ----
    std::string settingsKey;
    bool defaultValue = false;
    SpriteRef spriteOn, spriteOff;
    UiEvent<> invokeToggled;
    UiEvent<> invokeEnable;

    bool isToggled = false;
    Ref<UiImage> image;

    // The button's click.
    void Toggle();
    // The stored value: exactly 1 is on.
    bool ReadStored() const;

    // What a toggle can apply, bound in `invokeToggled` / `invokeEnable`.
    void ToggleFullscreen();
    void CheckFullscreen();
    void ToggleOnScreenInput();
    void ToggleEnableDecorations();
    void ToggleEnableBackground();
    void ToggleEnableWeather();
    void ToggleEnableWater();
    void ToggleEnableTransitionFX();

    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace pel
