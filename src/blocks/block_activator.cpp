/*
 * Passes one verb, toggle, activate or deactivate, to its target behaviours in list order,
 * skipping those that are gone. Targets run synchronously, so a hook may lead back into Send
 * before the outer call has finished.
 */
#include "blocks/block_activator.h"

#include "blocks/block_behaviour.h"
#include "blocks/switch_chain.h"
#include "core/ui/operations.h"

namespace pel {

PEL_REGISTER_COMPONENT(BlockActivator) {
    type.Field("targets", &BlockActivator::targets);
    type.Field("onActivate", &BlockActivator::onActivate);
    type.Field("onDeactivate", &BlockActivator::onDeactivate);
}

PEL_REGISTER_OPERATION(BlockActivator, "SendActivate", &BlockActivator::SendActivate);
PEL_REGISTER_OPERATION(BlockActivator, "SendDeactivate", &BlockActivator::SendDeactivate);

void BlockActivator::Send(Verb verb) {
    // The link lives until Send returns and so spans the nested calls made by hooks; a call whose
    // link is not entered switches nothing.
    SwitchChain::Link link(this, loopReported_);
    if (!link.entered()) return;
    // A hook may switch other behaviours (even destroy objects), so each entry is read as it stands.
    for (size_t i = 0; i < targets.size(); ++i) {
        BlockBehaviour* b = targets[i].get();
        if (!b) continue;
        switch (verb) {
            case Verb::TOGGLE: b->Toggle(); break;
            case Verb::ACTIVATE: b->Activate(); break;
            case Verb::DEACTIVATE: b->Deactivate(); break;
        }
    }
}

}  // namespace pel
