/*
 * Plays clips through a small sound world and then inspects the manager's voices directly. Two
 * clocks run apart: Step moves game frames on, which empties the once-a-frame list and runs down
 * the cool-downs, while the mixer's clock moves playback on. A started voice therefore stays busy,
 * at time 0, through any number of steps until a test calls Silence or AdvanceClock.
 */
#include <gtest/gtest.h>

#include <set>

#include "audio/sound_world.h"
#include "core/scene2d/sound_source.h"

namespace pel {
namespace {

class SoundManagerTest : public testing::Test {
protected:
    // The mixer is reached through a static call, not through the fixture, so its voices are run
    // out while the world still exists.
    void TearDown() override { w.Silence(); }
    test::SoundWorld w;
    SoundManager& s() { return *w.sound; }
};

TEST_F(SoundManagerTest, EightVoicesFeedTheEffectsGroup) {
    ASSERT_EQ(s().sources.size(), 8u);
    for (auto& v : s().sources) EXPECT_EQ(v->output(), Mixer::Main().sfx());
}

TEST_F(SoundManagerTest, ANamedSoundStartsOnceAFrameAndABareClipEveryTime) {
    s().Play(w.data->blockLift);
    s().Play(w.data->blockLift);
    // The blockLift entry holds the clip "sounds/long", so a named play is counted under "long".
    EXPECT_EQ(w.PlayingClip("long"), 1) << "two asks for one named sound in a frame make one sound";
    EXPECT_EQ(s().playedSounds.size(), 1u);
    s().Play(w.Clip("other"), 1, 0);
    s().Play(w.Clip("other"), 1, 0);
    EXPECT_EQ(w.PlayingClip("other"), 2) << "a bare clip has no once-a-frame rule";
    w.world.Step();
    EXPECT_TRUE(s().playedSounds.empty()) << "the frame's list is emptied after the frame";
    s().Play(w.data->blockLift);
    // The first voice still sounds because the step left the audio clock alone, so the new one
    // makes two.
    EXPECT_EQ(w.PlayingClip("long"), 2) << "the next frame may start it again";
}

TEST_F(SoundManagerTest, NamedSoundsTakeTheirOwnVolumeAndSpreadUnlessGivenOthers) {
    std::set<float> pitches;
    for (int i = 0; i < 6; ++i) {
        s().Play(w.data->blockLift);
        AudioSource* v = nullptr;
        for (auto& src : s().sources)
            if (src->IsPlaying() && src->time() == 0) v = src.get();
        ASSERT_NE(v, nullptr);
        EXPECT_FLOAT_EQ(v->volume(), 0.7f);
        // The entry's spread of 0.1 around a pitch of 1 gives 0.9 to 1.1.
        EXPECT_GE(v->pitch(), 0.9f);
        EXPECT_LE(v->pitch(), 1.1f);
        pitches.insert(v->pitch());
        // Both are needed for the next round: without Silence several voices would match the
        // search above, and without the step the once-a-frame rule would drop the play.
        w.Silence();
        w.world.Step();
    }
    EXPECT_GT(pitches.size(), 3u) << "the pitch strays anew each time";
    s().Play(w.data->blockLift, 0.25f, 0);
    for (auto& src : s().sources)
        if (src->IsPlaying()) {
            EXPECT_FLOAT_EQ(src->volume(), 0.25f);
            EXPECT_FLOAT_EQ(src->pitch(), 1.0f);
        }
}

TEST_F(SoundManagerTest, ACapRestartsOneOfTheBusyVoicesInsteadOfTakingAFreeOne) {
    // The last argument is the cap, here two voices for this clip.
    s().Play(w.Clip("long"), 1, 0, 2);
    s().Play(w.Clip("long"), 1, 0, 2);
    ASSERT_EQ(w.PlayingClip("long"), 2);
    // Both voices now stand at 0.5 s, so a voice at time 0 must have been started after this.
    Mixer::Main().AdvanceClock(0.5);
    s().Play(w.Clip("long"), 1, 0, 2);
    EXPECT_EQ(w.Playing(), 2) << "no third voice";
    int restarted = 0;
    for (auto& v : s().sources) restarted += v->IsPlaying() && v->time() == 0;
    EXPECT_EQ(restarted, 1) << "one of the two started over";
    s().Play(w.Clip("long"), 1, 0, 0);
    EXPECT_EQ(w.PlayingClip("long"), 3) << "without a cap a free voice is taken";
}

TEST_F(SoundManagerTest, WithACapAnIdleVoiceHoldingTheClipIsReusedFirst) {
    s().Play(w.Clip("other"), 1, 0);
    s().Play(w.Clip("long"), 1, 0);  // voice 1 now holds "long"
    w.Silence();
    // Silence ended the voices but left their clips in place, and that is how voice 1 can be found
    // again.
    s().Play(w.Clip("long"), 1, 0, 1);
    EXPECT_TRUE(s().sources[1]->IsPlaying());
    EXPECT_FALSE(s().sources[0]->IsPlaying()) << "the first idle voice is passed over";
    w.Silence();
    s().Play(w.Clip("long"), 1, 0, 0);
    EXPECT_TRUE(s().sources[0]->IsPlaying()) << "without a cap the first idle voice is taken";
}

TEST_F(SoundManagerTest, WithEveryVoiceBusyARandomOneIsCutOff) {
    std::set<int> stolen;
    for (int round = 0; round < 12; ++round) {
        // Refilling all eight overwrites the "other" left from the last round, so the voice found
        // below is the one cut off in this round.
        for (int i = 0; i < SoundManager::channels; ++i) s().Play(w.Clip("long"), 1, 0);
        ASSERT_EQ(w.Playing(), 8);
        s().Play(w.Clip("other"), 1, 0);
        EXPECT_EQ(w.Playing(), 8);
        ASSERT_EQ(w.PlayingClip("other"), 1) << "a request is never refused for want of voices";
        for (int i = 0; i < SoundManager::channels; ++i)
            if (s().sources[size_t(i)]->clip() == w.Clip("other").Load()) stolen.insert(i);
        w.Silence();
        w.world.Step();
    }
    EXPECT_GT(stolen.size(), 2u) << "the voice cut off is chosen at random";
}

TEST_F(SoundManagerTest, ARepeatedNamedSoundStillCutsOffTheVoiceItChose) {
    for (int i = 0; i < SoundManager::channels; ++i) s().Play(w.Clip("third"), 1, 0);
    // Takes one of the eight busy voices: seven "third" and one "other" still make eight.
    s().Play(w.data->blockDrop);
    EXPECT_EQ(w.Playing(), 8);
    s().Play(w.data->blockDrop);
    EXPECT_EQ(w.Playing(), 7) << "the second ask chose and stopped a voice, then played nothing";
}

TEST_F(SoundManagerTest, NothingPlaysInTheQuietWindowAfterALevelStart) {
    s().ResetCoolDown();
    w.world.Step(10);  // 0.17 s of the 0.3 s window
    s().Play(w.data->blockLift);
    s().Play(w.Clip("other"), 1, 0);
    s().Talk();
    EXPECT_EQ(w.Playing(), 0);
    EXPECT_TRUE(s().playedSounds.empty());
    // Twenty steps in all are 0.33 s, just past the window.
    w.world.Step(10);
    s().Play(w.data->blockLift);
    s().Talk();
    EXPECT_EQ(w.Playing(), 2) << "after the window, sounds and the voice are back";
}

TEST_F(SoundManagerTest, TalkChirpsKeepAGap) {
    auto chirps = [&] { return w.PlayingClip("chirp_a") + w.PlayingClip("chirp_b"); };
    s().Talk();
    s().Talk();
    w.world.Step(6);  // 0.1 s: still inside the gap
    s().Talk();
    EXPECT_EQ(chirps(), 1);
    // Ten steps since the first chirp are 0.17 s, past the 0.15 s gap. The refused ask at 0.1 s
    // must not restart the gap, or only 0.07 s would have passed.
    w.world.Step(4);
    s().Talk();
    EXPECT_EQ(chirps(), 2);
    std::set<AudioClipPtr> heard;
    for (int i = 0; i < 12; ++i) {
        w.world.Step(10);
        s().Talk();
        for (auto& v : s().sources)
            if (v->IsPlaying() && v->time() == 0) heard.insert(v->clip());
    }
    EXPECT_EQ(heard.size(), 2u) << "the chirp is picked at random from the list";
}

TEST_F(SoundManagerTest, ASecondManagerRemovesItselfAndKeepsTheFirst) {
    GameObject* o = w.world.engine().CreateObject("Second");
    o->AddComponent<SoundManager>();
    w.world.Step();
    EXPECT_EQ(SoundManager::instance.get(), w.sound);
    EXPECT_TRUE(w.world.LogContains("Soundmanager respawned?"));
}

}  // namespace
}  // namespace pel
