/*
 * Registers both switching events as level-data fields and fires them through one shared loop
 * check.
 */
#include "blocks/block_behaviour_events.h"

#include "blocks/switch_chain.h"

namespace pel {

PEL_REGISTER_COMPONENT(BlockBehaviourEvents) {
    type.Inherit<BlockBehaviour>();
    type.Field("onBeginActivate", &BlockBehaviourEvents::onBeginActivate);
    type.Field("onEndActivate", &BlockBehaviourEvents::onEndActivate);
}

void BlockBehaviourEvents::Fire(UiEvent<>& event) {
    // Keep this a named local, so the link lives until Invoke returns.
    SwitchChain::Link link(this, loopReported_);
    if (link.entered()) event.Invoke();
}

}  // namespace pel
