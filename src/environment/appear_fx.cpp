/*
 * Pops an object in or out by tweening its scale, and spawns a pooled flash after a delay that
 * runs alongside the tween.
 */
#include "environment/appear_fx.h"

#include "core/registry.h"
#include "core/tween/scene_tweens.h"
#include "environment/simplify_visuals.h"
#include "grid/object_pool.h"
#include "undo/rewind.h"

namespace pel {

PEL_REGISTER_COMPONENT(AppearFX) {
    type.Field("targetTransform", &AppearFX::targetTransform);
    type.Field("appearTime", &AppearFX::appearTime);
    type.Field("bounce", &AppearFX::bounce);
    type.Field("minSize", &AppearFX::minSize);
    type.Field("appearOnStart", &AppearFX::appearOnStart);
}

void AppearFX::OnStart() {
    // An undo rebuilds every block: those should be back at once, not pop in again. The pop-in is a
    // transition effect, and goes with that option.
    if (appearOnStart && !Rewind::isUndoing && SimplifyVisuals::isTransitionFXEnabled) Appear();
}

// Falls back to the component's own object when no target is set.
GameObject* AppearFX::Target() { return targetTransform ? targetTransform.get() : gameObject(); }

void AppearFX::ScaleTo(float size) {
    TweenLocalScale(Target(), {size, size, size}, appearTime).SetEase(Ease::OutElastic, bounce);
}

void AppearFX::Appear() {
    GameObject* t = Target();
    // Stops a running tween first, which would otherwise go on changing the scale set next.
    KillTweens(t);
    t->transform().SetLocalScale({minSize, minSize, minSize});
    ScaleTo(1);
    StartSequence(FlashAfterDelay());
}

// Shrinks from the present size to zero; the object itself is not destroyed here.
void AppearFX::Disappear() {
    KillTweens(Target());
    ScaleTo(0);
    StartSequence(FlashAfterDelay());
}

Sequence AppearFX::FlashAfterDelay() {
    co_await WaitSeconds(flashDelay);
    // Without a pool the flash is skipped. The position is read after the wait, so the flash
    // follows an object that moved meanwhile.
    if (ObjectPool* pool = ObjectPool::instance.get())
        pool->Spawn(ObjectPool::ObjectType::TeleporterFlash, position() + Vec3(0, flashHeight, 0));
}

}  // namespace pel
