/*
 * Returns the version text from a macro the build must define.
 */
#include "core/application.h"

namespace pel {
std::string Application::version() { return PELLIMOR_VERSION; }
}  // namespace pel
