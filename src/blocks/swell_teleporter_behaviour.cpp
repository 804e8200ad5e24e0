#include "blocks/swell_teleporter_behaviour.h"

#include <vector>

#include "audio/sound_manager.h"
#include "blocks/activate_behavior_on_enter.h"
#include "blocks/event_binding.h"
#include "core/registry.h"
#include "core/engine.h"
#include "environment/move_and_animate.h"
#include "environment/swell.h"
#include "player/teleport.h"

namespace pel {

PEL_REGISTER_COMPONENT(SwellTeleporterBehaviour) {
    type.Inherit<MovableBlockBehaviour>();
    type.Field("swell", &SwellTeleporterBehaviour::swell);
    type.Field("spriteMover", &SwellTeleporterBehaviour::spriteMover);
    type.Field("target", &SwellTeleporterBehaviour::target);
    type.State("teleportee", [](const SwellTeleporterBehaviour& s) {
        return s.teleportee ? Json(s.teleportee->gameObject()->name()) : Json(nullptr);
    });
}

void SwellTeleporterBehaviour::OnCreate() {
    MovableBlockBehaviour::OnCreate();
    onEnter = GetComponent<ActivateBehaviorOnEnter>();
}

void SwellTeleporterBehaviour::OnStart() {
    MovableBlockBehaviour::OnStart();
    sound = SoundManager::instance;
}

void SwellTeleporterBehaviour::OnBeginActivate() {
    GameObject* robot = onEnter ? onEnter->GetActivator() : nullptr;
    if (robot) {
        // The last teleport when the robot carries more than one.
        std::vector<Teleport*> all;
        robot->GetComponents<Teleport>(all);
        teleportee = all.empty() ? nullptr : all.back();
    }
    if (Teleport* t = teleportee.get()) {
        const Vec3 p = position();
        t->TeleportTo(Vec2(p.x, p.y) + target, false, false);
    }
    // The water lives in the level-common scene, which a level cannot point into: without a water set
    // here, the one loaded beside the level swells. It is reached by its registered operation, so a
    // water object without a swell is reported by the binding.
    GameObject* water = swell.get();
    if (!water)
        if (pel::Swell* s = Engine::Get().FindObjectOfType<pel::Swell>()) water = s->gameObject();
    if (water) InvokeBindings({EventBinding{water, "Swell.Play"}}, gameObject());
    if (MoveAndAnimate* m = spriteMover.get()) {
        // A crest in the level cannot point at that water either: it rides the surface that swells.
        if (!m->trackMeshTop && water) m->trackMeshTop = water;
        m->Play();
    }
    if (SoundManager* s = sound.get()) s->Talk();
}

}  // namespace pel
