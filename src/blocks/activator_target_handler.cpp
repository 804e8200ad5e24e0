/*
 * Registers the object's behaviour from the update and removes it on disable or destroy, with
 * isRegistered keeping it to one entry in between. Both exits clear the flag, so an object that
 * gets updates again after being disabled registers anew, at the end of the registry's list.
 */
#include "blocks/activator_target_handler.h"

#include "blocks/block_behaviour.h"
#include "core/log.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(ActivatorTargetHandler) {
    type.Field("type", &ActivatorTargetHandler::type);
    type.State("isRegistered", [](const ActivatorTargetHandler& h) { return h.isRegistered; });
}

void ActivatorTargetHandler::OnCreate() {
    behaviour = GetComponent<BlockBehaviour>();
    if (!behaviour)
        Log::Warning("ActivatorTargetHandler on '" + gameObject()->name() +
                     "': no block behaviour on the same object; nothing is switched by its colour");
}

void ActivatorTargetHandler::OnUpdate() {
    if (isRegistered || !behaviour) return;
    ActivatorTargets* registry = ActivatorTargets::instance.get();
    if (!registry) {
        // The warning comes once, but the lookup is repeated on each update, so a registry that
        // appears later is still found.
        if (!reportedMissing_)
            Log::Warning("ActivatorTargetHandler on '" + gameObject()->name() +
                         "': there is no ActivatorTargets in the loaded scenes; the target waits unregistered");
        reportedMissing_ = true;
        return;
    }
    registry->AddTarget(behaviour.get(), type);
    isRegistered = true;
}

void ActivatorTargetHandler::OnDisable() {
    if (ActivatorTargets* registry = ActivatorTargets::instance.get()) registry->RemoveTarget(behaviour.get());
    isRegistered = false;
}

void ActivatorTargetHandler::OnDestroy() {
    if (ActivatorTargets* registry = ActivatorTargets::instance.get()) registry->RemoveTarget(behaviour.get());
    isRegistered = false;
}

}  // namespace pel
