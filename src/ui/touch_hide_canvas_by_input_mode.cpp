#include "ui/touch_hide_canvas_by_input_mode.h"

#include "core/registry.h"
#include "player/player_input.h"

namespace pel {

PEL_REGISTER_COMPONENT(HideCanvasByInputMode) {
    type.State("shown", [](const HideCanvasByInputMode& h) { return h.canvas && h.canvas->enabled(); });
}

void HideCanvasByInputMode::OnCreate() { canvas = gameObject()->GetComponent<Canvas>(); }

void HideCanvasByInputMode::OnUpdate() {
    if (Canvas* c = canvas.get()) c->SetEnabled(PlayerInput::inputMode == PlayerInput::InputMode::MOUSE);
}

}  // namespace pel
