/*
 * Pushes the accessibility settings into the tweens and labels, and exposes them as component
 * states read live rather than from a copy.
 */
#include "ui/accessibility_options.h"

#include "core/registry.h"
#include "ui/accessibility.h"

namespace pel {

PEL_REGISTER_COMPONENT(AccessibilityOptions) {
    type.State("colorBlindCues", [](const AccessibilityOptions&) { return Accessibility::ColorBlindCues(); });
    type.State("reducedMotion", [](const AccessibilityOptions&) { return Accessibility::ReducedMotion(); });
    type.State("textSize", [](const AccessibilityOptions&) { return Accessibility::TextSize(); });
}

// Applied here too, so the options hold before the first update.
void AccessibilityOptions::OnCreate() { Accessibility::Apply(); }

void AccessibilityOptions::OnUpdate() { Accessibility::Apply(); }

}  // namespace pel
