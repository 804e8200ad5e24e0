/*
 * Keeps the list of coloured behaviours and runs a flip by toggling a copy of the matching
 * entries. An entry may outlive its behaviour, so each reference is tested for null before use.
 * The first component created becomes the shared instance, and a later one destroys its own
 * object.
 */
#include "blocks/activator_targets.h"

#include "blocks/block_behaviour.h"
#include "core/engine.h"
#include "core/log.h"

namespace pel {

Ref<ActivatorTargets> ActivatorTargets::instance;

PEL_REGISTER_COMPONENT(ActivatorTargets) {
    type.State("activatorTargets", [](const ActivatorTargets& r) {
        Json list = Json::array();
        for (auto& a : r.activatorTargets) {
            BlockBehaviour* b = a.Behaviour.get();
            list.push_back({{"type", EnumToString(a.Type)}, {"target", b ? Json(b->gameObject()->name()) : Json(nullptr)}});
        }
        return list;
    });
}

void ActivatorTargets::OnCreate() {
    if (instance && instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void ActivatorTargets::AddTarget(BlockBehaviour* behaviour, ActivatorType type) {
    activatorTargets.push_back({type, behaviour});
}

// Walks backwards so that an erase shifts only entries already looked at. A null argument matches
// the entries whose reference reads null.
void ActivatorTargets::RemoveTarget(const BlockBehaviour* behaviour) {
    for (size_t i = activatorTargets.size(); i-- > 0;)
        if (activatorTargets[i].Behaviour.get() == behaviour) activatorTargets.erase(activatorTargets.begin() + long(i));
}

std::vector<GameObject*> ActivatorTargets::GetTargets(ActivatorType type) const {
    std::vector<GameObject*> out;
    for (auto& a : activatorTargets)
        if (a.Type == type)
            if (BlockBehaviour* b = a.Behaviour.get()) out.push_back(b->gameObject());
    return out;
}

void ActivatorTargets::ToggleColor(ActivatorType type) {
    // The depth counts flips of both colours together: 16 may be running inside one another, and
    // the next one returns without toggling.
    if (flipDepth_ >= kMaxNestedFlips) {
        Log::Error("ActivatorTargets: " + EnumToString(type) +
                   " flips keep flipping each other (is a colour activator a target of its own colour?); "
                   "the innermost flip is skipped");
        return;
    }
    // A hook may register, remove or destroy targets while the flip runs: walk a copy of this moment's list.
    std::vector<Ref<BlockBehaviour>> targets;
    targets.reserve(activatorTargets.size());
    for (auto& a : activatorTargets)
        if (a.Type == type) targets.push_back(a.Behaviour);
    ++flipDepth_;
    // Each reference is read again just before its Toggle: a target destroyed by an earlier hook
    // is passed over, while one merely unregistered is still toggled.
    for (auto& t : targets)
        if (BlockBehaviour* b = t.get()) b->Toggle();
    --flipDepth_;
}

}  // namespace pel
