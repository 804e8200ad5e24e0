#pragma once
// The cell trigger: switches the behaviour on its object on when the player (or, for a block trigger, a
// movable block) enters the trigger's cell, and off when it leaves. Entering switches on once (rising
// edge), staying in does nothing, leaving switches off (falling edge). While the trigger's own block is
// carried the trigger stands still.
#include <vector>

#include "core/math.h"
#include "core/object.h"
#include "grid/map_element.h"

namespace pel {

class BlockBehaviour;
class MovableBlock;

class ActivateBehaviorOnEnter : public Component {
public:
    // ---- set on the scene object ----
    bool isActivatedByBlocks = false;  // false: the player triggers; true: a movable block does
    bool useRange = true;              // also require the activator within `range` horizontally
    float range = 1;                   // world units between the activator's x and the trigger's x

    Ref<BlockBehaviour> behaviour;     // on the same object, taken at creation
    Ref<MovableBlock> movableBlock;    // on the same object, taken at creation; may be absent
    bool wasTargetIn = false;
    bool isTargetIn = false;
    bool skipNextActivation = false;   // the next entry does not switch on (a teleporter arriving)
    std::vector<MapElementRef> elements;  // what the last player test found in the cell
    Ref<GameObject> activator;         // the player or block that entered

    GameObject* GetActivator() const { return activator.get(); }
    void SkipNextActivation() { skipNextActivation = true; }
    // For an undo: switch the behaviour off and forget who was in.
    void ResetActivation();

    bool CheckIfTargetIn();
    bool CheckForPlayerOverlap(Vec2i pos);
    bool CheckForBlockOverlap(Vec2i pos);

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace pel
