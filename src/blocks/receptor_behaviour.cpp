/*
 * Each update compares the beam with isActivated and, once the cool-down has run out, calls
 * OnBeginActivate or OnEndActivate when they differ. Both toggle the same colour in
 * ActivatorTargets, so the calls must come in pairs for the targets to return to their earlier
 * state. Both also stamp pToggleTime, which starts the next cool-down. An empty lineVFX is what
 * tells OnUpdate that the lines have yet to be made.
 */
#include "blocks/receptor_behaviour.h"

#include "blocks/activator_effects.h"
#include "blocks/beamable.h"
#include "blocks/movable_block.h"
#include "blocks/presentation/directional_sprites.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/scene2d/sound_source.h"

namespace pel {

PEL_REGISTER_COMPONENT(ReceptorBehaviour) {
    type.Inherit<MovableBlockBehaviour>();
    type.Field("type", &ReceptorBehaviour::type);
    type.Field("receptorOn", &ReceptorBehaviour::receptorOn);
    type.Field("receptorOff", &ReceptorBehaviour::receptorOff);
    type.Field("burstParticle", &ReceptorBehaviour::burstParticle);
    type.Field("toggleCoolDown", &ReceptorBehaviour::toggleCoolDown);
    type.State("pToggleTime", [](const ReceptorBehaviour& r) { return r.pToggleTime; });
    type.State("lineVFX", [](const ReceptorBehaviour& r) { return int(r.lineVFX.size()); });
    type.State("isBeamed", [](const ReceptorBehaviour& r) { return r.beamable && r.beamable->isBeamed; });
}

namespace {
float Now() { return float(Time::time()); }
}  // namespace

void ReceptorBehaviour::OnCreate() {
    MovableBlockBehaviour::OnCreate();
    beamable = GetComponent<Beamable>();
    audioSource = GetComponent<SoundSource>();
    if (!beamable)
        Log::Warning("ReceptorBehaviour on '" + gameObject()->name() +
                     "': no Beamable on the same object; no beam can switch it");
}

void ReceptorBehaviour::OnStart() {
    MovableBlockBehaviour::OnStart();
    // A receptor switched on before its first frame (an undo restoring it) keeps the look it got then.
    if (!isActivated) ShowSprite(receptorOff);
}

void ReceptorBehaviour::ShowSprite(const SpriteRef& sprite) {
    MovableBlock* b = block.get();
    if (DirectionalSprites* ds = b ? b->dirSprites.get() : nullptr) ds->SetSprites(sprite);
}

// While updateSprites is off, DirectionalSprites skips SetDirection, so a block turned meanwhile
// gets no new nudge until it is on again.
void ReceptorBehaviour::FreezeSprite(bool frozen) {
    MovableBlock* b = block.get();
    if (DirectionalSprites* ds = b ? b->dirSprites.get() : nullptr) ds->updateSprites = !frozen;
}

void ReceptorBehaviour::OnUpdate() {
    CarryWatch();
    // Without a Beamable this is false, so a receptor switched on by other means goes off at the
    // first update past the cool-down.
    const bool beamed = beamable && beamable->isBeamed;
    // After a flip at 10 seconds with a cool-down of 0.5, a beam lost at 10.2 changes nothing
    // until the time passes 10.5; if the beam is back by then, no flip happens.
    if (Now() > pToggleTime + toggleCoolDown) {
        if (!beamed) {
            if (isActivated) {
                OnEndActivate();
                isActivated = false;
            }
            if (!lineVFX.empty()) DisableLineVFX();
            return;
        }
        if (!isActivated) {
            OnBeginActivate();
            isActivated = true;
        }
    } else if (!isActivated) {
        if (!lineVFX.empty()) DisableLineVFX();
        return;
    }
    // Reached only while the receptor is on, either lit or within its cool-down, so an empty list
    // here means its lines are due.
    if (lineVFX.empty()) EnableLineVFX();
}

void ReceptorBehaviour::OnBeginActivate() {
    ShowSprite(receptorOn);
    FreezeSprite(true);
    // This flips rather than sets: two receptors of one colour, switched on one after the other,
    // leave the targets as they began.
    if (ActivatorTargets* registry = ActivatorTargets::instance.get()) registry->ToggleColor(type);
    SpawnBurstParticle(false);
    // Stamped here and not in OnUpdate, so a switch made by another caller starts the cool-down
    // too.
    pToggleTime = Now();
    EnableLineVFX();
    if (SoundSource* s = audioSource.get()) s->Play();
}

void ReceptorBehaviour::OnEndActivate() {
    ShowSprite(receptorOff);
    FreezeSprite(false);
    if (ActivatorTargets* registry = ActivatorTargets::instance.get()) registry->ToggleColor(type);
    SpawnBurstParticle(true);
    pToggleTime = Now();
    DisableLineVFX();
    if (SoundSource* s = audioSource.get()) s->Pause();
}

void ReceptorBehaviour::OnDestroy() {
    ClearMapEffects();
    DisableLineVFX();
}

void ReceptorBehaviour::OnDisable() {
    ClearMapEffects();
    DisableLineVFX();
}

void ReceptorBehaviour::EnableLineVFX() { ActivatorEffects::EnableLineVFX(gameObject(), type, lineVFX); }
void ReceptorBehaviour::DisableLineVFX() { ActivatorEffects::DisableLineVFX(lineVFX); }
void ReceptorBehaviour::SpawnBurstParticle(bool reverse) {
    ActivatorEffects::SpawnBurstParticle(gameObject(), type, burstParticle, reverse);
}

}  // namespace pel
