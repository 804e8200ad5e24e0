/*
 * Smooths the real frame time and writes it as frame rate and milliseconds into a label each
 * frame.
 */
#include "diagnostics/on_screen_debug_text.h"

#include <cstdio>

#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/text_label.h"

namespace pel {

PEL_REGISTER_COMPONENT(OnScreenDebugText) {
    type.Field("text", &OnScreenDebugText::text);
    type.State("dt", [](const OnScreenDebugText& d) { return d.dt; });
}

std::string OnScreenDebugText::Readout(float dt) {
    // Written as a negation so that NaN is caught along with zero and negative times.
    if (!(dt > 0)) return "-fps\n-ms";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1ffps\n%.2fms", 1.0 / double(dt), double(dt) * 1000.0);
    return buf;
}

void OnScreenDebugText::OnUpdate() {
    // Each frame weighs half: from 0, steady 16 ms frames give 8, 12, 14 and so on.
    dt = (dt + Time::unscaledDeltaTime()) / 2;
    if (text) text->text = Readout(dt);
}

}  // namespace pel
