/*
 * Picks one of two flags by platform at start and deactivates the object if it is false; nothing
 * here reactivates it.
 */
#include "ui/touch_show_on_platforms.h"

#include "core/application.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(ShowOnPlatforms) {
    type.Field("pc", &ShowOnPlatforms::pc);
    type.Field("mobile", &ShowOnPlatforms::mobile);
}

void ShowOnPlatforms::OnStart() {
    const bool keep = Application::isMobilePlatform ? mobile : pc;
    if (!keep) gameObject()->SetActive(false);
}

}  // namespace pel
