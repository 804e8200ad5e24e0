/*
 * OnBeginActivate records the robot's teleport component and starts a two-part spin whose middle
 * callback is Teleport, which does the sending. Meanwhile each block's OnUpdate works out from
 * both ends whether the pair is busy, and either plays the door animation or clears teleportee and
 * shows the idle sprite. Each block reaches its partner's state only through target, so the two
 * must point at each other.
 */
#include "blocks/teleporter_behaviour.h"

#include "blocks/activate_behavior_on_enter.h"
#include "blocks/movable_block.h"
#include "core/application.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/tween/scene_tweens.h"
#include "environment/sprite_animator.h"
#include "grid/utils.h"
#include "player/teleport.h"

namespace pel {

namespace {
Json NameOf(const Object* o) {
    // A dynamic_cast of a null pointer gives null, so an empty teleportee ends up as a null Json.
    if (auto* c = dynamic_cast<const Component*>(o)) return Json(c->gameObject()->name());
    return Json(nullptr);
}
}  // namespace

PEL_REGISTER_COMPONENT(TeleporterBehaviour) {
    type.Inherit<MovableBlockBehaviour>();
    type.Field("powerOffSprite", &TeleporterBehaviour::powerOffSprite);
    type.Field("target", &TeleporterBehaviour::target);
    type.Field("teleportTime", &TeleporterBehaviour::teleportTime);
    type.State("rot", [](const TeleporterBehaviour& t) { return t.rot; });
    type.State("isBusy", [](const TeleporterBehaviour& t) { return t.isBusy; });
    type.State("teleportee", [](const TeleporterBehaviour& t) { return NameOf(t.teleportee.get()); });
}

void TeleporterBehaviour::OnCreate() {
    MovableBlockBehaviour::OnCreate();
    onEnter = GetComponent<ActivateBehaviorOnEnter>();
    animator = GetComponent<SpriteAnimator>();
    if (!animator) animator = gameObject()->GetComponentInChildren<SpriteAnimator>(true);
}

void TeleporterBehaviour::OnStart() {
    MovableBlockBehaviour::OnStart();
    if constexpr (Application::isEditor) {
        std::string problem = PairingProblem();
        if (!problem.empty()) Log::Warning(problem);
    }
}

std::string TeleporterBehaviour::PairingProblem() const {
    const std::string& name = gameObject()->name();
    TeleporterBehaviour* partner = target.get();
    if (!partner) return "Teleporter missing target: " + name;
    // Needs its own test: a block that targets itself would pass the next one, since its target's
    // target is itself.
    if (partner == this) return "Teleporter targets itself: " + name;
    if (partner->target.get() != this)
        return "Teleporters don't have matching targets: " + name + ", " + partner->gameObject()->name();
    return {};
}

bool TeleporterBehaviour::IsPairCarried() const {
    if (block && block->isCarried) return true;
    TeleporterBehaviour* partner = target.get();
    return partner && partner->block && partner->block->isCarried;
}

void TeleporterBehaviour::OnUpdate() {
    TeleporterBehaviour* partner = target.get();
    auto flying = [](const TeleporterBehaviour* t) { return t && t->teleportee && t->teleportee->isTeleporting; };
    auto occupied = [](const TeleporterBehaviour* t) { return t && t->onEnter && t->onEnter->isTargetIn; };
    // Both ends are tested so that the two doors agree: only the sending block holds the
    // teleportee, while the robot may stand in either trigger.
    isBusy = IsPairCarried() || flying(this) || flying(partner) || occupied(this) || occupied(partner);
    if (isBusy) {
        CloseDoor();
    } else {
        // Also reached during a spin if the robot leaves the trigger before its flight begins;
        // Teleport then has to ask the trigger for it again.
        teleportee = nullptr;
        OpenDoor();
    }
    // Last: the busy test above must still see the carry state the previous frame ended with.
    CarryWatch();
}

void TeleporterBehaviour::CloseDoor() {
    if (SpriteAnimator* a = animator.get()) a->Play();
}

void TeleporterBehaviour::OpenDoor() {
    if (SpriteAnimator* a = animator.get()) {
        a->Stop();
        a->SetSprite(powerOffSprite);
    }
}

void TeleporterBehaviour::OnBeginActivate() {
    if (IsPairCarried()) {
        // The caller still raises this flag afterwards; the partner's is lowered here for good.
        if (isActivated) {
            OnEndActivate();
            isActivated = false;
        }
        if (TeleporterBehaviour* partner = target.get(); partner && partner->isActivated) {
            partner->OnEndActivate();
            partner->isActivated = false;
        }
        return;
    }
    if (GameObject* a = onEnter ? onEnter->GetActivator() : nullptr) teleportee = a->GetComponent<pel::Teleport>();

    GameObject* self = gameObject();
    // Ends a spin that is still running, so two sequences never turn the block at once.
    KillTweens(self, false);
    const float half = teleportTime * 0.5f;
    // The callback holds a Ref instead of a plain pointer, so it does nothing if the block is gone
    // by the half-way point.
    Ref<TeleporterBehaviour> me(this);
    // With rot at 180 and teleportTime 0.6, the block turns to 270 in 0.3 seconds, sends the
    // robot, then turns to 360 in another 0.3. The easings speed up into the middle and slow down
    // after it.
    Tweens()
        .NewSequence()
        .Append(TweenLocalRotationZ(self, rot + 90, half).SetEase(Ease::InQuart).OnComplete([me] {
            if (TeleporterBehaviour* t = me.get()) t->Teleport();
        }))
        .Append(TweenLocalRotationZ(self, rot + 180, half).SetEase(Ease::OutQuart));
    // Raised at once while the spin still runs; the tweens were already given their end angles
    // from the old value.
    rot += 180;
}

void TeleporterBehaviour::Teleport() {
    // Tested again because the pair may have been picked up during the first half of the spin.
    if (IsPairCarried()) return;
    TeleporterBehaviour* partner = target.get();
    if (!partner) {
        if (!warnedNoTarget_) Log::Warning("Teleporter missing target: " + gameObject()->name());
        warnedNoTarget_ = true;
        return;
    }
    // Must be set before the robot is sent, or its arrival could set off the partner's own spin.
    if (partner->onEnter) partner->onEnter->skipNextActivation = true;
    const Vec3 p = partner->position();
    // The destination lies one unit below the partner's snapped position: a partner snapped to (4,
    // 7) gives (4, 6).
    const Vec2 dest = Utils::SnapToGrid(Vec2(p.x, p.y)) + Vec2(0, -1);
    if (!teleportee)
        if (GameObject* a = onEnter ? onEnter->GetActivator() : nullptr) teleportee = a->GetComponent<pel::Teleport>();
    if (pel::Teleport* t = teleportee.get()) t->TeleportTo(dest, false, false);
}

}  // namespace pel
