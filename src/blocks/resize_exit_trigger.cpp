/*
 * Searches for the exit on each update until one is found, and from the following update on writes
 * the range to its trigger every frame.
 */
#include "blocks/resize_exit_trigger.h"

#include "blocks/activate_behavior_on_enter.h"
#include "core/engine.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(ResizeExitTrigger) {
    type.Field("range", &ResizeExitTrigger::range);
    type.Field("exitObject", &ResizeExitTrigger::exitObject);
}

void ResizeExitTrigger::OnUpdate() {
    if (!exitObject) {
        exitObject = Engine::Get().FindWithTag("Exit");
        return;
    }
    // Fetched anew each time; an exit without this component is skipped.
    trigger = exitObject->GetComponent<ActivateBehaviorOnEnter>();
    if (ActivateBehaviorOnEnter* t = trigger.get()) t->range = range;
}

}  // namespace pel
