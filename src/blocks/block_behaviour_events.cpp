/*
 * Makes the two events settable in level data, on top of what BlockBehaviour registers.
 */
#include "blocks/block_behaviour_events.h"

namespace pel {

PEL_REGISTER_COMPONENT(BlockBehaviourEvents) {
    type.Inherit<BlockBehaviour>();
    type.Field("onBeginActivate", &BlockBehaviourEvents::onBeginActivate);
    type.Field("onEndActivate", &BlockBehaviourEvents::onEndActivate);
}

}  // namespace pel
