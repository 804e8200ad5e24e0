/*
 * Emits particles and moves them until their lifetime runs out. Each update runs one Simulate
 * step: a waiting burst first, then motion and ageing, then emission by rate. Starting and
 * stopping only switch the emission by rate, so particles already out live on unless Stop clears
 * them. Once emission is off and the last particle is gone, the stop action runs.
 */
#include "core/scene2d/particle_emitter.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/engine.h"

namespace pel {

PEL_REGISTER_COMPONENT(ParticleEmitter) {
    type.Field("playOnAwake", &ParticleEmitter::playOnAwake);
    type.Field("looping", &ParticleEmitter::looping);
    type.Field("duration", &ParticleEmitter::duration);
    type.Field("maxParticles", &ParticleEmitter::maxParticles);
    type.Field("emissionRate", &ParticleEmitter::emissionRate);
    type.Field("burstCount", &ParticleEmitter::burstCount);
    type.Field("startLifetime", &ParticleEmitter::startLifetime);
    type.Field("startSpeed", &ParticleEmitter::startSpeed);
    type.Field("startSize", &ParticleEmitter::startSize);
    type.Field("startColor", &ParticleEmitter::startColor);
    type.Field("startColorGradient", &ParticleEmitter::startColorGradient);
    type.Field("gravity", &ParticleEmitter::gravity);
    type.Field("drag", &ParticleEmitter::drag);
    type.Field("shape", &ParticleEmitter::shape);
    type.Field("shapeRadius", &ParticleEmitter::shapeRadius);
    type.Field("shapeBox", &ParticleEmitter::shapeBox);
    type.Field("shapeAngle", &ParticleEmitter::shapeAngle);
    type.Field("shapePosition", &ParticleEmitter::shapePosition);
    type.Field("shapeRotation", &ParticleEmitter::shapeRotation);
    type.Field("shapeScale", &ParticleEmitter::shapeScale);
    type.Field("endSize", &ParticleEmitter::endSize);
    type.Field("endAlpha", &ParticleEmitter::endAlpha);
    type.Field("sprite", &ParticleEmitter::sprite);
    type.Field("stopAction", &ParticleEmitter::stopAction);
    type.State("playing", [](const ParticleEmitter& e) { return e.isPlaying(); });
    type.State("particleCount", [](const ParticleEmitter& e) { return e.particleCount(); });
}

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.f;
}

// One draw from the engine's generator seeds a private one, so later emissions do not advance the
// shared sequence.
void ParticleEmitter::OnCreate() { random_.Seed(Engine::Get().random().Next()); }

void ParticleEmitter::OnEnable() {
    if (!playOnAwake || playing_) return;
    // The burst waits for the emitter's next step: whoever switched the object on (an effect pool) moves
    // it to its place right after, and the burst belongs there, not where the object was last used.
    StartPlaying();
    // Has to follow StartPlaying, which clears this flag.
    burstPending_ = true;
}

void ParticleEmitter::Play() {
    // Playing again neither restarts the clock nor repeats the burst, also while the burst from
    // OnEnable is still waiting.
    if (playing_) return;
    StartPlaying();
    Emit(burstCount);
}

void ParticleEmitter::StartPlaying() {
    playing_ = true;
    elapsed_ = 0;
    emitAccumulator_ = 0;
    // Drops a burst still waiting from an earlier enable; otherwise Play after a Stop would emit
    // it twice.
    burstPending_ = false;
}

void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    // hadParticles_ stays set, so clearing living particles still leads to the stop action in the
    // next update.
    if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count) {
    // A burst is cut short at the limit: with 95 of 100 alive, a count of 20 adds 5.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleEmitter::Emit(Vec3 position, Vec3 velocity, float size, float lifetime, Color color) {
    // Takes the values as given, without shape, transform or random ranges, and works while the
    // emitter is stopped.
    if (int(particles_.size()) >= maxParticles) return;
    Particle p;
    p.position = position;
    p.velocity = velocity;
    p.startSize = size;
    p.startLifetime = p.remainingLifetime = lifetime;
    p.startColor = color;
    particles_.push_back(p);
    hadParticles_ = true;
}

void ParticleEmitter::EmitOne() {
    Vec3 local;
    // Straight up before turning; Point and Box keep this direction.
    Vec2 dir{0, 1};
    switch (shape) {
        case EmitterShape::Point: break;
        case EmitterShape::Circle: {
            float a = random_.Range(0.f, 360.f) * kDeg;
            // The square root spreads particles evenly over the disc: a quarter of the draws fall
            // within half the radius, which holds a quarter of the area.
            float r = shapeRadius * std::sqrt(random_.Value());
            local = {std::cos(a) * r, std::sin(a) * r, 0};
            float len = local.Length();
            // Particles fly outwards from the centre; one born almost on it keeps the upward
            // direction instead of dividing by nearly zero.
            if (len > 1e-5f) dir = {local.x / len, local.y / len};
            break;
        }
        case EmitterShape::Box:
            local = {random_.Range(-0.5f, 0.5f) * shapeBox.x, random_.Range(-0.5f, 0.5f) * shapeBox.y, 0};
            break;
        case EmitterShape::Cone: {
            float a = random_.Range(-shapeAngle, shapeAngle) * kDeg;
            dir = {-std::sin(a), std::cos(a)};
            local = {random_.Range(-shapeRadius, shapeRadius), 0, 0};
            break;
        }
    }
    // Only the start offset is scaled, before the turn; direction and speed are not affected.
    local = {local.x * shapeScale.x, local.y * shapeScale.y, 0};
    float rot = (shapeRotation + transform().rotationZ()) * kDeg;
    // An emitter seldom turns, so the turn of its last emission is kept (by the angle's exact bits).
    if (std::bit_cast<uint32_t>(rot) != turnBits_) {
        float cr = std::cos(rot), sr = std::sin(rot);
        turnBits_ = std::bit_cast<uint32_t>(rot);
        turnCos_ = cr;
        turnSin_ = sr;
    }
    const float c = turnCos_, s = turnSin_;
    Vec3 offset{c * local.x - s * local.y, s * local.x + c * local.y, 0};
    // The direction turns with the offset: at 90 degrees, up (0, 1) becomes left (-1, 0).
    Vec2 d{c * dir.x - s * dir.y, s * dir.x + c * dir.y};
    Particle p;
    p.position = transform().TransformPoint(shapePosition) + offset;
    float speed = random_.Range(startSpeed.x, startSpeed.y);
    p.velocity = {d.x * speed, d.y * speed, 0};
    p.startLifetime = p.remainingLifetime = std::max(0.01f, random_.Range(startLifetime.x, startLifetime.y));
    p.startSize = random_.Range(startSize.x, startSize.y);
    // The gradient is sampled once, at a random point, to pick this particle's start colour.
    p.startColor = startColorGradient.keys.empty() ? startColor : startColorGradient.Evaluate(random_.Value());
    particles_.push_back(p);
    hadParticles_ = true;
}

void ParticleEmitter::Simulate(float dt) {
    if (burstPending_) {
        burstPending_ = false;
        // Burst particles exist before the pass below, so they move and age in this same step;
        // those emitted by rate wait for the next one.
        Emit(burstCount);
    }
    // One pass: move each particle and close the gap left by the ones that died, keeping their order.
    const float gx = gravity.x * dt, gy = gravity.y * dt;
    const bool dragging = drag > 0;
    // Held at 0 so that a long step stops a particle instead of reversing it: drag 5 over 0.3 s
    // would give -0.5.
    const float dragFactor = std::max(0.f, 1 - drag * dt);
    // Each particle is worked on in a local copy and written once, so that no write has to be read back.
    Particle* out = particles_.data();
    // Compacting in place works because the write position never gets ahead of the particle being
    // read.
    for (const Particle& in : particles_) {
        Particle p = in;
        p.velocity.x += gx;
        p.velocity.y += gy;
        if (dragging) p.velocity = p.velocity * dragFactor;
        p.position += p.velocity * dt;
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) continue;
        *out++ = p;
    }
    // Cuts off the leftover tail: if 3 of 10 died, the survivors fill the first 7 places and the
    // last 3 go.
    particles_.erase(particles_.begin() + (out - particles_.data()), particles_.end());
    if (playing_) {
        elapsed_ += dt;
        // Fractions carry over between steps: a rate of 30 at 60 steps a second adds 0.5 each
        // time, so one particle every second step.
        emitAccumulator_ += emissionRate * dt;
        while (emitAccumulator_ >= 1) {
            // Paid off even when the emitter is full, so no backlog builds up to pour out once
            // there is room.
            emitAccumulator_ -= 1;
            if (int(particles_.size()) < maxParticles) EmitOne();
        }
        // Tested after emitting, so the step that reaches the duration still emits its share.
        if (!looping && elapsed_ >= duration) playing_ = false;
    }
}

void ParticleEmitter::OnUpdate() {
    Simulate(Time::deltaTime());
    // An emitter that has not emitted anything yet does not trigger the action, and resetting the
    // flag keeps it from repeating until a new particle is made.
    if (!playing_ && particles_.empty() && hadParticles_) {
        hadParticles_ = false;
        if (stopAction == EmitterStopAction::Disable) gameObject()->SetActive(false);
        else if (stopAction == EmitterStopAction::Destroy) Engine::Destroy(gameObject());
    }
}

}  // namespace pel
