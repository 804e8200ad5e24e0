/*
 * Glides an object to a target with one tween while a second spins its sprite, or places it there
 * at once. Both routes end in TeleportComplete, which gives walking back and straightens the
 * sprite. In between, canMove on the shared Movement stays false, so whatever stops a flight
 * without its callback leaves that flag to the next completion.
 */
#include "player/teleport.h"

#include "audio/sound_manager.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/tween/scene_tweens.h"
#include "grid/object_pool.h"
#include "grid/utils.h"
#include "player/movement.h"

namespace pel {

PEL_REGISTER_COMPONENT(Teleport) {
    type.Field("spriteObj", &Teleport::spriteObj);
    type.Field("speed", &Teleport::speed);
    type.Field("rotateTime", &Teleport::rotateTime);
    type.Field("ease", &Teleport::ease);
    type.Field("disableFX", &Teleport::disableFX);
    type.State("isTeleporting", [](const Teleport& t) { return t.isTeleporting; });
}

namespace {
void Flash(Vec3 at) {
    if (ObjectPool* pool = ObjectPool::instance.get())
        pool->Spawn(ObjectPool::ObjectType::TeleporterFlash, at + Vec3(0, 1, 0), false);
}
// Takes a pointer to member, so the sound data is read only after both null checks.
void PlaySlot(SoundManager* s, AudioData::Sound AudioData::*slot) {
    if (s && s->data) s->Play((*s->data).*slot, -1, -1, 0);
}
}  // namespace

void Teleport::OnCreate() { movement = GetComponent<Movement>(); }

void Teleport::OnStart() { sound = SoundManager::instance; }

Ease Teleport::Easing() {
    // The name is resolved on first use, so changing `ease` afterwards has no effect.
    if (!easeResolved_) {
        // Read once: a bad name is reported once, naming the object, and the default easing is used.
        ease_ = ease.empty() ? kDefaultEase : EasingFromNameOr(ease, "Teleport.ease on '" + gameObject()->name() + "'");
        easeResolved_ = true;
    }
    return ease_;
}

// Cutting a flight short skips its callback, so canMove is still false here; the immediate path
// restores it through TeleportComplete(true), and a new flight through its own callback.
void Teleport::TeleportTo(Vec2 pos, bool disableBeginFlash, bool isImmediate) {
    // A flight still under way ends at its target, without its completion step.
    CompleteTweens(gameObject(), false);
    if (GameObject* s = spriteObj.get()) CompleteTweens(s, false);

    const Vec3 target(pos.x, pos.y + 0.05f, 0);
    flightTarget = target;
    // A speed-based tween takes distance divided by speed, 10 units at speed 5 being 2 seconds, so
    // a speed of 0 gives no usable duration.
    if (!isImmediate && speed <= 0) {
        Log::Warning("Teleport on '" + gameObject()->name() + "' has no speed set: the robot is moved at once");
        isImmediate = true;
    }
    if (isImmediate) {
        gameObject()->SetPosition(target);
        TeleportComplete(true);
        return;
    }

    if (Movement* m = movement.get()) m->canMove = false;
    isTeleporting = true;
    const Ease e = Easing();
    // The callback goes through a Ref and checks it, because it runs frames later, when the
    // component may be gone.
    Ref<Teleport> self(this);
    TweenPosition(gameObject(), target, speed).SetSpeedBased().SetEase(e).OnComplete([self] {
        if (Teleport* t = self.get()) t->TeleportComplete();
    });
    if (GameObject* s = spriteObj.get()) TweenLocalRotationZ(s, 360, rotateTime).SetRelative().SetEase(e);

    if (!disableFX && !disableBeginFlash) {
        Flash(position());  // where it leaves from
        PlaySlot(sound.get(), &AudioData::teleportBegin);
    }
}

void Teleport::TeleportComplete(bool isImmediate) {
    if (Movement* m = movement.get()) {
        m->canMove = true;
        // The drift limit of the walk is measured from the arrival.
        m->lastWalkPosition = Utils::SnapToGridInt(Vec3(m->groundedPos.x, m->groundedPos.y, 0)).x;
    }
    isTeleporting = false;
    // The spin runs for rotateTime, whatever the length of the flight, so the angle is set
    // outright on arrival.
    if (GameObject* s = spriteObj.get()) s->transform().SetLocalRotationZ(0);
    if (!isImmediate && !disableFX) {
        Flash(position());
        PlaySlot(sound.get(), &AudioData::teleportEnd);
    }
}

void Teleport::Begin() {
    // Tweens go first, since one still running would overwrite the scale and rotation set below.
    KillTweens(gameObject(), false);
    if (GameObject* s = spriteObj.get()) {
        KillTweens(s, false);
        s->transform().SetLocalScale({1, 1, 1});
        s->transform().SetLocalRotationZ(0);
    }
}

}  // namespace pel
