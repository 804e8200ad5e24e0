/*
 * Remembers the logo's authored position, hides it at hiddenY, and tweens it back once the object
 * tagged Player comes within triggerDistance. isActivated latches on the reveal, so later updates
 * only hold the emitter at waterY.
 */
#include "environment/logo_reveal.h"

#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/particle_emitter.h"
#include "core/tween/scene_tweens.h"
#include "environment/splash_series.h"

namespace pel {

PEL_REGISTER_COMPONENT(LogoReveal) {
    type.Field("ps", &LogoReveal::ps);
    type.Field("sound", &LogoReveal::sound);
    type.Field("triggerDistance", &LogoReveal::triggerDistance);
    type.Field("tweenTime", &LogoReveal::tweenTime);
    type.Field("tweenCurve", &LogoReveal::tweenCurve);
    type.Field("waterY", &LogoReveal::waterY);
    type.State("isActivated", [](const LogoReveal& l) { return l.isActivated; });
}

void LogoReveal::OnStart() {
    player = Engine::Get().FindWithTag("Player");
    targetPos = position();
    gameObject()->SetPosition({targetPos.x, hiddenY, targetPos.z});
}

void LogoReveal::OnUpdate() {
    if (ParticleEmitter* e = ps.get()) {
        Vec3 p = e->position();
        // Done ahead of the early returns, so the height is still held while the logo is rising.
        e->gameObject()->SetPosition({p.x, waterY, p.z});
    }
    if (isActivated) return;
    if (!player) player = Engine::Get().FindWithTag("Player");  // the player may come later than the logo
    if (!player) return;
    // The logo is still hidden at this point, so the vertical gap from there counts: 3 across and
    // 4 up is a distance of 5.
    Vec2 d = player->position().xy() - position().xy();
    if (d.Length() <= triggerDistance) Reveal();
}

void LogoReveal::Reveal() {
    GameObject* self = gameObject();
    self->SetPosition({targetPos.x, hiddenY, targetPos.z});
    TweenPosition(self, targetPos, tweenTime).SetEase(tweenCurve.get());
    if (ParticleEmitter* e = ps.get()) e->Play();
    isActivated = true;
    StartSequence(PlaySplashSeries(sound));
}

}  // namespace pel
