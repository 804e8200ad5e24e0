#include "ui/touch_hide_canvas_by_input_mode.h"

#include "core/registry.h"
#include "player/player_input.h"
#include "ui/pause_menu.h"

namespace pel {

PEL_REGISTER_COMPONENT(HideCanvasByInputMode) {
    type.State("shown", [](const HideCanvasByInputMode& h) { return h.canvas && h.canvas->enabled(); });
}

void HideCanvasByInputMode::OnCreate() { canvas = gameObject()->GetComponent<Canvas>(); }

// Behind the open pause menu a pointer hint would only show through its dimmed backdrop, beside texts
// that the menu is showing: it waits until the menu is closed, as the buttons it speaks of do.
void HideCanvasByInputMode::OnUpdate() {
    if (Canvas* c = canvas.get())
        c->SetEnabled(PlayerInput::inputMode == PlayerInput::InputMode::MOUSE && !PauseMenu::GetIsActive());
}

}  // namespace pel
