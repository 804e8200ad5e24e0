/*
 * Ends the level when the exit is switched on: activation either fills in the shared probe or asks
 * the level manager for the world map, passing on the flag PickUpCollectible raised.
 */
#include "blocks/level_exit_behaviour.h"

#include "blocks/event_binding.h"
#include "core/engine.h"
#include "core/registry.h"
#include "levels/level_manager.h"

namespace pel {

PEL_REGISTER_COMPONENT(LevelExitBehaviour) {
    type.Inherit<BlockBehaviour>();
    type.State("isCollectibleCollected", [](const LevelExitBehaviour& e) { return e.isCollectibleCollected; });
}

namespace {
// The constant exists only so that its initialiser runs the registration during static
// initialisation.
const bool kOperations = [] {
    Operations::Add<LevelExitBehaviour>("LevelExitBehaviour", "PickUpCollectible", &LevelExitBehaviour::PickUpCollectible);
    return true;
}();
}  // namespace

void LevelExitBehaviour::OnBeginActivate() {
    if (probe.active) {
        // Nothing here lowers this again, so a search must clear it before its next try.
        probe.reached = true;
        probe.collected = isCollectibleCollected;
        return;
    }
    // A level played without the level-common scene has no manager: the exit does nothing then.
    GameObject* o = Engine::Get().FindWithTag("LevelManager");
    // A tagged object without the component is skipped too.
    if (LevelManager* m = o ? o->GetComponent<LevelManager>() : nullptr) m->ReturnToWorldMap(true, isCollectibleCollected);
}

}  // namespace pel
