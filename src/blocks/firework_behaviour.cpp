/*
 * Launches rockets from a pool of idle objects and shows their bursts from a second pool. A launch
 * takes an inactive rocket, places and tints it, then activates it; the rocket flies by itself and
 * calls back into ExplodeAt when it bursts. An object's active flag is the only record of whether
 * it is in use, so anything that deactivates a pooled object hands it back. The pools must be
 * built before a launch can find a rocket.
 */
#include "blocks/firework_behaviour.h"

#include "audio/sound_manager.h"
#include "blocks/firework_projectile.h"
#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/scene2d/particle_emitter.h"
#include "core/scene_builder.h"
#include "grid/utils.h"

namespace pel {

namespace {
// A rocket that has burst still counts while its trail fades, because Explode disables the
// component and leaves the object active.
int CountActive(const std::vector<Ref<GameObject>>& pool) {
    int n = 0;
    for (auto& o : pool)
        if (o && o->activeSelf()) ++n;
    return n;
}

void PlaySlot(AudioData::Sound AudioData::*slot) {
    if (SoundManager* s = SoundManager::instance.get(); s && s->data) s->Play((*s->data).*slot, -1, -1, 0);
}
}  // namespace

PEL_REGISTER_COMPONENT(FireworkBehaviour) {
    type.Inherit<MovableBlockBehaviour>();
    type.Field("rocketTemplate", &FireworkBehaviour::rocketTemplate);
    type.Field("explosionTemplate", &FireworkBehaviour::explosionTemplate);
    type.Field("colors", &FireworkBehaviour::colors);
    type.State("rocketsInFlight", [](const FireworkBehaviour& f) { return CountActive(f.projectiles); });
    type.State("explosionsShowing", [](const FireworkBehaviour& f) { return CountActive(f.explosions); });
}

void FireworkBehaviour::OnStart() {
    MovableBlockBehaviour::OnStart();
    BuildPools();
}

void FireworkBehaviour::BuildPools() {
    // The spawner calls this directly from its own OnStart, so the once-only guard sits here. One
    // filled pool is enough to stop a second build.
    if (!projectiles.empty() || !explosions.empty()) return;
    Scene* home = gameObject()->scene();
    auto make = [&](const TemplateRef& t, std::vector<Ref<GameObject>>& pool, int count) {
        if (t.empty()) {
            Log::Error(std::string("FireworkBehaviour on '") + gameObject()->name() + "': no " +
                       (&pool == &projectiles ? "rocketTemplate" : "explosionTemplate") + " set");
            return;
        }
        for (int i = 0; i < count; ++i) {
            GameObject* o = Instantiate(t, Vec3(0, 0, 0), nullptr);
            if (!o) return;  // the builder has said why
            // The pools belong to the firework's level, whichever scene happens to be active.
            if (home && o->scene() != home) Engine::Get().MoveToScene(o, home);
            // The object must go idle before it joins the pool, since FreeRocket and ExplodeAt
            // pick by the active flag. Rockets get their owner only after this, so the enabling
            // that comes with their creation starts no flight.
            o->SetActive(false);
            pool.emplace_back(o);
        }
    };
    make(rocketTemplate, projectiles, kRocketCount);
    make(explosionTemplate, explosions, kExplosionCount);
    for (auto& r : projectiles)
        if (auto* p = r->GetComponent<FireworkProjectile>()) p->SetFireworkBehaviour(this);
}

FireworkProjectile* FireworkBehaviour::FreeRocket() const {
    for (auto& r : projectiles)
        if (GameObject* o = r.get(); o && !o->activeSelf())
            if (auto* p = o->GetComponent<FireworkProjectile>()) return p;
    return nullptr;
}

Color FireworkBehaviour::RandomColor() const {
    if (colors.empty()) return Color(1, 1, 1, 1);
    return colors[size_t(Engine::Get().random().Range(0, int(colors.size())))];
}

void FireworkBehaviour::OnBeginActivate() {
    FireworkProjectile* rocket = FreeRocket();
    if (!rocket) return;
    const Vec3 d = block ? Utils::DirToVec3(block->dir) : Vec3(0, 1, 0);
    const Vec3 from = block ? block->targetPos : position();
    // The rocket starts 1.2 units ahead of the block's target cell, outside the block's own cell:
    // from (3, 2) with direction (1, 0) it starts at (4.2, 2), at depth -2.
    rocket->gameObject()->SetPosition(Vec3(from.x + 1.2f * d.x, from.y + 1.2f * d.y, -2));
    // Explode leaves the component disabled, so a reused rocket has to be enabled again. Velocity
    // and colour must be in place before the object is activated, because the rocket's OnEnable
    // scatters the velocity and tints the trail with the colour.
    rocket->SetEnabled(true);
    rocket->SetVelocity(d);
    rocket->SetColor(RandomColor());
    rocket->gameObject()->SetActive(true);
    PlaySlot(&AudioData::fireworkLaunch);
}

void FireworkBehaviour::ExplodeAt(Vec3 pos, Color c) {
    PlaySlot(&AudioData::fireworkExplode);
    for (auto& e : explosions) {
        GameObject* o = e.get();
        if (!o || o->activeSelf()) continue;
        o->SetPosition(pos);
        ParticleEmitter* ps = o->GetComponentInChildren<ParticleEmitter>(true);
        if (ps) ps->startColor = c;
        o->SetActive(true);
        if (ps) ps->Play();
        return;
    }
}

// Rockets in flight and bursts on show are cut short without exploding, and both pools are idle
// again afterwards.
void FireworkBehaviour::OnDisable() {
    MovableBlockBehaviour::OnDisable();
    for (auto* pool : {&projectiles, &explosions})
        for (auto& o : *pool)
            if (o) o->SetActive(false);
}

void FireworkBehaviour::OnDestroy() {
    MovableBlockBehaviour::OnDestroy();
    // The pools are not children of the block (rockets fly free of it), so they go with it here: an undo
    // rebuilds the block, and its new self makes new pools.
    for (auto* pool : {&projectiles, &explosions}) {
        for (auto& o : *pool)
            if (o) Engine::Destroy(o.get());
        pool->clear();
    }
}

}  // namespace pel
