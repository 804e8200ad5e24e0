/*
 * Flies one pooled rocket from activation to burst. OnEnable starts a flight from the velocity and
 * colour the launcher has set beforehand, and draws the height that decides the mode: above 0.01
 * the rocket bursts by height, otherwise by contact with the map. OnUpdate moves it each frame
 * until Explode asks the owner for a burst and disables the component. That runs OnDisable, which
 * silences and hides the rocket while its object stays active for the trail.
 */
#include "blocks/firework_projectile.h"

#include <cmath>

#include "blocks/firework_behaviour.h"
#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/particle_emitter.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/scene2d/sound_source.h"
#include "grid/map.h"

namespace pel {

PEL_REGISTER_COMPONENT(FireworkProjectile) {
    type.Field("heightTriggerMin", &FireworkProjectile::heightTriggerMin);
    type.Field("heightTriggerMax", &FireworkProjectile::heightTriggerMax);
    type.State("velocity", [](const FireworkProjectile& p) { return FieldCodec<Vec3>::Dump(p.velocity); });
    type.State("collisions", [](const FireworkProjectile& p) { return p.collisions; });
    type.State("color", [](const FireworkProjectile& p) { return FieldCodec<Color>::Dump(p.color); });
    type.State("heightTrigger", [](const FireworkProjectile& p) { return p.heightTrigger; });
}

namespace {
constexpr float kTiny = 0.00001f;

Vec3 Unit(Vec3 v) {
    float len = v.Length();
    return len < kTiny ? Vec3() : v / len;
}
}  // namespace

// The offsets apply to the unit direction, so the spread does not depend on speed. With v = (0, 2)
// and offsets (0.3, 0) the direction (0.3, 1) is normalised and scaled back to about (0.575,
// 1.916), still of length 2.
Vec3 FireworkProjectile::Scatter(Vec3 v, float scatterAmount) {
    const float len = v.Length();
    if (len < kTiny) return Vec3();
    Random& r = Engine::Get().random();
    Vec3 d = v / len;
    d.x += r.Range(-scatterAmount, scatterAmount);
    d.y += r.Range(-scatterAmount, scatterAmount);
    return Unit(d) * len;
}

void FireworkProjectile::OnCreate() {
    ps = GetComponent<ParticleEmitter>();
    flightSound = GetComponent<SoundSource>();
    for (GameObject* c : gameObject()->children())
        if (c->GetComponentInChildren<SpriteRenderer>(true)) {
            body = c;
            break;
        }
}

void FireworkProjectile::TurnBody() {
    GameObject* b = body.get();
    // A velocity near zero has no direction, so the body keeps its last angle. Otherwise flight
    // along (1, 0) gives atan2(-1, 0), which is -90 degrees and turns up to point right.
    if (!b || velocity.Length() < kTiny) return;
    // Drawn nose up: turn so that up points along the flight.
    b->transform().SetLocalRotationZ(std::atan2(-velocity.x, velocity.y) * 57.29578f);
}

void FireworkProjectile::OnEnable() {
    // A rocket that has no owner yet is only being put into its pool: nothing flies.
    if (!fireworkBehaviour) return;
    Random& r = Engine::Get().random();
    collisions = 0;
    velocity = Scatter(velocity, initialScatter);
    if (ParticleEmitter* trail = ps.get()) {
        trail->shapeRotation = float(r.Range(0, 360));
        trail->startColor = color;
    }
    // With both limits at 0 the result is 0, which selects bursting by contact.
    heightTrigger = r.Range(heightTriggerMin, heightTriggerMax);
    if (SoundSource* s = flightSound.get()) s->Play();
    if (GameObject* b = body.get()) b->SetActive(true);
    TurnBody();
}

void FireworkProjectile::OnDisable() {
    if (SoundSource* s = flightSound.get()) s->Stop();
    if (GameObject* b = body.get()) b->SetActive(false);
}

void FireworkProjectile::OnUpdate() {
    // A launch at speed 2 has 2.75 after the first frame and 9.5 after ten. Unit returns zero for
    // a velocity near zero, so a stopped rocket gets no thrust.
    velocity += Unit(velocity) * acceleration;  // per frame, on purpose: the rocket's thrust is frame-bound
    const float dt = Time::deltaTime();
    const Vec3 pos = position();
    Vec3 next = pos + velocity * dt;

    // This mode returns before the map is looked at, so solid cells neither stop nor count against
    // such a rocket.
    if (heightTrigger > 0.01f) {
        if (next.y > heightTrigger) {
            Explode();
            return;
        }
        gameObject()->SetPosition(next);
        TurnBody();
        return;
    }

    Map* map = Map::instance.get();
    if (map && map->IsMapSolidAt(next)) {
        ++collisions;
        MovableBlock* hit = map->GetMovableBlockAt(next.xy());
        // Contacts one and two bounce and the third bursts, unless a movable block is hit, which
        // bursts the rocket on any contact.
        if (collisions >= maxCollisions || hit) {
            if (hit) {
                // One cell along the larger part of the flight.
                Vec2 step = std::fabs(velocity.x) > std::fabs(velocity.y) ? Vec2(velocity.x >= 0 ? 1.f : -1.f, 0)
                                                                          : Vec2(0, velocity.y >= 0 ? 1.f : -1.f);
                // A velocity of (3, -5) pushes by (0, -1). Equal parts count as vertical.
                hit->Push(step);
            }
            Explode();
            return;
        }
        // The flight is turned straight back rather than mirrored at the surface: speed 10 becomes
        // 4 the opposite way, then scatters. The step is taken again from pos, so the rocket does
        // not enter the cell it hit.
        velocity = Scatter(velocity * -collisionDampen, collisionScatter);
        next = pos + velocity * dt;
    }
    gameObject()->SetPosition(next);
    TurnBody();
}

// OnUpdate calls this before moving the rocket, so the burst appears at the last position reached,
// short of the solid cell or the trigger height.
void FireworkProjectile::Explode() {
    if (FireworkBehaviour* owner = fireworkBehaviour.get()) owner->ExplodeAt(position(), color);
    if (ParticleEmitter* trail = ps.get()) trail->Stop();
    // The rocket stops here; its object stays on until the trail has faded, which hands it back.
    SetEnabled(false);
}

}  // namespace pel
