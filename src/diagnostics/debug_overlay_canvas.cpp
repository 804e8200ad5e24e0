/*
 * Makes a canvas follow the shared on-screen log flag, once at creation and then by comparing the
 * two each frame.
 */
#include "diagnostics/debug_overlay_canvas.h"

#include "core/registry.h"
#include "core/ui/canvas.h"
#include "diagnostics/on_screen_log_output.h"

namespace pel {

PEL_REGISTER_COMPONENT(DebugOverlayCanvas) {}

void DebugOverlayCanvas::OnCreate() {
    canvas = GetComponent<Canvas>();
    if (canvas) canvas->SetEnabled(OnScreenLogOutput::isEnabled);
}

void DebugOverlayCanvas::OnUpdate() {
    // Sets the canvas only when the two differ.
    if (canvas && canvas->enabled() != OnScreenLogOutput::isEnabled) canvas->SetEnabled(OnScreenLogOutput::isEnabled);
}

}  // namespace pel
