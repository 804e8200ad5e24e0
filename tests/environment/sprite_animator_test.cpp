// The frame-by-frame sprite animator: its frame clock, the one-shot mode and the phase by position.
#include <gtest/gtest.h>

#include <vector>

#include "core/scene2d/sprite_renderer.h"
#include "environment/fx_test_world.h"
#include "environment/sprite_animator.h"

namespace pel {
namespace {

// Drives a SpriteAnimator through simulated frames and checks the sprite its renderer ends up
// showing. Make fills in the animator on an inactive object and activates it last, because the
// starting frame is worked out on activation. The tests then step the shared world fx and read the
// result through Shown, or through Run where the sequence matters. The frame field and the shown
// sprite are checked apart because they can differ, as they do after a one-shot run.
class SpriteAnimatorTest : public ::testing::Test {
protected:
    // An animated object at x with the sprites a, b, c shown for 0.1 s each.
    SpriteAnimator* Make(float x, bool playing, bool stopOnLast = false, float influence = 0) {
        GameObject* o = fx.Inactive("Anim", {x, 0, 0});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = {"rest"};
        auto* a = o->AddComponent<SpriteAnimator>();
        a->sprites = {{"a"}, {"b"}, {"c"}};
        a->frameTime = 0.1f;
        a->isPlaying = playing;
        a->stopOnLastFrame = stopOnLast;
        a->positionPhaseInfluence = influence;
        o->SetActive(true);
        return a;
    }
    static std::string Shown(const SpriteAnimator* a) { return a->gameObject()->GetComponent<SpriteRenderer>()->sprite.name; }

    // The sprite shown after each frame, each change recorded once.
    std::vector<std::string> Run(SpriteAnimator* a, int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            fx.Step();
            // The empty check guards back() on the first pass, so the first entry is whatever
            // shows after one step, even if it was there before the run.
            if (seen.empty() || seen.back() != Shown(a)) seen.push_back(Shown(a));
        }
        return seen;
    }

    test::FxWorld fx;
};

TEST_F(SpriteAnimatorTest, APlayingAnimatorStepsEveryFrameTimeAndWrapsAround) {
    SpriteAnimator* a = Make(0, true);
    fx.Step();
    EXPECT_EQ(Shown(a), "b") << "the first frame after creation moves on from frame 0";
    EXPECT_EQ(a->frame, 1);
    fx.StepSeconds(0.1);
    EXPECT_EQ(Shown(a), "c");
    fx.StepSeconds(0.1);
    EXPECT_EQ(Shown(a), "a") << "the frame wraps to the first sprite";
    EXPECT_EQ(a->frame, 0);
    EXPECT_TRUE(a->isPlaying);
}

TEST_F(SpriteAnimatorTest, StopOnLastFrameShowsEachLaterFrameOnceAndRestsOnTheLastSprite) {
    SpriteAnimator* a = Make(0, false, true);
    fx.Step(3);
    EXPECT_EQ(Shown(a), "rest") << "not playing: nothing changes";

    a->Play();
    fx.Step();
    EXPECT_EQ(Shown(a), "rest") << "after Play the next sprite comes one frame time later";
    // Sprite a is missing because play counts on from frame 0 to frame 1, so a one-shot run over
    // three sprites adds only b and c.
    EXPECT_EQ(Run(a, 60), (std::vector<std::string>{"rest", "b", "c"}));
    EXPECT_FALSE(a->isPlaying);
    EXPECT_EQ(a->frame, 0) << "rewound for the next play";
    EXPECT_EQ(Shown(a), "c") << "the last sprite stays shown";

    a->Play();
    EXPECT_EQ(Run(a, 60), (std::vector<std::string>{"c", "b", "c"})) << "a second play runs once more";
    EXPECT_FALSE(a->isPlaying);
}

TEST_F(SpriteAnimatorTest, CopiesSideBySideStartOnDifferentFramesByPosition) {
    // The starting frame is x times the influence: 0, 2 and 4 times 0.5 give 0, 1 and 2. For -3
    // times 1 it is -3, left unwrapped until the first step.
    SpriteAnimator* left = Make(0, true, false, 0.5f);
    SpriteAnimator* mid = Make(2, true, false, 0.5f);
    SpriteAnimator* right = Make(4, true, false, 0.5f);
    SpriteAnimator* negative = Make(-3, true, false, 1);
    EXPECT_EQ(left->frame, 0);
    EXPECT_EQ(mid->frame, 1);
    EXPECT_EQ(right->frame, 2);
    EXPECT_EQ(negative->frame, -3);
    fx.Step();
    EXPECT_EQ(Shown(left), "b");
    EXPECT_EQ(Shown(mid), "c");
    EXPECT_EQ(Shown(right), "a");
    // -3 + 1 is -2, which wraps over three sprites to 1; a plain C++ remainder would stay at -2
    // and index outside the list.
    EXPECT_EQ(negative->frame, 1) << "frames left of the origin wrap to a non-negative index";
    EXPECT_EQ(Shown(negative), "b");
}

TEST_F(SpriteAnimatorTest, PauseKeepsTheFrameAndStopRewindsIt) {
    SpriteAnimator* a = Make(0, true);
    fx.Step();
    fx.StepSeconds(0.1);
    ASSERT_EQ(a->frame, 2);
    a->Pause();
    // Five frame times pass here; a running animator would go from 2 to 7, which wraps to 1.
    fx.StepSeconds(0.5);
    EXPECT_EQ(a->frame, 2);
    EXPECT_EQ(Shown(a), "c");
    a->Play();
    fx.StepSeconds(0.1);
    EXPECT_EQ(Shown(a), "a") << "play continues after the paused frame";

    a->Stop();
    EXPECT_EQ(a->frame, 0);
    EXPECT_FALSE(a->isPlaying);
    a->Stop();  // stopping a stopped animator changes nothing
    EXPECT_EQ(a->frame, 0);
}

TEST_F(SpriteAnimatorTest, AnAnimatorWithoutSpritesDoesNothing) {
    GameObject* o = fx.Object("Empty");
    o->AddComponent<SpriteRenderer>()->sprite = {"rest"};
    auto* a = o->AddComponent<SpriteAnimator>();
    a->isPlaying = true;
    // An empty list has no last frame to stop on, so isPlaying must stay true, and there is no
    // sprite count to wrap by.
    a->stopOnLastFrame = true;
    fx.Step(5);
    EXPECT_EQ(o->GetComponent<SpriteRenderer>()->sprite.name, "rest");
    EXPECT_TRUE(a->isPlaying);
}

}  // namespace
}  // namespace pel
