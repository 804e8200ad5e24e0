#pragma once
// A relay: sends one verb to a list of behaviours. Its two entry points are meant to be wired to events
// in level data (see event_binding.h); nothing in the game calls them directly.
#include <cstdint>
#include <vector>

#include "core/object.h"
#include "core/registry.h"

namespace pel {

class BlockBehaviour;

class BlockActivator : public Component {
public:
    enum class Verb : int32_t { TOGGLE = 0, ACTIVATE = 1, DEACTIVATE = 2 };

    // ---- set on the scene object ----
    std::vector<Ref<BlockBehaviour>> targets;  // empty entries are skipped
    Verb onActivate = Verb::TOGGLE;
    Verb onDeactivate = Verb::TOGGLE;

    void SendActivate() { Send(onActivate); }
    void SendDeactivate() { Send(onDeactivate); }
    // A relay already sending (its targets led back to it) is not entered again; see switch_chain.h.
    void Send(Verb verb);

private:
    bool loopReported_ = false;
};

PEL_ENUM_NAMES(BlockActivator::Verb, {"TOGGLE", BlockActivator::Verb::TOGGLE},
               {"ACTIVATE", BlockActivator::Verb::ACTIVATE}, {"DEACTIVATE", BlockActivator::Verb::DEACTIVATE})

}  // namespace pel
