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

    void OnBeginActivate() override { onBeginActivate.Invoke(); }
    void OnEndActivate() override { onEndActivate.Invoke(); }
};

}  // namespace pel
