// The bursts of the colour activators fly to their target and blink out there, with an arrival sound at
// most every tenth of a second; without a target they fall back to the effect itself.
#include <gtest/gtest.h>

#include "blocks/particle_target.h"
#include "core/engine.h"
#include "mechanisms/teleport_world.h"

namespace pel::test {
namespace {

// Emits single particles by hand into an effect whose ParticleTarget pulls them to a goal, and
// reads back velocity, size and lifetime a frame later. The emitter's own emission is off, so a
// test finds just the particles it emitted. A frame hook counts arrivals by looking for this
// component's own sound among those played; it captures this, so the destructor removes it while
// the world still exists.
struct Burst {
    MechWorld w{{"#R...#", "######"}};
    GameObject* goal = nullptr;
    ParticleEmitter* ps = nullptr;
    ParticleTarget* pt = nullptr;
    int arrivalSounds = 0;
    int hook = 0;

    Burst() {
        w.Frame();
        GameObject* o = w.engine().CreateObject("Burst");
        o->SetPosition({0, 0, -1});
        ps = o->AddComponent<ParticleEmitter>();
        ps->playOnAwake = false;
        ps->emissionRate = 0;
        ps->maxParticles = 16;
        pt = o->AddComponent<ParticleTarget>();
        pt->force = 60;
        pt->killDistance = 0.3f;
        pt->controlScaling = true;
        pt->defaultScale = 0.7f;
        pt->retreatScale = 0.4f;
        pt->sfx.clip.path = "sounds/chime";
        goal = w.engine().CreateObject("Goal");
        goal->SetPosition({5, 0, 0});
        hook = w.engine().AddFrameHook([this](float, float) {
            if (SoundManager* s = SoundManager::instance.get())
                for (auto* played : s->playedSounds)
                    if (played == &pt->sfx) ++arrivalSounds;
        });
    }
    ~Burst() { w.engine().RemoveFrameHook(hook); }
    // Particles start at rest with size 0.25, so any speed or other size seen later comes from the
    // target component.
    void Emit(Vec3 at) { ps->Emit(at, {0, 0, 0}, 0.25f, 1.f, Color(1, 1, 1, 1)); }
};

TEST(ParticleBurst, TravellingParticlesArePulledToTheTargetAndBlinkOutOnArrival) {
    Burst b;
    b.pt->target = b.goal;
    b.Emit({0, 0, -1});   // far: pulled
    // This one is 0.14 from the goal in the plane but 1 away in depth, so it is within 0.3 only
    // because depth is left out.
    b.Emit({4.9f, 0.1f, -1});  // within the kill distance
    b.w.Frame();
    ASSERT_EQ(b.ps->particleCount(), 2);
    const Particle& far = b.ps->particles()[0];
    const Particle& near = b.ps->particles()[1];
    // The pull is force times frame time: 60 over one frame of 1/60 s gives a speed of 1.
    EXPECT_NEAR(far.velocity.x, 60.f / 60.f, 1e-3f);
    EXPECT_NEAR(far.velocity.y, 0.f, 1e-6f);
    EXPECT_FLOAT_EQ(far.startSize, 0.7f);
    EXPECT_LE(near.remainingLifetime, 0.1f);
    EXPECT_GE(near.startSize, 0.125f);
    EXPECT_LE(near.startSize, 0.5f);
    EXPECT_EQ(b.arrivalSounds, 1);
}

TEST(ParticleBurst, ArrivalsWithinATenthOfASecondSoundOnce) {
    Burst b;
    b.pt->target = b.goal;
    b.Emit({5, 0, -1});
    b.w.Frame();
    EXPECT_EQ(b.arrivalSounds, 1);
    // The second wave is handled four frames (0.067 s) after the first sound and the third eleven
    // frames (0.18 s) after it, on either side of the tenth of a second.
    b.w.Frames(3);  // 0.05 s later, a second wave
    b.Emit({5, 0, -1});
    b.w.Frame();
    EXPECT_EQ(b.arrivalSounds, 1);
    b.w.Frames(6);  // past the cool-down
    b.Emit({5, 0, -1});
    b.w.Frame();
    EXPECT_EQ(b.arrivalSounds, 2);
}

TEST(ParticleBurst, WithoutATargetTheParticlesFallBackToTheEffectAtTheRetreatSize) {
    Burst b;
    b.Emit({-3, 0, -1});
    b.w.Frame();
    EXPECT_EQ(b.pt->target.get(), b.pt->gameObject());
    const Particle& p = b.ps->particles()[0];
    EXPECT_GT(p.velocity.x, 0.f) << "towards the effect at x 0";
    EXPECT_FLOAT_EQ(p.startSize, 0.4f);
    EXPECT_EQ(p.velocity.z, 0.f);
}

TEST(ParticleBurst, EveryEnableMovesTheEffectByItsDepthOffset) {
    Burst b;
    b.pt->zOffset = -0.5f;
    b.pt->gameObject()->SetActive(false);
    // The offset is added to the depth the effect already has: -1 and -0.5 give -1.5.
    b.pt->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(b.pt->position().z, -1.5f);
}

}  // namespace
}  // namespace pel::test
