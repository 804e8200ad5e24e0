/*
 * Flips the targets of one colour through the shared ActivatorTargets, once when the panel
 * switches on and once more when it switches off, so a full press leaves the colour as it was. The
 * two activation hooks also start and stop the particles, sound and outline, while the update
 * keeps the lines in step with isActivated. With skipToggles raised the colour is left alone.
 */
#include "blocks/panel_activator_behaviour.h"

#include "blocks/activator_effects.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/scene2d/particle_emitter.h"
#include "core/scene2d/sound_source.h"
#include "undo/rewind.h"

namespace pel {

PEL_REGISTER_COMPONENT(PanelActivatorBehaviour) {
    type.Inherit<BlockBehaviour>();
    type.Field("type", &PanelActivatorBehaviour::type);
    type.Field("burstParticle", &PanelActivatorBehaviour::burstParticle);
    type.Field("outline", &PanelActivatorBehaviour::outline);
    type.Field("skipToggles", &PanelActivatorBehaviour::skipToggles);
    type.State("lineVFX", [](const PanelActivatorBehaviour& p) { return int(p.lineVFX.size()); });
}

void PanelActivatorBehaviour::OnCreate() {
    for (GameObject* child : gameObject()->children())
        if (auto* emitter = child->GetComponentInChildren<ParticleEmitter>(true)) {
            ps = emitter;
            break;
        }
    audioSource = GetComponent<SoundSource>();
}

void PanelActivatorBehaviour::OnUpdate() {
    // Catches up after a begin hook that returned early and drew no lines. An empty list means
    // "not drawn", so a panel that gets no lines asks again on the next frame.
    if (isActivated && lineVFX.empty()) EnableLineVFX();
    if (!isActivated && !lineVFX.empty()) DisableLineVFX();
}

void PanelActivatorBehaviour::OnBeginActivate() {
    if (skipToggles) {
        Log::Info("Skipped a panel activator toggle on activation begin.");
        return;
    }
    if (ActivatorTargets* registry = ActivatorTargets::instance.get()) registry->ToggleColor(type);
    EnableLineVFX();
    if (ParticleEmitter* p = ps.get()) p->Play();
    SpawnBurstParticle(false);
    if (GameObject* o = outline.get()) o->SetActive(true);
    if (SoundSource* s = audioSource.get()) s->Play();
}

void PanelActivatorBehaviour::OnEndActivate() {
    if (skipToggles) {
        // No flip and no reverse burst here. The lines are left too; OnUpdate clears them once
        // isActivated is false.
        if (ParticleEmitter* p = ps.get()) p->Stop();
    } else {
        if (ActivatorTargets* registry = ActivatorTargets::instance.get()) registry->ToggleColor(type);
        DisableLineVFX();
        if (ParticleEmitter* p = ps.get()) p->Stop();
        SpawnBurstParticle(true);
    }
    if (GameObject* o = outline.get()) o->SetActive(false);
    if (SoundSource* s = audioSource.get()) s->Pause();
}

void PanelActivatorBehaviour::ResetActivation() {
    // The flag must be up before Deactivate, so that an end hook run from it takes the quiet path,
    // and down afterwards so that the next press flips the colour again.
    skipToggles = true;
    Deactivate();
    skipToggles = false;
}

void PanelActivatorBehaviour::EnableLineVFX() { ActivatorEffects::EnableLineVFX(gameObject(), type, lineVFX); }
void PanelActivatorBehaviour::DisableLineVFX() { ActivatorEffects::DisableLineVFX(lineVFX); }
void PanelActivatorBehaviour::SpawnBurstParticle(bool reverse) {
    if (Rewind::isUndoing) return;
    ActivatorEffects::SpawnBurstParticle(gameObject(), type, burstParticle, reverse);
}

}  // namespace pel
