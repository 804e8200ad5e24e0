/*
 * Steers an emitter's live particles towards a target by working on a copy: each frame the
 * particles are copied out, pulled or made to blink, and written back. Those within killDistance
 * get a short remaining life and a random size, and can set off one arrival sound. Without a
 * target the effect's own object takes that role.
 */
#include "blocks/particle_target.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(ParticleTarget) {
    type.Field("zOffset", &ParticleTarget::zOffset);
    type.Field("force", &ParticleTarget::force);
    type.Field("killDistance", &ParticleTarget::killDistance);
    type.Field("blinkSizeMin", &ParticleTarget::blinkSizeMin);
    type.Field("blinkSizeMax", &ParticleTarget::blinkSizeMax);
    type.Field("controlScaling", &ParticleTarget::controlScaling);
    type.Field("defaultScale", &ParticleTarget::defaultScale);
    type.Field("retreatScale", &ParticleTarget::retreatScale);
    type.Field("sfx", &ParticleTarget::sfx);
    type.State("target", [](const ParticleTarget& p) { return p.target ? Json(p.target->name()) : Json(nullptr); });
    type.State("previousSoundTime", [](const ParticleTarget& p) { return p.previousSoundTime; });
}

void ParticleTarget::OnCreate() {
    ps = GetComponent<ParticleEmitter>();
    particles.reserve(size_t(std::max(0, ps ? ps->maxParticles : 0)));
}

void ParticleTarget::OnStart() { Init(); }
void ParticleTarget::OnEnable() { Init(); }

void ParticleTarget::Init() {
    Vec3 p = position();
    gameObject()->SetPosition(Vec3(p.x, p.y, p.z + zOffset));
}

void ParticleTarget::Play() {
    if (ParticleEmitter* e = ps.get()) e->Play();
}

void ParticleTarget::Stop() {
    if (ParticleEmitter* e = ps.get()) e->Stop();
}

void ParticleTarget::OnUpdate() {
    ParticleEmitter* e = ps.get();
    if (!e) return;
    particles.assign(e->particles().begin(), e->particles().end());

    // The effect becomes its own target below, so on later frames the second half of this test is
    // what still recognises a retreat.
    const bool retreat = !target || target.get() == gameObject();
    if (retreat) target = gameObject();
    const Vec3 t = target->position();
    const float dt = Time::deltaTime();
    Random& random = Engine::Get().random();

    bool arrived = false;
    for (Particle& p : particles) {
        const float dx = t.x - p.position.x, dy = t.y - p.position.y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        if (killDistance >= dist) {
            // The remaining life is only ever shortened: 2 s becomes 0.1 s, while 0.04 s stays.
            // The size is drawn again every frame until the particle dies, which makes it flicker.
            p.remainingLifetime = std::min(p.remainingLifetime, 0.1f);
            p.startSize = random.Range(blinkSizeMin, blinkSizeMax);
            arrived = true;
            continue;
        }
        // A particle practically on the target has no usable direction; the zero vector avoids
        // dividing by almost nothing.
        Vec2 u = dist <= 1e-5f ? Vec2() : Vec2(dx / dist, dy / dist);
        // The pull adds up over frames: a force of 10 at dt 0.02 adds 0.2 to the speed each time.
        // Depth speed is zeroed, so the pull stays in the plane.
        p.velocity = Vec3(p.velocity.x + u.x * force * dt, p.velocity.y + u.y * force * dt, 0);
        if (controlScaling) p.startSize = retreat ? retreatScale : defaultScale;
    }

    const float now = float(Time::time());
    // However many particles arrive in a frame, one sound plays at most. After a sound at 2.0 the
    // next must come later than 2.1.
    if (arrived && !sfx.clip.empty() && now > previousSoundTime + soundCoolDown) {
        if (SoundManager* s = SoundManager::instance.get()) s->Play(sfx, -1, -1, 2);
        previousSoundTime = now;
    }
    std::copy(particles.begin(), particles.end(), e->particles().begin());
}

}  // namespace pel
