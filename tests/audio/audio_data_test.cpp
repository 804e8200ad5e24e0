/*
 * Checks the table of game sounds in three settings: the shipped asset as it stands, a
 * hand-written asset with good, broken, misspelt and absent clips, and a scene whose two sound
 * managers use a sparse one. The last two write their assets into a test world before loading
 * them, then count log lines, so a report made twice fails as surely as one never made. The
 * hand-written case also plays what failed to load, to show that it takes no voice.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "audio/audio_data.h"
#include "audio/sound_world.h"
#include "core/assets.h"
#include "core/audio/mixer.h"
#include "support/test_world.h"

namespace pel {
namespace {

TEST(ShippedAudioData, EverySlotHoldsItsOwnClipAndEveryClipRenders) {
    test::TestWorld world(true);
    auto data = Assets::Get().Data<AudioData>("data/audio-data");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->ReportEmptySlots(), 0);
    std::map<std::string, std::string> slotOfClip;
    int sounds = 0;
    data->ForEachSound([&](const std::string& name, const AudioData::Sound& s) {
        ++sounds;
        SCOPED_TRACE(name);
        AudioClipPtr clip = s.clip.Load();
        // The fatal check returns from the lambda only, so a clip that fails to load skips the
        // rest of its own checks while the walk goes on to the next sound.
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length(), 0.02);
        EXPECT_LT(clip->length(), 3.0) << "a one-shot stays short";
        EXPECT_GT(s.volume, 0);
        EXPECT_LE(s.volume, 1);
        // emplace keeps an entry that is already there, so for a path seen before, fresh is false
        // and it->second names the slot that had it first.
        auto [it, fresh] = slotOfClip.emplace(s.clip.path, name);
        EXPECT_TRUE(fresh) << "shares its clip with " << it->second;
    });
    EXPECT_EQ(sounds, 24);
    // Sounds that repeat many times in a row vary their pitch.
    for (const auto* list : {&data->footstep, &data->waterSplashSmall})
        for (const AudioData::Sound& s : *list) EXPECT_GT(s.pitchScatter, 0) << s.clip.path;
    EXPECT_FALSE(world.LogContains("error"));
}

TEST(AudioDataLoad, EmptySlotsAndBrokenSoundsAreReportedOnceAndPlayAsSilence) {
    test::SoundWorld w;
    w.world.WriteAsset("sounds/good.sfx.json", R"({ "freq": 500, "duration": 0.1 })");
    w.world.WriteAsset("sounds/broken.sfx.json", "{ \"wave\": \"sine\",\n  \"freq\": 500,, }\n");
    w.world.WriteAsset("sounds/misspelt.sfx.json", R"({ "wave": "sqr" })");
    w.world.WriteAsset("data/sounds.asset", R"(asset AudioData
  footstep = [{ clip = sound:sounds/good }, { clip = sound:sounds/broken }]
  fall = { clip = sound:sounds/misspelt }
  fallLand = { clip = sound:sounds/gone }
  blockLift = { clip = sound:sounds/good, volume = 0.5 }
)");
    auto data = Assets::Get().Data<AudioData>("data/sounds");
    ASSERT_TRUE(data) << "a missing sound does not spoil the rest of the asset";
    EXPECT_EQ(w.world.CountLog("sounds.asset:4: no sound 'sounds/gone'"), 1) << "the file and line are named";
    // 24 sounds, of which both footsteps, fall, fallLand and blockLift name a clip.
    EXPECT_EQ(data->ReportEmptySlots(), 19);
    EXPECT_EQ(data->ReportEmptySlots(), 19);
    EXPECT_EQ(w.world.CountLog("sounds.asset: sound slot 'blockDrop' has no clip"), 1) << "reported once however often asked";
    EXPECT_EQ(w.world.CountLog("sounds.asset: sound slot 'footstep[1]'"), 0) << "a broken file is not an empty slot";

    w.sound->data = data;
    w.sound->Play(data->footstep[1]);
    w.sound->Play(data->fall);
    w.sound->Play(data->fallLand);
    w.world.Step();
    w.sound->Play(data->footstep[1]);
    w.sound->Play(data->fall);
    w.sound->Play(data->fallLand);
    EXPECT_EQ(w.Playing(), 0) << "what did not load is silent and takes no voice";
    EXPECT_EQ(w.world.CountLog("broken.sfx.json: line 2"), 1);
    EXPECT_EQ(w.world.CountLog("misspelt.sfx.json: wave: unknown waveform \"sqr\""), 1);
    w.sound->Play(data->blockLift);
    EXPECT_EQ(w.Playing(), 1) << "the good sounds still play";
    w.Silence();
}

TEST(AudioDataLoad, TheBootSoundManagerReportsAnEmptySlotOfItsAssetOnce) {
    test::TestWorld world;
    world.WriteAsset("data/sparse.asset", "asset AudioData\n  fall = { clip = none }\n");
    world.WriteAsset("scenes/boot.scene", R"(object "Sound Manager"
  component SoundManager
    data = data:data/sparse
object "Second"
  component SoundManager
    data = data:data/sparse
)");
    ASSERT_TRUE(world.engine().LoadSceneNow("scenes/boot"));
    world.Step();
    // Both managers point at the same asset, so a count of one shows that the second does not
    // repeat the report.
    EXPECT_EQ(world.CountLog("sound slot 'fall' has no clip"), 1);
    EXPECT_EQ(world.CountLog("no talk clips are set"), 1);
}

}  // namespace
}  // namespace pel
