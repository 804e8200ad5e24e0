#pragma once
// The level-event broadcast: End before a level is left (restart or return to the map), Begin after a
// restart has reloaded the level. Targets are scene objects in broadcast order; each of their
// components that implements ILevelEventTarget receives the call.
#include <vector>

#include "core/object.h"
#include "levels/level_event_target.h"

namespace pel {

enum class LevelEvent { Begin, End };

void BroadcastLevelEvent(const std::vector<Ref<GameObject>>& targets, LevelEvent event);

}  // namespace pel
