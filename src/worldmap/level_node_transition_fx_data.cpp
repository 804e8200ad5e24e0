/*
 * Registers the two effect templates as fields, so scene data can set them by name.
 */
#include "worldmap/level_node_transition_fx_data.h"

#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(LevelNodeTransitionFXData) {
    type.Field("completedFX", &LevelNodeTransitionFXData::completedFX);
    type.Field("collectibleFX", &LevelNodeTransitionFXData::collectibleFX);
}

}  // namespace pel
