/*
 * Registers the component with one read-only state, which always reads false.
 */
#include "diagnostics/storefront_manager.h"

#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(StorefrontManager) {
    type.State("Initialized", [](const StorefrontManager&) { return StorefrontManager::Initialized(); });
}

}  // namespace pel
