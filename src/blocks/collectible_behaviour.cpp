#include "blocks/collectible_behaviour.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "blocks/activate_behavior_on_enter.h"
#include "blocks/level_exit_behaviour.h"
#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/particle_emitter.h"
#include "core/scene2d/sound_source.h"
#include "grid/map.h"
#include "grid/object_pool.h"
#include "undo/rewind.h"

namespace pel {

PEL_REGISTER_COMPONENT(CollectibleBehaviour) {
    type.Inherit<BlockBehaviour>();
    type.Field("followSpeed", &CollectibleBehaviour::followSpeed);
    type.Field("hoverSound", &CollectibleBehaviour::hoverSound);
    type.Field("disableOnActivate", &CollectibleBehaviour::disableOnActivate);
    type.State("isCollected", [](const CollectibleBehaviour& c) { return c.isCollected(); });
    type.State("followTarget", [](const CollectibleBehaviour& c) {
        return c.followTarget ? Json(c.followTarget->name()) : Json(nullptr);
    });
    type.State("levelExit", [](const CollectibleBehaviour& c) {
        return c.levelExit ? Json(c.levelExit->gameObject()->name()) : Json(nullptr);
    });
}

namespace {
LevelExitBehaviour* FindExit() {
    GameObject* o = Engine::Get().FindWithTag("Exit");
    return o ? o->GetComponent<LevelExitBehaviour>() : nullptr;
}
}  // namespace

void CollectibleBehaviour::OnCreate() { ps = gameObject()->GetComponentInChildren<ParticleEmitter>(true); }

void CollectibleBehaviour::OnBeginActivate() {
    // Off the grid: no longer a block, so neither undo snapshots nor restores see it again.
    if (MovableBlock* b = GetComponent<MovableBlock>()) b->SetEnabled(false);
    if (Map* map = Map::instance.get()) map->RemoveMapElement(gameObject());

    ActivateBehaviorOnEnter* trigger = GetComponent<ActivateBehaviorOnEnter>();
    followTarget = trigger ? trigger->GetActivator() : nullptr;

    levelExit = FindExit();
    if (LevelExitBehaviour* e = levelExit.get()) e->isCollectibleCollected = true;

    if (trigger) trigger->SetEnabled(false);

    if (ParticleEmitter* p = ps.get()) p->Play();
    if (ObjectPool* pool = ObjectPool::instance.get())
        pool->Spawn(ObjectPool::ObjectType::TeleporterFlash, position(), false);
    if (SoundManager* s = SoundManager::instance.get(); s && s->data) s->Play(s->data->collectibleTake, -1, -1, 0);
    if (SoundSource* h = hoverSound.get()) h->Play();
    if (GameObject* d = disableOnActivate.get()) d->SetActive(false);

    // The taking is one undo step: the snapshot holds the exit as collected and the Atom gone.
    if (Map* map = Map::instance.get())
        if (Rewind* r = map->GetComponent<Rewind>()) r->SaveState();
    wasCollected_ = true;
}

void CollectibleBehaviour::OnUpdate() {
    if (!wasCollected_) return;
    GameObject* robot = followTarget.get();
    if (!robot) return;  // the robot went with its scene; the level is ending
    if (!levelExit) levelExit = FindExit();  // an undo rebuilt the exit
    if (LevelExitBehaviour* e = levelExit.get(); e && !e->isCollectibleCollected) {
        // The undo went back before the taking and has rebuilt the Atom in its cell.
        Engine::Destroy(gameObject());
        return;
    }
    const Vec3 goal = robot->position() + followOffset;
    const Vec3 here = position();
    // The factor stops at 1: a frame longer than 1 / followSpeed puts the Atom on its point instead of
    // flinging it past (and, frame after frame, ever further away).
    gameObject()->SetPosition(here + (goal - here) * std::min(1.f, followSpeed * Time::deltaTime()));
}

}  // namespace pel
