// The small effect helpers: the pooled effect that switches itself off, the logo that rises once, the
// sprite that slides along the water, and the two fitting components.
#include <gtest/gtest.h>

#include "core/scene2d/particle_emitter.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/scene2d/camera.h"
#include "core/scene2d/text_label.h"
#include "environment/deactivate_when_finished.h"
#include "environment/fit_particles_to_bounds.h"
#include "environment/fit_sliced_sprite_to_text.h"
#include "environment/fx_test_world.h"
#include "environment/logo_reveal.h"
#include "environment/move_and_animate.h"
#include "environment/sprite_animator.h"
#include "environment/world_bounds.h"
#include "grid/object_pool.h"

namespace pel {
namespace {

// ---- DeactivateWhenFinished ----

TEST(DeactivateWhenFinished, APooledBurstReturnsToThePoolWhenItsLastParticleHasDied) {
    // All four particles are born in the opening burst and live exactly 0.3 s, while the emitter's
    // own duration is 0.2 s. The gap between the two lets the test tell "stopped emitting" from
    // "last particle dead".
    test::FxWorld fx;
    fx.world.WriteAsset("effects/dust.template",
                        "object Dust\n"
                        "  component ParticleEmitter\n"
                        "    looping = false\n"
                        "    duration = 0.2\n"
                        "    emissionRate = 0\n"
                        "    burstCount = 4\n"
                        "    startLifetime = (0.3, 0.3)\n"
                        "  component DeactivateWhenFinished\n");
    auto* pool = fx.Object("Pool")->AddComponent<ObjectPool>();
    // The list is indexed by ObjectType, so this single entry sits in slot 0 and serves DustLarge
    // only while that type has the value 0.
    pool->poolObjects = {TemplateRef{"effects/dust"}};
    GameObject* dust = pool->Spawn(ObjectPool::ObjectType::DustLarge, {1, 0, 0});
    ASSERT_NE(dust, nullptr);
    fx.Step();
    EXPECT_TRUE(dust->activeSelf());
    // About 0.217 s have passed with the frame above: the emitter's 0.2 s are over, but the
    // particles have some 0.08 s left.
    fx.StepSeconds(0.2);
    EXPECT_TRUE(dust->activeSelf()) << "particles are still alive";
    fx.StepSeconds(0.25);
    EXPECT_FALSE(dust->activeSelf()) << "switched off once the last particle died";
    // Comparing pointers proves reuse: a pool that still counted the first effect as taken would
    // have to hand out another object.
    EXPECT_EQ(pool->Spawn(ObjectPool::ObjectType::DustLarge, {2, 0, 0}), dust) << "and reused by the next spawn";
    fx.Step();
    EXPECT_TRUE(dust->activeSelf()) << "a reused effect starts over";
}

TEST(DeactivateWhenFinished, ALifetimeEndsAnEffectWithoutEmittersOrWithALoopingOne) {
    test::FxWorld fx;
    GameObject* flash = fx.Object("Flash");
    // The lifetime is set after the component was added to an active object, so it has to be read
    // while running and not only at creation.
    flash->AddComponent<DeactivateWhenFinished>()->lifetime = 0.3f;
    GameObject* glow = fx.Object("Glow");
    // A looping emitter keeps emitting, so waiting for its last particle would not end this
    // effect; the lifetime has to. At 0.35 s the flash (0.3) is gone and the glow (0.5) is not,
    // and at 0.55 s both are.
    glow->AddComponent<ParticleEmitter>()->looping = true;
    glow->AddComponent<DeactivateWhenFinished>()->lifetime = 0.5f;
    fx.StepSeconds(0.25);
    EXPECT_TRUE(flash->activeSelf());
    fx.StepSeconds(0.1);
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_TRUE(glow->activeSelf());
    fx.StepSeconds(0.2);
    EXPECT_FALSE(glow->activeSelf());

    // With no particles alive, an emitter that has yet to start looks much like one that is done.
    // Switching the object off here would keep an effect with a delayed start from ever showing.
    GameObject* idle = fx.Object("Idle");
    idle->AddComponent<ParticleEmitter>()->playOnAwake = false;
    idle->AddComponent<DeactivateWhenFinished>();
    fx.Step(10);
    EXPECT_TRUE(idle->activeSelf()) << "an emitter that has not started yet does not count as finished";
}

// ---- LogoReveal ----

class LogoRevealTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = fx.Object("Robot", {-20, -4, 0});
        player->SetTag("Player");
        // Made inactive because the logo takes its resting place and its settings when it is first
        // switched on; (2, 3, 1) is what later shows up as targetPos.
        GameObject* o = fx.Inactive("Logo", {2, 3, 1});
        // The splash is a child of the logo and would sink and rise with it, so the component has
        // to hold it at waterY. The tests check its height with the logo both hidden and risen.
        GameObject* splash = fx.Object("Splash", {2, 0, -1}, o);
        emitter = splash->AddComponent<ParticleEmitter>();
        emitter->playOnAwake = false;
        logo = o->AddComponent<LogoReveal>();
        logo->ps = emitter;
        logo->triggerDistance = 6;
        logo->tweenTime = 1;
        logo->waterY = -5.5f;
        o->SetActive(true);
    }
    test::FxWorld fx;
    GameObject* player = nullptr;
    ParticleEmitter* emitter = nullptr;
    LogoReveal* logo = nullptr;
};

TEST_F(LogoRevealTest, TheLogoHidesUnderTheWaterAndRisesOnceWhenThePlayerComesNear) {
    fx.Step();
    EXPECT_EQ(logo->position(), Vec3(2, LogoReveal::hiddenY, 1));
    EXPECT_EQ(logo->targetPos, Vec3(2, 3, 1));
    EXPECT_EQ(emitter->position().y, -5.5f) << "the splash stays on the water line";
    fx.StepSeconds(0.5);
    EXPECT_FALSE(logo->isActivated);

    player->SetPosition({5, -5, 0});  // 5 units from the hidden logo
    fx.Step();
    EXPECT_TRUE(logo->isActivated);
    EXPECT_TRUE(emitter->isPlaying());
    fx.StepSeconds(1.05);
    EXPECT_EQ(logo->position(), Vec3(2, 3, 1));
    EXPECT_EQ(emitter->position().y, -5.5f);

    // The player first leaves the 6 unit range, so that coming back would count as a fresh
    // approach if the logo could trigger again.
    player->SetPosition({-20, -4, 0});
    fx.Step();
    player->SetPosition({2, 2, 0});  // right at the risen logo
    // Half the tween time: a second dive or rise would still be under way here, and the position
    // could not equal the resting place.
    fx.StepSeconds(0.5);
    EXPECT_EQ(logo->position(), Vec3(2, 3, 1)) << "it rises only once per level: no second dive and rise";
}

// ---- MoveAndAnimate ----

class SurfaceBounds : public Component, public IWorldBounds {
public:
    // A plain field instead of real geometry, so a test can place the surface exactly and change
    // it between frames. It stands in for the water in the MoveAndAnimate test and for the mesh in
    // the FitParticlesToBounds test.
    Rect bounds;
    Rect worldBounds() const override { return bounds; }
};

TEST(MoveAndAnimate, PlaySlidesFromTheStartAndTheSpriteRidesOnTheSurface) {
    test::FxWorld fx;
    GameObject* water = fx.Object("Water");
    auto* surface = water->AddComponent<SurfaceBounds>();
    surface->bounds = {-20, -12, 40, 6.5f};  // top at -5.5
    GameObject* o = fx.Inactive("Swimmer", {3, 0, -1});
    o->AddComponent<SpriteRenderer>();
    auto* anim = o->AddComponent<SpriteAnimator>();
    anim->sprites = {{"swim-0"}, {"swim-1"}};
    anim->frameTime = 0.1f;
    auto* m = o->AddComponent<MoveAndAnimate>();
    m->duration = 1;
    m->distance = -4;
    m->trackMeshTop = water;
    o->SetActive(true);
    fx.Step();
    // The test never assigned spriteAnimator; the component found the one on its own object.
    EXPECT_EQ(m->spriteAnimator.get(), anim);
    EXPECT_TRUE(o->GetComponent<SpriteRenderer>()->flipX) << "a leftward slide mirrors the sprite";
    // Only the height has changed before Play: y is the top of the bounds, -12 + 6.5 = -5.5, while
    // x and z stay as placed.
    EXPECT_EQ(o->position(), Vec3(3, -5.5f, -1));

    m->Play();
    EXPECT_TRUE(anim->isPlaying);
    fx.StepSeconds(0.5);
    // Only the range is checked, from the start at 3 to the end at 3 - 4 = -1, so the test does
    // not depend on the shape of the easing.
    float mid = o->position().x;
    EXPECT_LT(mid, 3.f);
    EXPECT_GT(mid, -1.f);
    // The top moves to -12 + 7 = -5 in the middle of the slide. The final y of -5 shows that the
    // surface is followed during the slide and not just sampled when Play is called.
    surface->bounds.height = 7;  // the surface swells
    fx.StepSeconds(0.6);
    EXPECT_EQ(o->position(), Vec3(-1, -5, -1));

    m->Play();
    fx.Step();
    // The slide before ended at x = -1. Being near 3 after one frame means the original start was
    // kept; a slide from the current place would be heading for -5.
    EXPECT_GT(o->position().x, 2.5f) << "playing again starts from the start";
}

// ---- FitParticlesToBounds ----

TEST(FitParticlesToBounds, TheEmitterShapeCoversTheBoxOrItsTopAndTheRateFollowsTheArea) {
    test::FxWorld fx;
    GameObject* camObj = fx.Object("Camera", {0, 2, -10});
    camObj->AddComponent<Camera>();
    GameObject* mesh = fx.Object("Mesh");
    auto* b = mesh->AddComponent<SurfaceBounds>();
    b->bounds = {-10, -6, 20, 5};
    GameObject* o = fx.Inactive("Motes", {}, camObj);
    auto* ps = o->AddComponent<ParticleEmitter>();
    auto* fit = o->AddComponent<FitParticlesToBounds>();
    fit->mesh = mesh;
    fit->stretch = 1.5f;
    fit->offset = 0.5f;
    fit->emissionRate = 2;
    o->SetActive(true);
    fx.Step();
    // The width is 20 * 1.5 = 30; the stretch leaves the height of 5 alone.
    EXPECT_EQ(ps->shapeScale, Vec3(30, 5, 0.1f));
    // The box spans y from -6 to -1, so its centre is -3.5. Adding the offset of 0.5 and taking
    // away the camera's height of 2 gives -5.
    EXPECT_EQ(ps->shapePosition, Vec3(0, -3.5f + 0.5f - 2, 5));
    EXPECT_FLOAT_EQ(ps->emissionRate, 2 * 10.f);

    // Changed while running and picked up on the next frame, so the fit is not a one-time step at
    // creation. The shape becomes a strip 0.125 high at the top edge: -1 + 0.5 - 2 = -2.5.
    fit->emitFromTopOnly = true;
    fx.Step();
    EXPECT_EQ(ps->shapeScale, Vec3(30, 0.125f, 0.1f));
    EXPECT_EQ(ps->shapePosition, Vec3(0, -1 + 0.5f - 2, 5));
}

// ---- FitSlicedSpriteToText ----

TEST(FitSlicedSpriteToText, TheBackingWrapsTheTextWithAMarginAndHidesWhenItIsEmpty) {
    test::FxWorld fx;
    GameObject* hint = fx.Object("Hint", {4, 2, 0});
    auto* label = hint->AddComponent<TextLabel>();
    label->pixelSize = 0.125f;  // 6 x 8 font pixels per character: 0.75 x 1 units
    label->text = "Lift";
    GameObject* back = fx.Inactive("Backing", {}, hint);
    auto* rend = back->AddComponent<SpriteRenderer>();
    auto* fit = back->AddComponent<FitSlicedSpriteToText>();
    fit->text = label;
    fit->margin = 0.25f;
    fit->offset = {0, 0, 0.1f};
    back->SetActive(true);
    fx.Step();
    EXPECT_TRUE(rend->enabled());
    EXPECT_EQ(rend->drawMode, SpriteDrawMode::Sliced);
    // Four characters are 4 * 0.75 = 3 wide and 1 high; the margin of 0.25 counts on both sides,
    // giving 3.5 by 1.5.
    EXPECT_EQ(rend->size, Vec2(3.5f, 1.5f));
    EXPECT_EQ(back->position(), Vec3(4, 2, 0.1f)) << "centred on the text, behind it";

    label->alignment = TextAlign::Left;
    fx.Step();
    // The text now starts at x = 4 and is 3 wide, so its middle is at 4 + 1.5 = 5.5. The size
    // stays the same and only the centre moves.
    EXPECT_EQ(back->position(), Vec3(5.5f, 2, 0.1f)) << "left-aligned text extends right of its origin";

    label->text = "";
    fx.Step();
    // The renderer is disabled, not the object. The fitting component sits on the same object and
    // has to keep running to notice when text comes back, as it does below.
    EXPECT_FALSE(rend->enabled()) << "an empty text hides its backing";
    label->text = "Up";
    fx.Step();
    EXPECT_TRUE(rend->enabled());
}

}  // namespace
}  // namespace pel
