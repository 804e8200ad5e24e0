#include "player/movement.h"

#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(Movement) {
    type.Field("width", &Movement::width);
    type.Field("centerGridPos", &Movement::centerGridPos);
    type.Field("canMove", &Movement::canMove);
}

}  // namespace pel
