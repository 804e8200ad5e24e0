/*
 * Switches the children of one object on and off through two named operations that interface
 * events can be bound to.
 */
#include "diagnostics/debug_button_visibility.h"

#include "core/registry.h"
#include "core/ui/operations.h"

namespace pel {

PEL_REGISTER_COMPONENT(DebugButtonVisibility) { type.Field("buttonsParent", &DebugButtonVisibility::buttonsParent); }
PEL_REGISTER_OPERATION(DebugButtonVisibility, "Pressed", &DebugButtonVisibility::Pressed);
PEL_REGISTER_OPERATION(DebugButtonVisibility, "Released", &DebugButtonVisibility::Released);

namespace {
// Affects direct children only and leaves the parent's own state alone; an unset parent makes it
// do nothing.
void SetChildrenActive(GameObject* parent, bool on) {
    if (!parent) return;
    for (GameObject* child : parent->children())
        if (child) child->SetActive(on);
}
}  // namespace

void DebugButtonVisibility::Pressed() { SetChildrenActive(buttonsParent.get(), true); }
void DebugButtonVisibility::Released() { SetChildrenActive(buttonsParent.get(), false); }

}  // namespace pel
