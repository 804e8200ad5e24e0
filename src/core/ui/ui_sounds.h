#pragma once
// The sounds of the interface controls. The controls say what happened to them (hovered, selected, a
// slider moved, a button pressed); the game decides what is heard by setting one handler. Every
// Selectable, Slider and Button reports here, so any menu built from them sounds alike without wiring.
#include <functional>

namespace pel {

class GameObject;

enum class UiSound {
    Hover,   // the pointer entered an interactable control
    Select,  // a control became the selected one (pointer, navigation or code)
    Slider,  // a slider's value changed with notification
    Press,   // a button was clicked or submitted
};

using UiSoundHandler = std::function<void(UiSound sound, GameObject* control)>;

// One handler at a time; null silences the interface.
void SetUiSoundHandler(UiSoundHandler handler);
// Called by the controls.
void PlayUiSound(UiSound sound, GameObject* control);

}  // namespace pel
