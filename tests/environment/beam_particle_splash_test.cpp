// The spray where a beam hits the robot: it starts with a quick fade-in, outlasts a short hop off the
// beam and stops with a slow fade-out.
#include <gtest/gtest.h>

#include "core/scene2d/particle_emitter.h"
#include "core/scene2d/sound_source.h"
#include "environment/beam_particle_splash.h"
#include "environment/fx_test_world.h"
#include "player/movement.h"

namespace pel {
namespace {

class BeamParticleSplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* player = fx.Inactive("Robot", {0, -5, 0});
        movement = player->AddComponent<Movement>();
        GameObject* spray = fx.Object("Beam Spray", {0, -4, -0.5f}, player);
        emitter = spray->AddComponent<ParticleEmitter>();
        emitter->playOnAwake = false;
        emitter->emissionRate = 30;
        hiss = spray->AddComponent<SoundSource>();
        hiss->loop = true;
        hiss->volume = 0.8f;
        splash = spray->AddComponent<BeamParticleSplash>();
        player->SetActive(true);
        movement->SetEnabled(false);  // the test says when the robot is on a beam
    }
    test::FxWorld fx;
    Movement* movement = nullptr;
    ParticleEmitter* emitter = nullptr;
    SoundSource* hiss = nullptr;
    BeamParticleSplash* splash = nullptr;
};

TEST_F(BeamParticleSplashTest, TheSprayFadesInOnTheBeamAndOutAfterLeavingIt) {
    EXPECT_EQ(splash->movement.get(), movement) << "found among the parents";
    EXPECT_FLOAT_EQ(splash->audioVolume, 0.8f) << "the authored volume is the spraying volume";
    EXPECT_EQ(hiss->volume, 0.f) << "silent until a beam hits";
    fx.Step(3);
    EXPECT_FALSE(emitter->isPlaying());

    movement->isPushed = true;
    fx.Step();
    EXPECT_TRUE(emitter->isPlaying());
    float start = hiss->volume;
    fx.StepSeconds(0.06);
    EXPECT_GT(hiss->volume, start);
    EXPECT_FLOAT_EQ(hiss->volume, 0.8f) << "faded in within 0.05 s";

    movement->isPushed = false;
    movement->isFloatingAboveBeam = true;  // floating above an upward beam counts as well
    fx.StepSeconds(0.5);
    EXPECT_TRUE(emitter->isPlaying());
    movement->isFloatingAboveBeam = false;
    fx.StepSeconds(0.03);
    EXPECT_TRUE(emitter->isPlaying()) << "a splash lasts at least 0.05 s after leaving";
    fx.StepSeconds(0.04);
    EXPECT_FALSE(emitter->isPlaying());
    fx.StepSeconds(0.25);
    EXPECT_GT(hiss->volume, 0.f) << "the hiss fades out over half a second";
    EXPECT_LT(hiss->volume, 0.8f);
    fx.StepSeconds(0.3);
    EXPECT_EQ(hiss->volume, 0.f);
}

TEST_F(BeamParticleSplashTest, ReenteringWithinTheMinimumSplashTimeKeepsTheSprayWithoutANewFadeIn) {
    movement->isPushed = true;
    fx.StepSeconds(0.2);
    ASSERT_FLOAT_EQ(hiss->volume, 0.8f);
    movement->isPushed = false;
    fx.Step();  // one frame off the beam, less than 0.05 s
    movement->isPushed = true;
    fx.Step();
    EXPECT_TRUE(emitter->isPlaying());
    EXPECT_FLOAT_EQ(hiss->volume, 0.8f) << "no dip: the fade did not start over";

    // Off long enough to stop, then back on: a fresh fade-in.
    movement->isPushed = false;
    fx.StepSeconds(0.1);
    ASSERT_FALSE(emitter->isPlaying());
    float faded = hiss->volume;
    ASSERT_LT(faded, 0.8f);
    movement->isPushed = true;
    fx.Step();
    EXPECT_TRUE(emitter->isPlaying());
    fx.StepSeconds(0.06);
    EXPECT_FLOAT_EQ(hiss->volume, 0.8f) << "the fade-out was finished at once and the fade-in ran";
}

}  // namespace
}  // namespace pel
