// Effects that follow the level's begin and end: the elastic pop-in and pop-out with its flash, and the
// splash burst at level begin.
#include <gtest/gtest.h>

#include "core/scene2d/particle_emitter.h"
#include "environment/appear_fx.h"
#include "environment/fx_test_world.h"
#include "environment/play_fx_on_level_begin.h"
#include "environment/splash_series.h"
#include "grid/object_pool.h"
#include "levels/level_events.h"

namespace pel {
namespace {

using T = ObjectPool::ObjectType;

class AppearFXTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The template is a bare object with nothing on it that would switch it off again, so
        // flashes stay active once spawned and a test can count them afterwards.
        fx.world.WriteAsset("effects/flash.template", "object \"Teleporter Flash\"\n");
        pool = fx.Object("Pool")->AddComponent<ObjectPool>();
        // Sized for all object types so that the slot for the flash exists; the other slots keep
        // empty references.
        pool->poolObjects.resize(ObjectPool::kObjectTypeCount);
        pool->poolObjects[size_t(T::TeleporterFlash)] = TemplateRef{"effects/flash"};
        GameObject* o = fx.Object("Robot Sprite", {4, -3, 0});
        appear = o->AddComponent<AppearFX>();
        appear->appearTime = 0.6f;
        appear->bounce = 1;
        appear->minSize = 0.2f;
    }
    // Flash is the only type with a template here, so an active pool entry must be one. Empty
    // references are skipped, since the pool's list may hold them.
    std::vector<GameObject*> Flashes() const {
        std::vector<GameObject*> out;
        for (auto& r : pool->pool)
            if (r && r->activeSelf()) out.push_back(r.get());
        return out;
    }
    // Reads the component's own object and not targetTransform, so it suits only tests that leave
    // the target unset. One axis is enough for watching the growth.
    float Scale() const { return appear->gameObject()->transform().localScale().x; }

    test::FxWorld fx;
    ObjectPool* pool = nullptr;
    AppearFX* appear = nullptr;
};

TEST_F(AppearFXTest, LevelBeginScalesTheTargetInFromMinSizeWithAFlashAboveItAfterATenthOfASecond) {
    BroadcastLevelEvent({Ref<GameObject>(appear->gameObject())}, LevelEvent::Begin);
    // Checked before any frame has run: the small size has to be applied at once, or the target
    // would show at full size for a frame.
    EXPECT_EQ(appear->gameObject()->transform().localScale(), Vec3(0.2f, 0.2f, 0.2f));
    fx.StepSeconds(0.05);
    EXPECT_TRUE(Flashes().empty()) << "the flash waits 0.1 s";
    float early = Scale();
    EXPECT_GT(early, 0.2f) << "growing";
    // Brings the time to about 0.117 s, just past the 0.1 s wait. The flash then stands one unit
    // above the sprite: -3 + 1 = -2.
    fx.StepSeconds(0.06);
    auto flashes = Flashes();
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0]->position(), Vec3(4, -2, 0));
    bool overshot = false;
    // The loop compares absolute time, which works because the event was sent before the first
    // step. It samples frame by frame since the overshoot is brief, and 0.62 leaves a frame or so
    // after the 0.6 s tween.
    while (Time::time() < 0.62) {
        fx.Step();
        overshot = overshot || Scale() > 1.001f;
    }
    EXPECT_TRUE(overshot) << "the elastic easing bounces past full size";
    EXPECT_EQ(appear->gameObject()->transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(AppearFXTest, LevelEndScalesTheTargetAwayAndACutShortAppearDoesNotComeBack) {
    // The target is a separate child, so scaling the wrong object would show up on the parent,
    // which must keep its size of 1.
    GameObject* target = fx.Object("Sprite", {1, 1, 0}, appear->gameObject());
    appear->targetTransform = target;
    appear->Begin();
    // At 0.2 s the first flash is out but the 0.6 s pop-in is not over, so the end event has a
    // running tween to stop. If that tween went on or were completed, the target would be back at
    // full size.
    fx.StepSeconds(0.2);
    BroadcastLevelEvent({Ref<GameObject>(appear->gameObject())}, LevelEvent::End);
    fx.StepSeconds(0.7);
    EXPECT_EQ(target->transform().localScale(), Vec3(0, 0, 0)) << "the appear tween was stopped, not completed";
    EXPECT_EQ(appear->gameObject()->transform().localScale(), Vec3(1, 1, 1)) << "only the target scales";
    EXPECT_EQ(Flashes().size(), 2u) << "one flash for each pop";
}

// The volume for splash i is 0.15 * (12 - i) / 12: index 6 gives half, 0.075, and index 11 gives
// 0.0125. The last splash is therefore quiet but not silent.
TEST(SplashSeries, TwelveSplashesFadeInEvenStepsDownToATwelfthOfTheFirst) {
    EXPECT_FLOAT_EQ(SplashSeries::Volume(0), 0.15f);
    EXPECT_FLOAT_EQ(SplashSeries::Volume(6), 0.075f);
    EXPECT_FLOAT_EQ(SplashSeries::Volume(SplashSeries::count - 1), 0.0125f);
    for (int i = 1; i < SplashSeries::count; ++i) EXPECT_LT(SplashSeries::Volume(i), SplashSeries::Volume(i - 1));
}

class PlayFXOnLevelBeginTest : public ::testing::Test {
protected:
    // Builds the effect inactive because the delay and dontPlayOnStart matter when it is first
    // switched on. The ps field is left unset so that the emitter must be found among the
    // children, and playOnAwake is off so that only the component can start it.
    PlayFXOnLevelBegin* Make(bool dontPlayOnStart, float delay) {
        GameObject* o = fx.Inactive("Water Splashes");
        GameObject* child = fx.Object("Burst", {}, o);
        emitter = child->AddComponent<ParticleEmitter>();
        emitter->playOnAwake = false;
        emitter->looping = false;
        emitter->burstCount = 5;
        auto* p = o->AddComponent<PlayFXOnLevelBegin>();
        p->dontPlayOnStart = dontPlayOnStart;
        p->delay = delay;
        o->SetActive(true);
        return p;
    }
    test::FxWorld fx;
    ParticleEmitter* emitter = nullptr;
};

TEST_F(PlayFXOnLevelBeginTest, TheBurstStartsAfterItsDelayOnTheFirstFrameAndRunsItsSplashSeries) {
    PlayFXOnLevelBegin* p = Make(false, 0.5f);
    fx.StepSeconds(0.45);
    EXPECT_FALSE(emitter->isPlaying());
    // The series counts as running during its initial delay, before the first burst.
    EXPECT_TRUE(p->isSplashing());
    fx.StepSeconds(0.1);
    EXPECT_TRUE(emitter->isPlaying()) << "the first emitter in the children is used";
    EXPECT_GT(emitter->particleCount(), 0);
    // Now at about 3.45 s. The series ends at 0.5 + 12 * 0.25 = 3.5 s, so the two checks lie just
    // before and just after its end.
    fx.StepSeconds(12 * 0.25 - 0.1);
    EXPECT_TRUE(p->isSplashing()) << "twelve splashes a quarter second apart";
    fx.StepSeconds(0.1);
    EXPECT_FALSE(p->isSplashing());
}

TEST_F(PlayFXOnLevelBeginTest, DontPlayOnStartWaitsForALevelBeginOrPlayAndLevelEndDoesNothing) {
    PlayFXOnLevelBegin* p = Make(true, 0);
    fx.StepSeconds(1);
    EXPECT_FALSE(emitter->isPlaying());
    BroadcastLevelEvent({Ref<GameObject>(p->gameObject())}, LevelEvent::End);
    fx.StepSeconds(0.5);
    EXPECT_FALSE(p->isSplashing());
    BroadcastLevelEvent({Ref<GameObject>(p->gameObject())}, LevelEvent::Begin);
    fx.Step(2);
    EXPECT_TRUE(emitter->isPlaying());
    EXPECT_TRUE(p->isSplashing());

    fx.StepSeconds(1);
    // The first series would end 3 s after the begin event. The check comes about 3.9 s after it,
    // so it can pass only if Play started the count again.
    p->Play();  // the water swell asks again part way through: the series starts over
    fx.StepSeconds(12 * 0.25 - 0.1);
    EXPECT_TRUE(p->isSplashing());
}

}  // namespace
}  // namespace pel
