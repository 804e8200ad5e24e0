#include "diagnostics/disable_logging_on_builds.h"

#include "core/log.h"
#include "core/registry.h"
#include "diagnostics/build_kind.h"

namespace pel {

PEL_REGISTER_COMPONENT(DisableLoggingOnBuilds) { type.Field("disableLogs", &DisableLoggingOnBuilds::disableLogs); }

void DisableLoggingOnBuilds::OnCreate() {
    if (!disableLogs || BuildKind::isDevelopment || !Log::infoEnabled()) return;
    Log::SetInfoEnabled(false);
    silenced_ = true;
}

void DisableLoggingOnBuilds::OnDestroy() {
    // The switch belongs to the scene that holds it (tests load and drop the boot scene many times).
    if (silenced_) Log::SetInfoEnabled(true);
    silenced_ = false;
}

}  // namespace pel
