#pragma once
// Moves the robot to a point: at once (undo), or as a visible flight at a fixed speed while its sprite
// spins once, with a flash and a sound at both ends (teleporter blocks, the end of a level). During a
// flight the robot's own movement is switched off.
//
// Stand-in until the teleport owner builds it for real: the flight is complete, `ease` is read as an
// easing name ("InOutQuad") because the data format has no easing values yet.
#include <string>

#include "core/math.h"
#include "core/object.h"
#include "levels/level_event_target.h"

namespace pel {

class Movement;
class SoundManager;

class Teleport : public Component, public ILevelEventTarget {
public:
    // ---- set on the scene object ----
    Ref<GameObject> spriteObj;  // the robot's sprite object, which spins during a flight
    float speed = 0;            // world units per second
    float rotateTime = 0;       // seconds of the spin
    std::string ease;           // easing of the flight and the spin
    bool disableFX = false;     // no flashes, no sounds

    Ref<SoundManager> sound;    // taken before the first frame
    Ref<Movement> movement;     // on the same object, taken at creation
    bool isTeleporting = false;

    void TeleportTo(Vec2 pos, bool disableBeginFlash, bool isImmediate);
    void TeleportComplete(bool isImmediate);
    void TeleportComplete() { TeleportComplete(false); }

    void OnCreate() override;
    void OnStart() override;
    void Begin() override;
    void End() override {}
};

}  // namespace pel
