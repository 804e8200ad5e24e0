#pragma once
// A behaviour whose switching fires events set in level data: the glue between a cell trigger (or any
// other switch) and relays, doors or anything else with a registered operation. Put it beside an
// ActivateBehaviorOnEnter, and the trigger's entry and exit call `onBeginActivate` and `onEndActivate`.
//
//   component BlockBehaviourEvents
//     onBeginActivate = [{ target = @Relay, operation = "BlockActivator.SendActivate" }]
#include "blocks/block_behaviour.h"
#include "core/ui/ui_event.h"

namespace pel {

class BlockBehaviourEvents : public BlockBehaviour {
public:
    // ---- set on the scene object ----
    UiEvent<> onBeginActivate;
    UiEvent<> onEndActivate;

    // An event whose bindings lead back to this behaviour is not fired again while it runs; see
    // switch_chain.h.
    void OnBeginActivate() override { Fire(onBeginActivate); }
    void OnEndActivate() override { Fire(onEndActivate); }

private:
    void Fire(UiEvent<>& event);
    bool loopReported_ = false;
};

}  // namespace pel
