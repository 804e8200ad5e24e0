/*
 * Polls the touch count every frame and, while a finger is down in any other input mode, has
 * PlayerInput show the controls.
 */
#include "ui/touch_device_detector.h"

#include "core/input/input_system.h"
#include "core/registry.h"
#include "player/player_input.h"

namespace pel {

PEL_REGISTER_COMPONENT(TouchDeviceDetector) {}

void TouchDeviceDetector::OnUpdate() {
    if (!InputSystem::Exists() || InputSystem::Get().touchCount() == 0) return;
    if (PlayerInput::inputMode != PlayerInput::InputMode::MOUSE) PlayerInput::ShowOnScreenInput();
}

}  // namespace pel
