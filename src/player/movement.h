#pragma once
// The robot's movement through the grid. Not a physics simulation: every frame it probes the grid map at
// a handful of points around the body, decides a displacement from the walk input, beams and gravity,
// and places the robot, snapping it onto floors, against walls and onto ledges. The robot walks, turns,
// looks up and down, climbs ledges one cell high, falls, floats on upward beams, is pushed by beams and
// is pushed out of any solid cell it finds itself in.
//
// The object's position is the point between the robot's feet. "Solid at p" below means that the cell
// containing the world point p holds a Solid element.
#include <string>

#include "core/math.h"
#include "core/object.h"
#include "grid/dir.h"
#include "levels/level_event_target.h"

namespace pel {

class AnimationController;
class Carry;
class Map;
class SoundManager;
class SpriteRenderer;

class Movement : public Component, public ILevelEventTarget {
public:
    Ref<Carry> carry;          // among the player's children, taken at creation
    Ref<SoundManager> sound;   // taken before the first frame

    // ---- set on the scene object ----
    bool debug = false;                 // mark the body cell each frame
    Ref<SpriteRenderer> spriteRend;     // mirrored when facing left
    Ref<AnimationController> anim;
    float width = 0;                    // body width; must lie in (0.775, 0.9) for the probes to agree
    float height = 0;                   // body height; must lie in (1.85, 2.0)
    bool canClimbAnything = false;      // skip the room-on-top test of ledges

    bool canMove = true;
    bool isMomentarilyStopped = false;  // skip one frame of movement, then move again

    float WalkSpeed = 0;  // replaced before the first frame by the walk-speed setting
    static constexpr float defaultWalkSpeed = 5.5f;  // also the speed of the push out of solid cells
    float FallSpeed = 0;
    float FallingWalkSpeed = 0;
    float ClimbSpeed = 0;
    float climbCoolDown = 0;          // seconds after a climb step before gravity applies again
    float turningStopTime = 0;        // controller mode: seconds standing still after a turn
    float verticalLookNudgeTime = 0;  // seconds of centring after starting to look up or down
    bool nudgeToMiddle = false;       // written each frame by the input and by pathfinding
    bool isBeingNudged = false;
    bool isOverlapping = false;
    // After a block is put into the robot's own cell: the side (-1 or +1) the drop found room on, which
    // the robot steps out to while both its sides are inside solid cells; 0 otherwise.
    float ownCellDropExit = 0;
    float pushSpeedHorizontal = 0;
    float pushSpeedUp = 0;
    float pushSpeedDown = 0;
    float pushForceDecay = 0;         // per second, once the robot has left a beam

    // ---- run-time state ----
    Vec2 walkInputVelocity;
    Vec2 push;          // the beam force of this frame
    Vec2 pBeamForce;    // the beam force kept from frame to frame (momentum)
    Vec2 pivotPos;      // the feet
    Vec2i centerGridPos;
    Vec2i legsGridPos;
    Vec2 groundedPos;   // support point of the last grounding test, 0.9 above the feet
    bool isWalking = false;
    bool isClimbing = false;
    bool isFallingOnCoolDown = false;
    bool isGrounded = true;
    bool isFacingWall = false;
    bool isFacingCeiling = false;
    bool isPushed = false;
    bool isPushedUp = false;
    bool isFloatingAboveBeam = false;
    bool wasFalling = false;
    bool wasGrounded = true;
    bool isInWater = false;
    float lastClimbTime = 0;
    float lastTurnTime = 0;
    float facing = 0;  // +1 right, -1 left; 0 (before the first turn) counts as right
    std::string currentIdleAnimation = "Idle";
    int lastWalkPosition = 0;  // x of the cell the robot last stood in

    // ---- calls ----
    void Walk(float dir);
    void Turn(float direction, bool setAnimation);
    void Look(float v);
    void SetFacing(float f) { facing = f; }
    // The grounding probes from pivotPos, without side effects (the argument is not used).
    bool CheckGroundedAt(Vec2 pos) const;
    void Disable() { canMove = false; }
    void Enable() { canMove = true; }
    void StopMomentarily() { isMomentarilyStopped = true; }
    void UpdateLastWalkPosition();
    void SetLastWalkPosition(int x) { lastWalkPosition = x; }
    void SetWalkSpeed(float speed) { WalkSpeed = speed; }

    // The walking speed for a walk-speed slider position (0..8, default 2 = defaultWalkSpeed), and for
    // the position stored in the settings.
    static float WalkSpeedForSliderPosition(int v);
    static float GetWalkSpeedSetting();

    // The level starts the robot facing right; a restart keeps the robot, so Begin turns it back.
    void Begin() override { FaceStartDirection(); }
    // The robot leaves the level upwards, through its teleport.
    void End() override;
    // Facing right, looking ahead, without the sounds or the pause of a turn.
    void FaceStartDirection();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    // ---- the steps of a frame, open for tests ----
    void InitMovement();
    void CheckGrounded();
    Vec2 GetVelocity();
    Vec2 BeamPush();
    Vec2 GetWallContacts(Vec2 pos) const;
    void Move(Vec2 vel);
    bool IsFacingClimbableWall() const;

private:
    bool SolidAt(Vec2 p) const;
    bool GroundProbe(bool& left, bool& right) const;
    void Animation();
    void MovementFX();
    Map* map() const;
};

}  // namespace pel
