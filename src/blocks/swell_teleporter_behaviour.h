#pragma once
// A one-way teleporter in the water: the robot that steps in is flown to a fixed offset from the
// teleporter, the water swells and a sprite slides across it. It stays out of the grid map (it has no
// map registration), so undo never rebuilds it.
#include "blocks/movable_block_behaviour.h"
#include "core/math.h"

namespace pel {

class ActivateBehaviorOnEnter;
class MoveAndAnimate;
class SoundManager;
class Teleport;

class SwellTeleporterBehaviour : public MovableBlockBehaviour {
public:
    Ref<Teleport> teleportee;                  // the robot's teleport of the last use
    Ref<ActivateBehaviorOnEnter> onEnter;      // the trigger on the same object, taken at creation

    // ---- set on the scene object ----
    // The water whose swell plays on use: an object with the "Swell.Play" operation. None: the water of
    // the level-common scene (the first Swell loaded).
    Ref<GameObject> swell;
    Ref<MoveAndAnimate> spriteMover;           // slides across the water on use
    Vec2 target;                               // where the robot goes, relative to the teleporter

    Ref<SoundManager> sound;                   // taken before the first frame

    void OnBeginActivate() override;

    void OnCreate() override;
    void OnStart() override;
};

}  // namespace pel
