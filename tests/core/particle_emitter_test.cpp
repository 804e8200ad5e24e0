// Particles move and die in one pass over the emitter's list: the survivors keep their order and their
// own motion, and emission from a turned emitter follows the emitter's current angle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/scene2d/particle_emitter.h"
#include "support/test_world.h"

namespace pel {
namespace {

class ParticleEmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.engine().CreateEmptyScene("s");
        object = world.engine().CreateObject("fx");
        emitter = object->AddComponent<ParticleEmitter>();
        emitter->Stop(true);
    }
    test::TestWorld world;
    GameObject* object = nullptr;
    ParticleEmitter* emitter = nullptr;
};

TEST_F(ParticleEmitterTest, DeadParticlesLeaveAndTheRestKeepOrderAndMotion) {
    emitter->gravity = {0, -10};
    emitter->drag = 0.5f;
    // Told apart by their sizes; lifetimes chosen so that every other one dies in the second step,
    // the first and last among them.
    const struct {
        float size, lifetime, vx;
    } made[] = {{1, 0.15f, 1}, {2, 1, -1}, {3, 0.15f, 0}, {4, 1, 2}, {5, 0.05f, 0}, {6, 1, 0}, {7, 0.15f, 3}};
    for (auto& m : made) emitter->Emit({m.size, 0, 0}, {m.vx, 0, 0}, m.size, m.lifetime, {1, 1, 1, 1});
    emitter->Simulate(0.1f);
    ASSERT_EQ(emitter->particleCount(), 6) << "the one with 0.05 s left died in the first step";
    emitter->Simulate(0.1f);
    ASSERT_EQ(emitter->particleCount(), 3);
    const float kept[] = {2, 4, 6};
    for (int i = 0; i < 3; ++i) {
        const Particle& p = emitter->particles()[size_t(i)];
        EXPECT_EQ(p.startSize, kept[i]) << "survivor " << i;
        EXPECT_NEAR(p.remainingLifetime, 0.8f, 1e-5);
        // Two steps of gravity then drag, from its own start.
        const float vx0 = made[int(kept[i]) - 1].vx;
        const float k = 1 - 0.5f * 0.1f;
        EXPECT_NEAR(p.velocity.x, vx0 * k * k, 1e-5);
        EXPECT_NEAR(p.velocity.y, (-1 * k - 1) * k, 1e-5);
        EXPECT_NEAR(p.position.x, kept[i] + 0.1f * (vx0 * k + vx0 * k * k), 1e-5);
    }
}

TEST_F(ParticleEmitterTest, EmissionFollowsTheEmittersTurn) {
    emitter->startSpeed = {2, 2};
    emitter->startLifetime = {5, 5};
    emitter->shape = EmitterShape::Point;
    emitter->maxParticles = 10;
    // Emitted straight up from an unturned emitter, then after each turn along the turned up.
    for (float turn : {0.f, 90.f, 90.f, 180.f, -90.f, 0.f}) {
        object->transform().SetLocalRotationZ(turn);
        emitter->Clear();
        emitter->Emit(1);
        ASSERT_EQ(emitter->particleCount(), 1);
        const Vec3 v = emitter->particles()[0].velocity;
        const float a = (turn + 90) * 3.14159265f / 180;
        EXPECT_NEAR(v.x, 2 * std::cos(a), 1e-4) << "turned " << turn;
        EXPECT_NEAR(v.y, 2 * std::sin(a), 1e-4) << "turned " << turn;
    }
}

// An effect pool switches a finished effect on again and then moves it to its new place: the burst of an
// emitter that plays when switched on comes from the new place, not from where it was last used.
TEST_F(ParticleEmitterTest, ABurstOnSwitchingOnComesFromWhereTheObjectIsMovedTo) {
    emitter->playOnAwake = true;
    emitter->burstCount = 1;
    emitter->maxParticles = 1;
    emitter->startLifetime = {1, 1};
    emitter->startSpeed = {0, 0};
    emitter->shape = EmitterShape::Point;
    object->SetActive(false);
    object->SetPosition({-1, -4, 0});
    object->SetActive(true);
    object->SetPosition({-1, 13, 0});
    world.Step(1);
    ASSERT_EQ(emitter->particleCount(), 1);
    EXPECT_NEAR(emitter->particles()[0].position.y, 13, 1e-4);
    // An explicit Play emits at once, as before.
    emitter->Stop(true);
    emitter->Play();
    EXPECT_EQ(emitter->particleCount(), 1);
}

}  // namespace
}  // namespace pel
