#pragma once
// One of a pair of teleporters. When the robot steps into it, the block spins half a turn and, at the
// half-way point, sends the robot to the partner's cell through the robot's teleport. The partner is told
// to swallow the arrival, so the robot does not bounce straight back: it has to step out and in again to
// travel back. Either block of a pair may be carried; while either is, the pair does nothing.
#include <string>

#include "blocks/movable_block_behaviour.h"
#include "core/scene2d/sprite_ref.h"

namespace pel {

class ActivateBehaviorOnEnter;
class SpriteAnimator;
class Teleport;

class TeleporterBehaviour : public MovableBlockBehaviour {
public:
    // On the same object (or, when the sprite sits on a child, that child), taken at creation. It
    // animates the door while the pair is busy.
    Ref<SpriteAnimator> animator;
    float rot = 0;                      // spin angle so far; grows by 180 per use so it always turns one way
    Ref<pel::Teleport> teleportee;      // the robot being sent; none while idle
    Ref<ActivateBehaviorOnEnter> onEnter;  // the trigger on the same object, taken at creation

    // ---- set on the scene object ----
    SpriteRef powerOffSprite;            // the idle look
    Ref<TeleporterBehaviour> target;     // the partner (the duplicator and the undo history also set it)
    float teleportTime = 0;              // seconds of the whole half-turn spin

    // Run-time: the door was animating on the last frame.
    bool isBusy = false;

    // The send step, at the half-way point of the spin.
    void Teleport();
    void CloseDoor();
    void OpenDoor();
    // Either block of the pair is being carried.
    bool IsPairCarried() const;
    // The pairing checks of development runs: the warning for a missing partner, a teleporter that is its
    // own partner or partners that do not point at each other; empty when the pair is sound.
    std::string PairingProblem() const;

    void OnBeginActivate() override;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    bool warnedNoTarget_ = false;
};

}  // namespace pel
