/*
 * Only registers the two flags as data fields; no behaviour is attached here.
 */
#include "levels/scene_initializer.h"

#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(SceneInitializer) {
    type.Field("loadGameManager", &SceneInitializer::loadGameManager);
    type.Field("loadLevelCommon", &SceneInitializer::loadLevelCommon);
}

}  // namespace pel
