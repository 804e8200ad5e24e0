/*
 * Plays the sound effects on a fixed pool of mixer voices, through one shared instance. OnCreate
 * makes the voices and queues the clips to load; OnLateUpdate ends the frame's record of named
 * sounds and loads one queued clip. Both forms of Play check the quiet window, load the clip and
 * hand it to Start, which takes a voice from ChooseVoice. Talk adds its own gap and then plays a
 * bare clip.
 */
#include "audio/sound_manager.h"

#include <algorithm>

#include "audio/button_sound_event_handler.h"

#include "core/application.h"
#include "core/audio/mixer.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"

namespace pel {

Ref<SoundManager> SoundManager::instance;

namespace {
// A function-local static, made on first use and held outside the component, so a listener can be
// set before a manager exists and stays when one is destroyed.
SoundManager::Listener& TheListener() {
    static SoundManager::Listener l;
    return l;
}
void Tell(const std::string& name) {
    if (TheListener()) TheListener()(name);
}
}  // namespace

PEL_REGISTER_COMPONENT(SoundManager) {
    type.Field("sfxMixerGroup", &SoundManager::sfxMixerGroup);
    type.Field("data", &SoundManager::data);
    type.Field("talkClips", &SoundManager::talkClips);
    type.Field("levelStartCoolDown", &SoundManager::levelStartCoolDown);
    type.Field("talkCoolDown", &SoundManager::talkCoolDown);
    type.State("levelStartTime", [](const SoundManager& s) { return s.levelStartTime; });
    type.State("lastTalkTime", [](const SoundManager& s) { return s.lastTalkTime; });
    type.State("playingVoices", [](const SoundManager& s) {
        return int(std::count_if(s.sources.begin(), s.sources.end(), [](auto& v) { return v->IsPlaying(); }));
    });
}

void SoundManager::SetListener(Listener listener) { TheListener() = std::move(listener); }

void SoundManager::OnCreate() {
    // A second manager destroys its own object before it touches the mixer or the interface
    // handler. OnDestroy makes the same instance test, so its end does not uninstall the first
    // one's handler.
    if (instance && instance.get() != this) {
        Log::Info("Soundmanager respawned?");
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Mixer& mixer = Mixer::Main();
    // An empty name means "SFX"; a name the mixer does not know falls back to its own effects
    // group.
    MixerGroup* group = mixer.FindGroup(sfxMixerGroup.empty() ? "SFX" : sfxMixerGroup);
    if (!group) group = mixer.sfx();
    sources.clear();
    for (int i = 0; i < channels; ++i) sources.push_back(mixer.CreateSource(group));
    preload_.clear();
    if (data) {
        data->ReportEmptySlots();
        data->ForEachSound([this](const std::string&, const AudioData::Sound& s) { preload_.push_back(s.clip); });
    }
    preload_.insert(preload_.end(), talkClips.begin(), talkClips.end());
    std::reverse(preload_.begin(), preload_.end());  // taken from the back: in the data's order
    if (Application::isHeadless) {
        // No picture waits: everything at once, so no frame of a headless run pays for a clip.
        while (!preload_.empty()) {
            preload_.back().Load();
            preload_.pop_back();
        }
    }
    ButtonSoundEventHandler::Install();
    if (talkClips.empty()) Log::Warning("Sound Manager: no talk clips are set; the robot stays silent");
}

void SoundManager::OnLateUpdate() {
    // From here on a named sound may start again.
    playedSounds.clear();
    if (++lateUpdates_ > 1 && !preload_.empty()) {
        preload_.back().Load();  // cached: a clip already played, or named twice, costs nothing here
        preload_.pop_back();
    }
}

void SoundManager::OnDestroy() {
    for (auto& v : sources) v->Stop();
    sources.clear();
    if (instance.get() == this) {
        instance = nullptr;
        ButtonSoundEventHandler::Uninstall();
    }
}

void SoundManager::ResetCoolDown() { levelStartTime = float(Time::time()); }

// With a start at 10 and a cool-down of 0.5, sounds are dropped before 10.5 and play from 10.5 on.
// levelStartTime begins at 0, so the window also covers the first moments of game time.
bool SoundManager::IsInLevelStartCoolDown() const { return Time::time() < double(levelStartTime) + levelStartCoolDown; }

AudioSource* SoundManager::ChooseVoice(int maxSimultaneousSources, const AudioClipPtr& clip) {
    if (sources.empty()) return nullptr;
    // With a cap of 2 and the clip busy on two voices, one of those two is returned, so the clip
    // never spreads to a third. An idle voice met earlier in the pool that still holds the clip is
    // taken at once.
    if (maxSimultaneousSources > 0) {
        std::vector<AudioSource*> busy;
        for (auto& v : sources) {
            if (v->clip() != clip) continue;
            if (!v->IsPlaying()) return v.get();
            busy.push_back(v.get());
            if (int(busy.size()) == maxSimultaneousSources) return busy[size_t(random_.Range(0, maxSimultaneousSources))];
        }
    }
    for (auto& v : sources)
        if (!v->IsPlaying()) return v.get();
    AudioSource* stolen = sources[size_t(random_.Range(0, int(sources.size())))].get();
    stolen->Stop();
    return stolen;
}

bool SoundManager::Start(const AudioClipPtr& clip, float volume, float pitchScatter, int maxSimultaneousSources,
                         const AudioData::Sound* named) {
    // A slot or clip that did not load was reported when it was read; it plays as silence and takes no voice.
    AudioSource* voice = clip ? ChooseVoice(maxSimultaneousSources, clip) : nullptr;
    if (named) {
        // After the voice choice, so a voice cut off for a repeated sound stays silent.
        if (std::find(playedSounds.begin(), playedSounds.end(), named) != playedSounds.end()) return false;
        // Recorded even when there is no voice, so a slot without a clip also counts as played
        // this frame.
        playedSounds.push_back(named);
    }
    if (!voice) return false;
    voice->SetClip(clip);
    voice->SetVolume(volume);
    // A spread of 0.1 gives a pitch between 0.9 and 1.1.
    voice->SetPitch(1 + random_.Range(-pitchScatter, pitchScatter));
    voice->Play();
    return true;
}

void SoundManager::Play(const AudioData::Sound& sound, float volume, float pitchScatter, int maxSimultaneousSources) {
    if (IsInLevelStartCoolDown()) return;
    const size_t before = playedSounds.size();
    Start(sound.clip.Load(), volume < 0 ? sound.volume : volume, pitchScatter < 0 ? sound.pitchScatter : pitchScatter,
          maxSimultaneousSources, &sound);
    // Start returns false both for a repeat and for a silent slot; only the growth of the list
    // tells them apart, and the listener is told of the silent slot too. Testing for a listener
    // first avoids SlotName's walk over all slots.
    if (playedSounds.size() > before && TheListener()) {
        std::string name = data ? data->SlotName(&sound) : std::string();
        // A sound that is not a slot of data has no slot name and is reported by its clip path.
        Tell(name.empty() ? "sound:" + sound.clip.path : name);
    }
}

void SoundManager::Play(const AudioClipRef& clip, float volume, float pitchScatter, int maxSimultaneousSources) {
    if (IsInLevelStartCoolDown()) return;
    if (Start(clip.Load(), volume, pitchScatter, maxSimultaneousSources, nullptr)) Tell("sound:" + clip.path);
}

void SoundManager::Talk() {
    const double now = Time::time();
    // With a gap of 0.3 and the last chirp at 5.0, the next can come from 5.3. A refused call
    // leaves lastTalkTime alone, so repeated presses do not lengthen the gap.
    if (IsInLevelStartCoolDown() || now < double(lastTalkTime) + talkCoolDown) return;
    if (!talkClips.empty()) Play(talkClips[size_t(random_.Range(0, int(talkClips.size())))], 1, 0.1f, 0);
    lastTalkTime = float(now);
}

}  // namespace pel
