#pragma once
// The one sound-effect manager, in the boot scene. It plays every named sound of the game and the robot's
// talk chirps through a fixed pool of voices routed to the effects group, and keeps the game from sounding
// noisy: silence for a moment after a level starts, each named sound at most once a frame, a cap on the
// voices one clip may take, a random voice cut off when all are busy, and a gap between two chirps.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_data.h"
#include "core/audio/audio_source.h"
#include "core/object.h"
#include "core/random.h"
#include "core/registry.h"

namespace pel {

class SoundManager : public Component {
public:
    static constexpr int channels = 8;
    static Ref<SoundManager> instance;

    // The voices, made at creation, all routed to the effects group.
    std::vector<std::shared_ptr<AudioSource>> sources;
    std::string sfxMixerGroup = "SFX";     // set on the scene object: the group every voice feeds
    std::shared_ptr<AudioData> data;       // set on the scene object
    std::vector<AudioClipRef> talkClips;   // set on the scene object: the robot's chirps
    // Seconds of silence after a level starts (set on the scene object).
    float levelStartCoolDown = 0;
    // Least seconds between two talk chirps (set on the scene object).
    float talkCoolDown = 0;
    float lastTalkTime = 0;    // game time of the last chirp
    float levelStartTime = 0;  // game time of the last ResetCoolDown
    // Named sounds started in the current frame.
    std::vector<const AudioData::Sound*> playedSounds;

    // Opens the quiet window: called when a level manager starts and on every level change.
    void ResetCoolDown();
    // True while the quiet window after a level start is still open.
    bool IsInLevelStartCoolDown() const;

    // A named sound; a negative volume or spread means the sound's own, a cap of 0 or less none.
    void Play(const AudioData::Sound& sound, float volume = -1, float pitchScatter = -1,
              int maxSimultaneousSources = 0);
    // A bare clip at exactly this volume and pitch spread; no once-per-frame rule.
    void Play(const AudioClipRef& clip, float volume, float pitchScatter, int maxSimultaneousSources = 0);
    // One of the robot's talk chirps, unless one was heard less than talkCoolDown ago.
    void Talk();

    // The voice a clip is to be played on: an idle voice that already holds it, or with a cap reached one
    // of the busy ones at random, else the first idle voice, else a random voice, stopped. Null only
    // before the voices are made.
    AudioSource* ChooseVoice(int maxSimultaneousSources, const AudioClipPtr& clip);

    // Told of every sound this manager starts: the slot name of a named sound ("blockLift",
    // "footstep[1]"), or the clip's name for a bare clip and a chirp. For the on-screen log and tests.
    using Listener = std::function<void(const std::string& name)>;
    static void SetListener(Listener listener);

    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    // The clips not yet loaded in advance: one is loaded (synthesized) each frame from the second frame
    // on, so the first picture never waits for them and a first play seldom has to. Headless runs, with
    // no picture to wait for, load them all at creation.
    std::vector<AudioClipRef> preload_;
    int lateUpdates_ = 0;
    // Starts a voice on a clip; false when there is nothing to start.
    bool Start(const AudioClipPtr& clip, float volume, float pitchScatter, int maxSimultaneousSources,
               const AudioData::Sound* named);
    // Seeded once, so a headless run's pitches repeat; apart from the game's own stream, so sounds never
    // change what the game itself draws.
    Random random_{0x50554e44};
};

}  // namespace pel
