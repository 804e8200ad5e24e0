#pragma once
// The controls page of the pause menu: one button per entry (an action or one walking direction) and
// device, showing what is bound to it. Pressing one shows the remap screen ("Press a key for ...") and
// the next key (or controller button) pressed becomes the entry's binding, by the rules of
// binding_remap.h; a refused choice says why on the page. Escape (the controller's Back) or waiting
// `listenSeconds` cancels, except for the menu entry itself, where Escape and Back are keys like any
// other. Every accepted remap and the reset to the defaults are saved at once in the player's
// "input-bindings.json", so they hold in the next run.
//
// While the remap screen is shown the pause menu counts as open and no control of the page is selected,
// so the key being chosen neither walks the robot nor moves through the menu.
#include <string>

#include "core/object.h"
#include "ui/binding_remap.h"

namespace pel {

class ControlsPage;
class TextLabel;

class ControlBinding : public Component {
public:
    // ---- set on the scene object ----
    std::string action;  // "Horizontal", "Use", ...
    int direction = 0;   // +1 / -1 for a side of an axis
    bool controller = false;

    BindingSlot slot() const;
    // The button's click: asks the page for a new key.
    void Remap();

    void OnUpdate() override;
};

class ControlsPage : public Component {
public:
    // ---- set on the scene object ----
    Ref<GameObject> remapScreen;  // shown while waiting for a key
    Ref<TextLabel> prompt;        // on the remap screen
    Ref<TextLabel> status;        // what the last remap did
    float listenSeconds = 5;

    // The entry waiting for a key; none when not listening.
    Ref<ControlBinding> listening;
    double listenStart = 0;
    int64_t listenFrame = 0;

    void Listen(ControlBinding* entry);
    // Tries the choice on the listening entry; false when it was refused (the reason is in `status`).
    bool Choose(const Binding& chosen);
    void Cancel();
    void ResetToDefaults();

    void OnDisable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void Say(const std::string& text);
    void StopListening();
    bool closeScreen_ = false;
};

}  // namespace pel
