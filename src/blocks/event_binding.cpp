/*
 * Runs a list of event bindings in order, looking each operation up by name and calling it with an
 * empty value on its target.
 */
#include "blocks/event_binding.h"

#include "core/log.h"

namespace pel {

PEL_REGISTER_RECORD(EventBinding) {
    type.Field("target", &EventBinding::target);
    type.Field("operation", &EventBinding::operation);
}

// The owner's name is copied before the loop, so warnings never read owner after an operation has
// run. An empty target is passed over before the name lookup, so an unknown operation on it goes
// unreported.
void InvokeBindings(const std::vector<EventBinding>& bindings, const GameObject* owner) {
    const std::string ownerName = owner ? owner->name() : std::string("(none)");
    for (const EventBinding& b : bindings) {
        GameObject* target = b.target.get();
        if (!target) continue;
        const OperationInfo* op = OperationRegistry::Get().Find(b.operation);
        if (!op) {
            Log::Warning("Event on '" + ownerName + "': unknown operation '" + b.operation + "'; skipped");
            continue;
        }
        if (!op->findTarget || !op->findTarget(target)) {
            Log::Warning("Event on '" + ownerName + "': '" + target->name() + "' has no component for '" +
                         b.operation + "'; skipped");
            continue;
        }
        OperationRegistry::Invoke(*op, target, {});
    }
}

}  // namespace pel
