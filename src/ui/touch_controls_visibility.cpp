/*
 * Works out anew each frame, from the state of input, pause menu, camera and map, whether the
 * touch overlay is shown, so none of those has to notify it.
 */
#include "ui/touch_controls_visibility.h"

#include "camera/camera_mouse_pan.h"
#include "core/registry.h"
#include "grid/map.h"
#include "player/player_input.h"
#include "ui/pause_menu.h"

namespace pel {

PEL_REGISTER_COMPONENT(TouchControlsVisibility) {
    type.Field("showOnWorldMap", &TouchControlsVisibility::showOnWorldMap);
    type.State("shown", [](const TouchControlsVisibility& t) { return t.canvas && t.canvas->enabled(); });
}

void TouchControlsVisibility::OnCreate() { canvas = gameObject()->GetComponent<Canvas>(); }

bool TouchControlsVisibility::ShouldShow() const {
    return PlayerInput::inputMode == PlayerInput::InputMode::MOUSE && !PauseMenu::GetIsActive() &&
           !CameraMousePan::isScrolling && (Map::instance || showOnWorldMap);
}

void TouchControlsVisibility::OnUpdate() {
    // Only the canvas is switched; the object stays active, so this update can bring the overlay
    // back.
    if (Canvas* c = canvas.get()) c->SetEnabled(ShouldShow());
}

}  // namespace pel
