/*
 * Launches pooled rockets upwards on a random timer, using the pools and colours of the firework
 * it derives from. Each launch draws the time of the next one; when no rocket is idle the time is
 * left as it is, so the launch is retried every frame. Without a player object the rockets start
 * around the spawner itself.
 */
#include "blocks/firework_spawner.h"

#include "audio/sound_manager.h"
#include "blocks/firework_projectile.h"
#include "core/engine.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(FireworkSpawner) {
    type.Inherit<FireworkBehaviour>();
    type.Field("explodeHeightMin", &FireworkSpawner::explodeHeightMin);
    type.Field("explodeHeightMax", &FireworkSpawner::explodeHeightMax);
    type.Field("spawnTimeMin", &FireworkSpawner::spawnTimeMin);
    type.Field("spawnTimeMax", &FireworkSpawner::spawnTimeMax);
    type.State("nextSpawnTime", [](const FireworkSpawner& s) { return s.nextSpawnTime; });
}

void FireworkSpawner::ScheduleNext() {
    nextSpawnTime = float(Time::time()) + Engine::Get().random().Range(spawnTimeMin, spawnTimeMax);
}

void FireworkSpawner::OnStart() {
    BuildPools();
    player = Engine::Get().FindWithTag("Player");
    ScheduleNext();
}

void FireworkSpawner::OnUpdate() {
    if (float(Time::time()) <= nextSpawnTime) return;
    FireworkProjectile* rocket = FreeRocket();
    if (!rocket) return;  // every rocket is still up: try again next frame
    if (!player) player = Engine::Get().FindWithTag("Player");
    const Vec3 me = position();
    const float x = (player ? player->position().x : me.x) + Engine::Get().random().Range(-8.f, 8.f);
    rocket->gameObject()->SetPosition(Vec3(x, me.y, me.z));
    rocket->SetEnabled(true);
    rocket->SetVelocity(Vec3(0, 1, 0));
    rocket->SetColor(RandomColor());
    // Must be set before activation, when OnEnable draws the trigger height between this value and
    // the template's maximum. It has to exceed 0.01, or the rocket could fall back to bursting by
    // contact.
    rocket->heightTriggerMin = explodeHeightMax;
    rocket->gameObject()->SetActive(true);
    if (SoundManager* s = SoundManager::instance.get(); s && s->data) s->Play(s->data->fireworkLaunchQuiet, -1, -1, 0);
    ScheduleNext();
}

}  // namespace pel
