#pragma once
// Moves the robot to a point, either at once (undo) or as a visible flight: the robot glides to the
// target at a fixed speed while its sprite spins once, with a flash and a sound at both ends (teleporter
// blocks, the end of a level, the debug teleport). The robot's own movement is off during a flight; it
// still settles each frame. Sits on the player's object next to Movement; a level-event target.
#include <string>

#include "core/math.h"
#include "core/object.h"
#include "core/tween/easing.h"
#include "levels/level_event_target.h"

namespace pel {

class Movement;
class SoundManager;

class Teleport : public Component, public ILevelEventTarget {
public:
    // ---- set on the scene object ----
    Ref<GameObject> spriteObj;  // the robot's sprite object, which spins during a flight
    float speed = 0;            // world units per second: a flight twice as long takes twice the time
    float rotateTime = 0;       // seconds of the spin
    std::string ease;           // easing of the flight and of the spin, by name ("InOutQuad")
    bool disableFX = false;     // no flashes, no sounds

    Ref<SoundManager> sound;    // taken before the first frame
    Ref<Movement> movement;     // on the same object, taken at creation
    bool isTeleporting = false;
    Vec3 flightTarget;          // where the flight under way (or the last one) ends

    // The robot arrives 0.05 above `pos`, so that it settles onto the floor under it.
    void TeleportTo(Vec2 pos, bool disableBeginFlash, bool isImmediate);
    void TeleportComplete(bool isImmediate);
    // The flight's completion.
    void TeleportComplete() { TeleportComplete(false); }
    bool GetIsTeleporting() const { return isTeleporting; }

    void OnCreate() override;
    void OnStart() override;
    // After a restart: a flight still under way (the rise at the level's end) is abandoned.
    void Begin() override;
    void End() override {}

private:
    Ease Easing();
    bool easeResolved_ = false;
    Ease ease_ = kDefaultEase;
};

}  // namespace pel
