/*
 * Switches a block behaviour on when a player or movable block enters the trigger's cell and off
 * when it leaves. OnUpdate compares this frame's test with wasTargetIn to find those edges, and
 * CheckIfTargetIn picks the player or block test. The tests also change state: they set activator,
 * which the range check then reads, and the block test may end a running activation.
 */
#include "blocks/activate_behavior_on_enter.h"

#include <cmath>

#include "blocks/block_behaviour.h"
#include "blocks/movable_block.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/ui/operations.h"
#include "grid/map.h"
#include "grid/utils.h"
#include "player/movement.h"

namespace pel {

PEL_REGISTER_COMPONENT(ActivateBehaviorOnEnter) {
    type.Field("isActivatedByBlocks", &ActivateBehaviorOnEnter::isActivatedByBlocks);
    type.Field("useRange", &ActivateBehaviorOnEnter::useRange);
    type.Field("range", &ActivateBehaviorOnEnter::range);
    type.Field("skipNextActivation", &ActivateBehaviorOnEnter::skipNextActivation);
    type.State("wasTargetIn", [](const ActivateBehaviorOnEnter& t) { return t.wasTargetIn; });
    type.State("isTargetIn", [](const ActivateBehaviorOnEnter& t) { return t.isTargetIn; });
    type.State("activator", [](const ActivateBehaviorOnEnter& t) {
        return t.activator ? Json(t.activator->name()) : Json(nullptr);
    });
}

PEL_REGISTER_OPERATION(ActivateBehaviorOnEnter, "SkipNextActivation", &ActivateBehaviorOnEnter::SkipNextActivation);
PEL_REGISTER_OPERATION(ActivateBehaviorOnEnter, "ResetActivation", &ActivateBehaviorOnEnter::ResetActivation);

void ActivateBehaviorOnEnter::OnCreate() {
    behaviour = GetComponent<BlockBehaviour>();
    movableBlock = GetComponent<MovableBlock>();
    if (!behaviour)
        Log::Warning("ActivateBehaviorOnEnter on '" + gameObject()->name() +
                     "': no block behaviour on the same object; the trigger does nothing");
}

void ActivateBehaviorOnEnter::OnUpdate() {
    isTargetIn = false;
    // While carried, wasTargetIn and the activation stay as they were; if the target is gone by
    // the time the block is put down, the first update after that ends the activation.
    if (movableBlock && movableBlock->isCarried) return;
    BlockBehaviour* b = behaviour.get();
    if (!b) return;

    isTargetIn = CheckIfTargetIn();
    if (isTargetIn) {
        if (!wasTargetIn) {
            // The skip uses up this entry: wasTargetIn still turns true below, so the target must
            // leave and come back to activate.
            if (skipNextActivation) {
                skipNextActivation = false;
            } else if (!b->isActivated) {
                b->OnBeginActivate();
                b->isActivated = true;
            }
        }
        wasTargetIn = true;
        return;
    }
    if (wasTargetIn && b->isActivated) {
        b->OnEndActivate();
        b->isActivated = false;
    }
    wasTargetIn = false;
}

bool ActivateBehaviorOnEnter::CheckIfTargetIn() {
    Vec2i pos = Utils::SnapToGridInt(position());
    if (isActivatedByBlocks ? !CheckForBlockOverlap(pos) : !CheckForPlayerOverlap(pos)) return false;
    if (!useRange) return true;
    GameObject* a = activator.get();
    if (!a) return false;
    // Only horizontal distance counts and the limit is inclusive: with range 0.25 and the trigger
    // at x 3, an activator at 3.25 is in and one at 3.4 is out.
    return range >= std::fabs(a->position().x - position().x);
}

bool ActivateBehaviorOnEnter::CheckForPlayerOverlap(Vec2i pos) {
    Map* map = Map::instance.get();
    if (!map) return false;
    const Map::ElementList& here = map->GetMapElementsAt(pos);
    elements.assign(here.begin(), here.end());
    GameObject* player = nullptr;
    for (auto& e : elements) {
        GameObject* src = e->source.get();
        if (src && src->CompareTag("Player")) {
            player = src;
            break;
        }
    }
    if (!player) return false;
    Movement* m = player->GetComponent<Movement>();
    if (m && m->canMove) {
        activator = player;
        return true;
    }
    // A robot in flight (or held still) is not there yet as far as triggers are concerned.
    activator = nullptr;
    return false;
}

bool ActivateBehaviorOnEnter::CheckForBlockOverlap(Vec2i pos) {
    Map* map = Map::instance.get();
    if (!map || !map->IsBlockPlacementBlockedByNonPlayerAt(pos)) return false;
    MovableBlock* b = map->GetMovableBlockAt(Vec2(pos));
    if (!b) return false;
    if (b->gameObject() != activator.get()) {
        // Another block took the cell between two tests: end the old block's activation now, so that the
        // next test starts a fresh one for the newcomer.
        if (BlockBehaviour* beh = behaviour.get(); beh && beh->isActivated) {
            beh->OnEndActivate();
            beh->isActivated = false;
        }
        // This runs inside OnUpdate, before wasTargetIn is read, so when block B replaces block A,
        // A's end and B's begin can fall in the same update. Without the clearing, the cell would
        // look occupied throughout and B would not count as an entry.
        wasTargetIn = false;
    }
    activator = b->gameObject();
    return true;
}

// A target still in the cell counts as a new entry on the next update, because wasTargetIn is
// cleared. A pending skipNextActivation is left set.
void ActivateBehaviorOnEnter::ResetActivation() {
    if (BlockBehaviour* b = behaviour.get()) b->ResetActivation();
    activator = nullptr;
    wasTargetIn = false;
    isTargetIn = false;
}

}  // namespace pel
