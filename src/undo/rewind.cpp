#include "undo/rewind.h"

#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(Rewind) {
    type.State("isUndoing", [](const Rewind&) { return Rewind::isUndoing; });
    type.State("canRewind", [](const Rewind&) { return Rewind::canRewind; });
}

}  // namespace pel
