/*
 * Defines PauseMenu's shared reference and registers the component without fields.
 */
#include "ui/pause_menu.h"

#include "core/registry.h"

namespace pel {

Ref<PauseMenu> PauseMenu::instance;

PEL_REGISTER_COMPONENT(PauseMenu) {}

}  // namespace pel
