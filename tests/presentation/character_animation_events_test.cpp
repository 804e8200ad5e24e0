// The robot's animation events: footstep and climb sounds alternating between two recordings, and the
// dust or splash under the feet from the effect pool.
#include <gtest/gtest.h>

#include <memory>

#include "audio/sound_manager.h"
#include "core/scene2d/animation_controller.h"
#include "core/scene2d/sprite_renderer.h"
#include "environment/fx_test_world.h"
#include "grid/map.h"
#include "grid/object_pool.h"
#include "player/character_animation_events.h"
#include "player/movement.h"

namespace pel {
namespace {

using T = ObjectPool::ObjectType;

// Gives the tests a robot whose sprite child carries the component under test. A test sends event
// names and reads back the clip that played or the effects taken from the pool, while Movement
// fields are set by hand.
class CharacterAnimationEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fx.world.WriteAsset("effects/dust-small.template", "object \"Dust Small\"\n");
        fx.world.WriteAsset("effects/splash.template", "object \"Water Splash\"\n");
        // Water values go in while the object is still inactive, so the map has them when
        // SetActive(true) brings it to life. The sound manager gets its data in the same way.
        map = fx.Inactive("Grid")->AddComponent<Map>();
        map->waterW = 4;  // water cells x -4..4 at y -6
        map->waterY = -6;
        map->gameObject()->SetActive(true);
        pool = fx.Object("Pool")->AddComponent<ObjectPool>();
        // poolObjects is indexed by the ObjectType value, so it needs its full size before single
        // slots are assigned. Just the two effects these tests look for get a template.
        pool->poolObjects.resize(ObjectPool::kObjectTypeCount);
        pool->poolObjects[size_t(T::DustSmall)] = TemplateRef{"effects/dust-small"};
        pool->poolObjects[size_t(T::WaterSplashMedium)] = TemplateRef{"effects/splash"};

        data = std::make_shared<AudioData>();
        data->footstep[0].clip = {"sounds/step-a"};
        data->footstep[1].clip = {"sounds/step-b"};
        data->climb[0].clip = {"sounds/climb-a"};
        data->climb[1].clip = {"sounds/climb-b"};
        data->waterSplashSmall[0].clip = {"sounds/wade-a"};
        data->waterSplashSmall[1].clip = {"sounds/wade-b"};
        sound = fx.Inactive("Sound Manager")->AddComponent<SoundManager>();
        sound->data = data;
        sound->gameObject()->SetActive(true);

        player = fx.Object("Robot", {10, -4, 0});
        movement = player->AddComponent<Movement>();
        movement->SetEnabled(false);  // the test decides where the robot stands
        movement->legsGridPos = {10, -4};
        // The sprite stands one unit above its parent, at y -3 against -4, so an effect placed at
        // the sprite instead of at the player's feet would show up in the position checks.
        GameObject* spriteObj = fx.Object("Robot Sprite", {10, -3, 0.2f}, player);
        events = spriteObj->AddComponent<CharacterAnimationEvents>();
        // One step runs before any event is sent. The fixture never assigns events->movement or
        // events->sound; the first test checks that the component has found both by then.
        fx.Step();
    }
    // The sound played by the last event, by its clip.
    std::string LastSound() const {
        // The guard matters because back() on an empty vector is undefined; an empty string stands
        // for silence.
        return sound->playedSounds.empty() ? std::string() : sound->playedSounds.back()->clip.path;
    }
    std::string Event(const std::string& name) {
        // Clearing first means an empty result says that this event played nothing, and an earlier
        // sound can't be mistaken for its own.
        sound->playedSounds.clear();
        events->OnAnimationEvent(name);
        return LastSound();
    }
    std::vector<GameObject*> Active(T type) const {
        std::vector<GameObject*> out;
        // Slots of the pool can be null, and inactive objects don't count as visible effects, so
        // both are passed over before the type is compared.
        for (auto& r : pool->pool)
            if (r && r->activeSelf() && r->GetComponent<PoolObject>()->type == type) out.push_back(r.get());
        return out;
    }

    test::FxWorld fx;
    Map* map = nullptr;
    ObjectPool* pool = nullptr;
    std::shared_ptr<AudioData> data;
    SoundManager* sound = nullptr;
    GameObject* player = nullptr;
    Movement* movement = nullptr;
    CharacterAnimationEvents* events = nullptr;
};

// One flag, isFirstStep, picks the recording for footsteps, wading and climbing alike. The calls
// give a, b, a, then climb-b, then a again.
TEST_F(CharacterAnimationEventsTest, FootstepsAlternateOnDryGroundAndInWaterAndClimbStepsShareTheAlternation) {
    EXPECT_EQ(events->movement.get(), movement);
    EXPECT_EQ(events->sound.get(), sound);
    EXPECT_EQ(Event("Footstep"), "sounds/step-a");
    EXPECT_EQ(Event("Footstep"), "sounds/step-b");
    EXPECT_EQ(Event("Footstep"), "sounds/step-a");
    EXPECT_EQ(Event("Climb"), "sounds/climb-b") << "a climb step between footsteps shifts the alternation";
    EXPECT_EQ(Event("Footstep"), "sounds/step-a");

    // Five steps have been played, so the sixth takes the second recording: entering water changes
    // the set of clips but doesn't restart the alternation.
    movement->isInWater = true;
    EXPECT_EQ(Event("Footstep"), "sounds/wade-b");
    EXPECT_EQ(Event("Footstep"), "sounds/wade-a");
}

// A footstep has to check the ground before it flips the flag. The silent one leaves isFirstStep
// true, so the climb that follows still gets climb-a and is the one to flip it.
TEST_F(CharacterAnimationEventsTest, AFootstepInTheAirIsSilentAndKeepsTheAlternationButAClimbStillPlays) {
    movement->isGrounded = false;
    EXPECT_EQ(Event("Footstep"), "");
    EXPECT_TRUE(events->isFirstStep);
    EXPECT_EQ(Event("Climb"), "sounds/climb-a") << "climbing plays grounded or not";
    EXPECT_FALSE(events->isFirstStep);
}

TEST_F(CharacterAnimationEventsTest, DustOnTheGroundIsASmallPuffAtTheFeetJustInFront) {
    events->OnAnimationEvent("PlayDustParticle");
    auto dust = Active(T::DustSmall);
    ASSERT_EQ(dust.size(), 1u);
    EXPECT_EQ(dust[0]->position(), Vec3(10, -4, -0.1f)) << "at the player's feet (the sprite's parent)";
    EXPECT_TRUE(Active(T::WaterSplashMedium).empty());

    // The first puff is still active, so the count stays at 1; a puff made in the air would raise
    // it to 2.
    movement->isGrounded = false;
    events->OnAnimationEvent("PlayDustParticle");
    EXPECT_EQ(Active(T::DustSmall).size(), 1u) << "no dust in the air";
}

TEST_F(CharacterAnimationEventsTest, DustInWaterIsASplashOnTheSurfaceWhateverTheRobotsHeight) {
    // The first pass is grounded at y -5, the second in the air at y -2. Both put the legs in cell
    // (2, -6), inside the water row; isInWater is not touched.
    for (float y : {-5.f, -2.f}) {
        player->SetPosition({2.5f, y, 0});
        movement->legsGridPos = {2, -6};
        movement->isGrounded = y == -5.f;
        events->OnAnimationEvent("PlayDustParticle");
    }
    auto splashes = Active(T::WaterSplashMedium);
    ASSERT_EQ(splashes.size(), 2u);
    // x follows the robot, while y is half a cell above the water row, -6 + 0.5 = -5.5, in both
    // passes.
    for (GameObject* s : splashes) EXPECT_EQ(s->position(), Vec3(2.5f, -5.5f, -7));
    EXPECT_TRUE(Active(T::DustSmall).empty());
}

TEST_F(CharacterAnimationEventsTest, TheWalkAnimationsFrameEventsReachTheComponent) {
    auto set = std::make_shared<AnimationSet>();
    AnimationState walk;
    walk.name = "Walk";
    walk.frames = {{"walk-0"}, {"walk-1"}, {"walk-2"}, {"walk-3"}};
    walk.fps = 10;
    // Frame 0 carries two events and both must fire. At 10 frames a second frame 2 begins at 0.2
    // s, so the 0.25 s step below reaches it but not the end of the four frames at 0.4 s.
    walk.events = {{0, "Footstep"}, {0, "PlayDustParticle"}, {2, "Footstep"}};
    set->states.push_back(walk);
    GameObject* spriteObj = events->gameObject();
    spriteObj->AddComponent<SpriteRenderer>();
    auto* anim = spriteObj->AddComponent<AnimationController>();
    anim->animations = set;
    sound->playedSounds.clear();
    // No step lies between Play and the checks, so the events of frame 0 have to fire inside Play
    // itself.
    anim->Play("Walk");
    EXPECT_EQ(LastSound(), "sounds/step-a");
    EXPECT_EQ(Active(T::DustSmall).size(), 1u);
    EXPECT_FALSE(events->isFirstStep);
    fx.StepSeconds(0.25);
    EXPECT_TRUE(events->isFirstStep) << "the footstep at frame 2 played the second recording";

    // A name the component doesn't know ends up in the log, which makes a misspelt event in an
    // animation noticeable.
    events->OnAnimationEvent("Wave");
    EXPECT_TRUE(fx.world.LogContains("unknown animation event 'Wave'"));
}

}  // namespace
}  // namespace pel
