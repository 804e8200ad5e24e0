/*
 * Logs one fixed error when the component starts.
 */
#include "diagnostics/error_test.h"

#include "core/log.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(ErrorTest) {}

void ErrorTest::OnStart() { Log::Error("Test Error."); }

}  // namespace pel
