/*
 * Swings one arm between two angles fixed at creation and swaps its sprite on activation and
 * deactivation. The duration comes from the lock above it in OnStart; until then it is 0. Hiding
 * only switches the renderer, so a hidden arm still turns and changes sprite.
 */
#include "blocks/lock_arm_behaviour.h"

#include "blocks/lock_behaviour.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/tween/scene_tweens.h"

namespace pel {

PEL_REGISTER_COMPONENT(LockArmBehaviour) {
    type.Inherit<BlockBehaviour>();
    type.Field("EnabledSprite", &LockArmBehaviour::EnabledSprite);
    type.Field("DisabledSprite", &LockArmBehaviour::DisabledSprite);
    type.State("isHidden", [](const LockArmBehaviour& a) { return a.IsHidden(); });
    type.State("rotationZ", [](const LockArmBehaviour& a) { return a.transform().localRotationZ(); });
}

void LockArmBehaviour::OnCreate() {
    rend = GetComponent<SpriteRenderer>();
    // The arm must be placed open in the scene, as both angles derive from this one: placed at 90,
    // it opens to 90 and closes to 270.
    const float placed = transform().localRotationZ();
    rotOpen = Vec3(0, 0, placed);
    rotClosed = Vec3(0, 0, 180 + placed);
}

void LockArmBehaviour::OnStart() {
    GameObject* parent = gameObject()->parent();
    LockBehaviour* lock = parent ? parent->GetComponentInParent<LockBehaviour>() : nullptr;
    if (lock)
        turnDuration = lock->turnDuration;
    else
        Log::Warning("LockArmBehaviour on '" + gameObject()->name() + "' is not under a LockBehaviour; it swings at once");
}

void LockArmBehaviour::OnBeginActivate() { Swing(rotClosed.z, EnabledSprite); }

void LockArmBehaviour::OnEndActivate() { Swing(rotOpen.z, DisabledSprite); }

void LockArmBehaviour::Swing(float toDegrees, const SpriteRef& sprite) {
    // A swing that reverses a running one starts from where the arm is now.
    KillTweens(gameObject());
    // The target is an absolute angle, so a reversed swing still ends exactly open or closed. The
    // sprite changes at the start of the swing.
    TweenLocalRotationZ(gameObject(), toDegrees, turnDuration);
    if (SpriteRenderer* r = rend.get()) r->sprite = sprite;
}

void LockArmBehaviour::Hide(bool setHidden) {
    if (SpriteRenderer* r = rend.get()) r->SetEnabled(!setHidden);
}

bool LockArmBehaviour::IsHidden() const {
    SpriteRenderer* r = rend.get();
    return r && !r->enabled();
}

}  // namespace pel
