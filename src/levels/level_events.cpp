#include "levels/level_events.h"

#include "levels/event_dispatch.h"

namespace pel {

void BroadcastLevelEvent(const std::vector<Ref<GameObject>>& targets, LevelEvent event) {
    // Copy: a receiver could change the list it is called from.
    const std::vector<Ref<GameObject>> list = targets;
    for (auto& t : list) {
        if (event == LevelEvent::Begin)
            DispatchToComponents<ILevelEventTarget>(t.get(), "level event Begin", [](ILevelEventTarget& r) { r.Begin(); });
        else
            DispatchToComponents<ILevelEventTarget>(t.get(), "level event End", [](ILevelEventTarget& r) { r.End(); });
    }
}

}  // namespace pel
