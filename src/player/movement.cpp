#include "player/movement.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_manager.h"
#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/animation_controller.h"
#include "core/scene2d/sprite_renderer.h"
#include "grid/map.h"
#include "grid/object_pool.h"
#include "grid/utils.h"
#include "player/carry.h"
#include "player/player_input.h"
#include "player/teleport.h"
#include "progress/settings.h"

namespace pel {

PEL_REGISTER_COMPONENT(Movement) {
    type.Field("debug", &Movement::debug);
    type.Field("spriteRend", &Movement::spriteRend);
    type.Field("anim", &Movement::anim);
    type.Field("width", &Movement::width);
    type.Field("height", &Movement::height);
    type.Field("canClimbAnything", &Movement::canClimbAnything);
    type.Field("WalkSpeed", &Movement::WalkSpeed);
    type.Field("FallSpeed", &Movement::FallSpeed);
    type.Field("FallingWalkSpeed", &Movement::FallingWalkSpeed);
    type.Field("ClimbSpeed", &Movement::ClimbSpeed);
    type.Field("climbCoolDown", &Movement::climbCoolDown);
    type.Field("turningStopTime", &Movement::turningStopTime);
    type.Field("verticalLookNudgeTime", &Movement::verticalLookNudgeTime);
    type.Field("pushSpeedHorizontal", &Movement::pushSpeedHorizontal);
    type.Field("pushSpeedUp", &Movement::pushSpeedUp);
    type.Field("pushSpeedDown", &Movement::pushSpeedDown);
    type.Field("pushForceDecay", &Movement::pushForceDecay);
    type.State("canMove", [](const Movement& m) { return m.canMove; });
    type.State("facing", [](const Movement& m) { return m.facing; });
    type.State("isGrounded", [](const Movement& m) { return m.isGrounded; });
    type.State("isClimbing", [](const Movement& m) { return m.isClimbing; });
    type.State("isWalking", [](const Movement& m) { return m.isWalking; });
    type.State("wasFalling", [](const Movement& m) { return m.wasFalling; });
    type.State("isPushed", [](const Movement& m) { return m.isPushed; });
    type.State("isFloatingAboveBeam", [](const Movement& m) { return m.isFloatingAboveBeam; });
    type.State("isOverlapping", [](const Movement& m) { return m.isOverlapping; });
    type.State("isInWater", [](const Movement& m) { return m.isInWater; });
    type.State("centerGridPos", [](const Movement& m) { return FieldCodec<Vec2i>::Dump(m.centerGridPos); });
    type.State("legsGridPos", [](const Movement& m) { return FieldCodec<Vec2i>::Dump(m.legsGridPos); });
    type.State("lastWalkPosition", [](const Movement& m) { return m.lastWalkPosition; });
    type.State("currentIdleAnimation", [](const Movement& m) { return m.currentIdleAnimation; });
}

namespace {

float Sign(float f) { return f >= 0 ? 1.f : -1.f; }

// Keeps the sign, so that 0 counts as positive as everywhere else in the movement.
float LimitMagnitude(float v, float limit) { return std::fabs(v) > limit ? Sign(v) * limit : v; }

Vec2i CellOf(Vec2 p) { return Utils::SnapToGridInt(Vec3(p.x, p.y, 0)); }

void PlaySlot(SoundManager* s, AudioData::Sound AudioData::*slot) {
    if (s && s->data) s->Play((*s->data).*slot, -1, -1, 0);
}

void SpawnEffect(ObjectPool::ObjectType type, Vec3 at) {
    if (ObjectPool* pool = ObjectPool::instance.get()) pool->Spawn(type, at, false);
}

}  // namespace

// ---- walk speed ----

float Movement::WalkSpeedForSliderPosition(int v) {
    // A hand-edited settings file may hold any number: the slider's ends bound it, so the robot never
    // walks backwards or faster than the fastest setting.
    v = std::clamp(v, 0, 8);
    // Linear on each side of the default position, steeper below it.
    if (v > 2) return 5.5f + float(v - 2) / float(8 - 2) * (9.f - 5.5f);
    if (v == 2) return 5.5f;
    return 4.125f + float(v) / 2.f * (5.5f - 4.125f);
}

float Movement::GetWalkSpeedSetting() { return WalkSpeedForSliderPosition(Settings::GetInt(settings_keys::walkSpeed)); }

// ---- lifecycle ----

void Movement::OnCreate() {
    carry = gameObject()->GetComponentInChildren<Carry>(true);
    isGrounded = true;
    wasGrounded = true;
    canMove = true;
}

void Movement::OnStart() {
    sound = SoundManager::instance;
    WalkSpeed = GetWalkSpeedSetting();
    currentIdleAnimation = "Idle";
}

void Movement::FaceStartDirection() {
    facing = 1;
    if (SpriteRenderer* r = spriteRend.get()) r->flipX = false;
    currentIdleAnimation = "Idle";
    if (Carry* c = carry.get()) c->ResetFacing();
}

void Movement::End() {
    // Straight up out of view, wherever the robot stands.
    if (auto* t = GetComponent<Teleport>()) t->TeleportTo({position().x, 12}, false, false);
}

Map* Movement::map() const { return Map::instance.get(); }

bool Movement::SolidAt(Vec2 p) const {
    Map* m = map();
    return m && m->IsMapSolidAt(CellOf(p));
}

// ---- per frame ----

void Movement::OnUpdate() {
    InitMovement();
    if (canMove && !isMomentarilyStopped) {
        Vec2 v = GetVelocity();
        Move(v);
        Animation();
        MovementFX();
    } else {
        // Still settles: lands on floors and snaps to walls, but ignores walking, beams and gravity.
        Move({0, 0});
        if (isMomentarilyStopped) {
            canMove = true;
            isMomentarilyStopped = false;
        }
    }
}

void Movement::InitMovement() {
    isClimbing = false;
    isPushed = false;
    isPushedUp = false;
    isFloatingAboveBeam = false;
    isOverlapping = false;
    // The grounding test still uses last frame's pivot: whatever moved the robot since (a teleport
    // flight, an undo) is only seen by the probes from the next frame on.
    CheckGrounded();
    Vec3 p = position();
    pivotPos = {p.x, p.y};
    if (isGrounded) {
        wasFalling = false;
        UpdateLastWalkPosition();
    }
}

bool Movement::GroundProbe(bool& left, bool& right) const {
    const float d = width / 2 - 0.1f;
    const float y = pivotPos.y - 0.1f;
    left = SolidAt({pivotPos.x - d, y});
    right = SolidAt({pivotPos.x + d, y});
    return left || right;
}

void Movement::CheckGrounded() {
    wasGrounded = isGrounded;
    bool l = false, r = false;
    isGrounded = GroundProbe(l, r);
    const float d = width / 2 - 0.1f;
    float x = pivotPos.x;
    if (l && !r) x = pivotPos.x - d;
    if (r && !l) x = pivotPos.x + d;
    // 0.9 above the feet: inside the robot's own cell.
    groundedPos = {x, pivotPos.y - 0.1f + 1};
}

bool Movement::CheckGroundedAt(Vec2 pos) const {
    (void)pos;
    bool l = false, r = false;
    return GroundProbe(l, r);
}

void Movement::UpdateLastWalkPosition() { lastWalkPosition = CellOf(groundedPos).x; }

Vec2 Movement::GetVelocity() {
    const float dt = Time::deltaTime();
    const double now = Time::time();

    // Out of solid cells first, at a fixed speed and without the per-frame limit.
    const bool overlapL = SolidAt(pivotPos + Vec2(-width / 2, 0));
    const bool overlapR = SolidAt(pivotPos + Vec2(width / 2, 0));
    if (!overlapL && !overlapR) ownCellDropExit = 0;
    if (overlapL && overlapR) {
        isOverlapping = true;
        // A block put into the robot's own cell: out to the side the drop found room on. The robot may
        // have been moved to the other half of its cell in the frame of the drop (landing against a
        // wall), and going away from the centre would then hold it in the seam between wall and block.
        if (ownCellDropExit != 0) return {ownCellDropExit * defaultWalkSpeed * dt, 0};
        const float s = Sign(Utils::SnapToGrid(pivotPos).x - pivotPos.x);
        return {-s * defaultWalkSpeed * dt, 0};
    }
    if (overlapL) {
        isOverlapping = true;
        return {defaultWalkSpeed * dt, 0};
    }
    if (overlapR) {
        isOverlapping = true;
        return {-defaultWalkSpeed * dt, 0};
    }
    if (SolidAt(pivotPos + Vec2(0, height - 0.125f))) {
        isOverlapping = true;
        return {0, -defaultWalkSpeed * dt};
    }
    if (SolidAt(pivotPos + Vec2(0, 0.125f))) {
        isOverlapping = true;
        return {0, defaultWalkSpeed * dt};
    }

    Vec2 v = walkInputVelocity;
    push = BeamPush();
    if (push.Length() > 0.01f) {
        if (isWalking && !isClimbing) v.x += push.x;
        v.y += push.y;
    }

    // Standing still at the edge of a beam slides the robot slowly off it.
    if (!isWalking && push.Length() < 0.01f) {
        if (Map* m = map()) {
            if (m->GetMapEffectAt(CellOf(pivotPos + Vec2(width / 2, 0)), EffectType::Beam))
                v.x = -1;
            else if (m->GetMapEffectAt(CellOf(pivotPos + Vec2(-width / 2, 0)), EffectType::Beam))
                v.x = 1;
        }
    }

    const Vec2 w = GetWallContacts(pivotPos);
    isFacingCeiling = w.y > 0;
    isFacingWall = std::fabs(w.x) > 0.01f;

    if (isFacingWall && !isBeingNudged) {
        v.x = 0;
        if (isWalking && IsFacingClimbableWall()) {
            // A falling robot grabs a ledge only when a beam carries it up.
            const bool mayClimb = !wasFalling || (isPushed && push.y > 0) || isFloatingAboveBeam;
            if (mayClimb) {
                wasFalling = false;
                isClimbing = true;
                if (push.y > -0.01f) {
                    lastClimbTime = float(now);
                    v.y = ClimbSpeed;
                    pBeamForce = {0, 0};
                }
            }
        }
    }

    isFallingOnCoolDown = now - double(climbCoolDown) > double(lastClimbTime);

    if (isFacingCeiling && push.y > 0) {
        // Pushed up against a ceiling.
        pBeamForce.y = 0;
        isFloatingAboveBeam = true;
    } else if (isGrounded || isClimbing) {
        pBeamForce = {0, 0};
    } else if (push.y > 0 || isFallingOnCoolDown) {
        v.y -= FallSpeed;
        bool onBeamTop = false;
        if (Map* m = map()) {
            if (!m->GetMapEffectAt(centerGridPos, EffectType::Beam)) {
                const auto& below = m->GetMapEffectsAt(centerGridPos + Vec2i(0, -2), EffectType::Beam);
                if (!below.empty()) {
                    GameObject* src = below.front()->source.get();
                    MovableBlock* b = src ? src->GetComponent<MovableBlock>() : nullptr;
                    onBeamTop = b && b->dir == Dir::Up;
                }
            }
        }
        if (onBeamTop) {
            isFloatingAboveBeam = true;
        } else {
            wasFalling = true;
            v.x = std::clamp(v.x, -FallingWalkSpeed, FallingWalkSpeed);
        }
    }
    // Otherwise: in the air with the climb cool-down running and nothing pushing up; the robot hangs.

    v = v * dt;
    return {LimitMagnitude(v.x, 0.5f), LimitMagnitude(v.y, 0.5f)};
}

Vec2 Movement::BeamPush() {
    Vec2 force{0, 0};
    if (Map* m = map()) {
        // The map's shared effect list: read it through before the next lookup.
        for (const MapElementRef& e : m->GetMapEffectsAt(legsGridPos, EffectType::Beam)) {
            GameObject* src = e->source.get();
            MovableBlock* block = src ? src->GetComponent<MovableBlock>() : nullptr;
            if (!block) continue;
            const Vec2 d = Utils::DirToVec2(block->dir);
            float speed;
            if (std::fabs(d.x) > 0.01f) {
                speed = pushSpeedHorizontal;
            } else if (d.y > 0) {
                speed = pushSpeedUp;
                isPushedUp = true;
                lastWalkPosition = legsGridPos.x;
            } else {
                speed = pushSpeedDown;
            }
            isPushed = true;
            force += d * speed;
        }
    }
    const float carried = pBeamForce.Length();
    if (carried > 1 && !isPushed) {
        // Momentum fades linearly once the robot is out of the beam.
        force = pBeamForce * (std::max(carried - pushForceDecay * Time::deltaTime(), 0.f) / carried);
    }
    pBeamForce = force;
    return force;
}

Vec2 Movement::GetWallContacts(Vec2 pos) const {
    const float f = Sign(facing);
    const float x = pos.x + (width / 2 + 0.125f) * f;
    // The feet and the head height in front.
    const bool wall = SolidAt({x, pos.y - 0.001f}) || SolidAt({x, pos.y + 1.9f});
    const float d = width / 2 - 0.1f;
    const float cy = pivotPos.y + height + 0.1f;
    const bool ceiling = SolidAt({pivotPos.x + d, cy}) || SolidAt({pivotPos.x - d, cy});
    return {wall ? f : 0.f, ceiling ? 1.f : 0.f};
}

void Movement::Move(Vec2 vel) {
    const Vec2 old = pivotPos;
    float x = old.x + vel.x;
    float y = old.y + vel.y;

    // Landing: the feet 0.05 above the top of the solid cell.
    if (vel.y <= 0 && (SolidAt({x, y}) || SolidAt({x, y + 0.05f}))) y = std::ceil(y / 2) * 2 - 1 + 0.05f;

    // Against a wall the robot stands at a fixed distance from its cell's centre.
    const float w = GetWallContacts({x, old.y}).x;
    if ((std::fabs(w) > 0.01f || isFacingWall || isClimbing) && !isBeingNudged && !isOverlapping) {
        const Vec2 s = Utils::SnapToGrid(Vec2(x, y));
        x = s.x + (width / 2 + 0.1f) * Sign(facing);
        if (isClimbing && old.y < s.y && s.y < y) y = s.y;
    }

    // Held under a ceiling by an upward beam.
    if (isFacingCeiling && isPushed && push.y > 0) y = float(centerGridPos.y) - height / 2;

    // Stepping onto the ledge once the climb crosses into the next cell.
    if (vel.y > 0 && isClimbing && CellOf(old) != CellOf({x, y})) {
        y = RoundHalfEven(y);
        x += facing * 0.125f;
        y += 0.05f;
    }

    // The centring nudge never overshoots the cell centre. A robot escaping a solid cell is not being
    // centred, whatever the input asked: clamping its escape to the centre of the cell it is leaving would
    // hold it inside the block for good.
    if (isBeingNudged && !isOverlapping && std::fabs(vel.x) > 0.05f) {
        const float c = Utils::SnapToGrid(Vec2(x, y)).x;
        x = vel.x >= 0 ? std::min(x, c) : std::max(x, c);
    }

    // Never more than one cell sideways from the cell last stood in.
    const float b = 3 - width / 2 - 0.0625f;
    if (x < float(lastWalkPosition) - b || x > float(lastWalkPosition) + b) x = old.x;

    gameObject()->SetPosition({x, y, 0});
    pivotPos = {x, y};
    centerGridPos = CellOf({x, y + height / 2});
    legsGridPos = CellOf({x, y + 0.5f});

    if (debug) Utils::DrawDebugCross(Vec2(centerGridPos), {1, 0, 0, 1}, 0.5f);
}

bool Movement::IsFacingClimbableWall() const {
    if (canClimbAnything) return true;
    Map* m = map();
    if (!m) return true;
    const Vec2i c = CellOf(pivotPos);
    const int ahead = 2 * int(Sign(facing));
    return !m->IsMapSolidAt(c + Vec2i(0, 2)) && !m->IsMapSolidAt(c + Vec2i(ahead, 2));
}

// ---- input ----

void Movement::Walk(float dir) {
    if (!canMove) return;
    const double now = Time::time();
    if (std::fabs(dir) > 0.01f) {
        Turn(dir, true);
        isWalking = true;
        // With keys or a stick a short press the other way only turns the robot round.
        if (PlayerInput::inputMode == PlayerInput::InputMode::CONTROLLER &&
            now <= double(lastTurnTime) + double(turningStopTime)) {
            isWalking = false;
            dir = 0;
        }
    } else {
        isWalking = false;
    }

    isBeingNudged = false;
    const float t = carry ? carry->VerticalLookStartTime() : -1.f;
    if (nudgeToMiddle || (t > 0 && now <= double(t) + double(verticalLookNudgeTime))) {
        const float d = float(centerGridPos.x) - position().x;
        if (std::fabs(d) > 0.25f) {
            isBeingNudged = true;
            dir = Sign(d);
        }
    }
    walkInputVelocity = {dir * WalkSpeed, 0};
}

void Movement::Turn(float direction, bool setAnimation) {
    if (!isWalking && std::fabs(Sign(facing) - direction) > 0.1f) lastTurnTime = float(Time::time());
    if (direction > 0) {
        if (SpriteRenderer* r = spriteRend.get()) r->flipX = false;
        if (setAnimation) currentIdleAnimation = "Idle";
        facing = 1;
        if (Carry* c = carry.get()) c->TurnCarriedBlock(Dir::Right);
    } else if (direction < 0) {
        if (SpriteRenderer* r = spriteRend.get()) r->flipX = true;
        if (setAnimation) currentIdleAnimation = "Idle";
        facing = -1;
        if (Carry* c = carry.get()) c->TurnCarriedBlock(Dir::Left);
    }
}

void Movement::Look(float v) {
    if (v == 0) return;
    const char* selection = v > 0 ? "Idle Up" : "Idle Down";
    if (currentIdleAnimation == selection) return;
    currentIdleAnimation = selection;
    if (Carry* c = carry.get()) c->TurnCarriedBlock(v > 0 ? Dir::Up : Dir::Down);
}

// ---- presentation ----

void Movement::Animation() {
    AnimationController* a = anim.get();
    if (!a) return;
    if (isClimbing)
        a->Play("Climb");
    else if (isWalking)
        a->Play("Walk");
    else
        a->Play(currentIdleAnimation);
}

void Movement::MovementFX() {
    if (wasGrounded && !isGrounded && !isClimbing) PlaySlot(sound.get(), &AudioData::fall);
    if (isGrounded && !wasGrounded && !isClimbing && isFallingOnCoolDown) {
        SpawnEffect(ObjectPool::ObjectType::DustLarge, position() + Vec3(0, 0, -0.1f));
        PlaySlot(sound.get(), &AudioData::fallLand);
    }
    const bool wasInWater = isInWater;
    Map* m = map();
    isInWater = m && !m->GetMapEffectsAt(legsGridPos, EffectType::Water).empty();
    if (isInWater && !wasInWater) {
        SpawnEffect(ObjectPool::ObjectType::WaterSplashMedium, position() + Vec3(0, 0, -0.1f));
        PlaySlot(sound.get(), &AudioData::waterSplashLarge);
    }
}

}  // namespace pel
