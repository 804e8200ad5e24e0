/*
 * Turns named animation events into sounds and particles for the robot. OnAnimationEvent picks the
 * action by name; PlayDustParticle and Footstep then depend on Movement's state, while Climb does
 * not. Footstep and Climb flip the same isFirstStep, so a climb after a footstep continues the
 * alternation.
 */
#include "player/character_animation_events.h"

#include "audio/sound_manager.h"
#include "core/log.h"
#include "core/registry.h"
#include "diagnostics/achievement_walk.h"
#include "grid/map.h"
#include "grid/object_pool.h"
#include "player/movement.h"

namespace pel {

PEL_REGISTER_COMPONENT(CharacterAnimationEvents) {
    type.State("isFirstStep", [](const CharacterAnimationEvents& c) { return c.isFirstStep; });
}

namespace {

// The first or second recording of a pair; a list that is too short plays nothing.
void PlayAlternating(SoundManager* sm, const std::vector<AudioData::Sound>& pair, bool first) {
    // With a single recording in the list, every second call is silent.
    size_t i = first ? 0 : 1;
    if (sm && i < pair.size()) sm->Play(pair[i], -1, -1, 0);
}

}  // namespace

void CharacterAnimationEvents::OnCreate() { movement = gameObject()->GetComponentInParent<Movement>(); }

void CharacterAnimationEvents::OnStart() { sound = SoundManager::instance; }

void CharacterAnimationEvents::OnAnimationEvent(const std::string& name) {
    if (name == "PlayDustParticle") {
        PlayDustParticle();
    } else if (name == "Footstep") {
        Footstep();
    } else if (name == "Climb") {
        Climb();
    } else if (warned_ != name) {
        // Only the latest unknown name is kept: a repeat stays quiet, but A, B, A in turn warns
        // three times.
        warned_ = name;
        Log::Warning("CharacterAnimationEvents on '" + gameObject()->name() + "': unknown animation event '" + name +
                     "' (expected PlayDustParticle, Footstep or Climb)");
    }
}

void CharacterAnimationEvents::PlayDustParticle() {
    Movement* m = movement.get();
    ObjectPool* pool = ObjectPool::instance.get();
    if (!m || !pool) return;
    GameObject* feet = gameObject()->parent() ? gameObject()->parent() : gameObject();
    Vec3 p = feet->position();
    Map* map = Map::instance.get();
    // Water is tested before the ground, so the splash does not need a grounded robot. It takes
    // only x from the feet.
    if (map && map->GetMapEffectAt(m->legsGridPos, EffectType::Water)) {
        pool->Spawn(ObjectPool::ObjectType::WaterSplashMedium, {p.x, splashY, splashZ});
    } else if (m->isGrounded) {
        pool->Spawn(ObjectPool::ObjectType::DustSmall, {p.x, p.y, p.z + dustDepth});
    }
}

void CharacterAnimationEvents::Footstep() {
    Movement* m = movement.get();
    // Steps in the air return before the flip and so use up no recording.
    if (!m || !m->isGrounded) return;
    if (!sound) sound = SoundManager::instance;  // an event on the very first frame
    SoundManager* sm = sound.get();
    // isInWater is the value Movement last stored, whereas PlayDustParticle asks the map directly.
    if (sm && sm->data) PlayAlternating(sm, m->isInWater ? sm->data->waterSplashSmall : sm->data->footstep, isFirstStep);
    // Flips even when no sound could be played.
    isFirstStep = !isFirstStep;
    // Reached for grounded steps only; Climb does not notify AchievementWalk.
    if (auto* walk = m->GetComponent<AchievementWalk>()) walk->Footstep();
}

void CharacterAnimationEvents::Climb() {
    if (!sound) sound = SoundManager::instance;
    SoundManager* sm = sound.get();
    if (sm && sm->data) PlayAlternating(sm, sm->data->climb, isFirstStep);
    isFirstStep = !isFirstStep;
}

}  // namespace pel
