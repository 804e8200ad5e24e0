/*
 * Deactivates its own object at creation unless this is a development build.
 */
#include "diagnostics/disable_in_build.h"

#include "core/registry.h"
#include "diagnostics/build_kind.h"

namespace pel {

PEL_REGISTER_COMPONENT(DisableInBuild) {}

void DisableInBuild::OnCreate() {
    if (!BuildKind::isDevelopment) gameObject()->SetActive(false);
}

}  // namespace pel
