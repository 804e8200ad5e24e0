/*
 * Decides which named sound requests count and notes them for the current frame. A request passes
 * two gates in Play: the quiet window opened by ResetCoolDown, then a check against playedSounds,
 * which OnLateUpdate empties.
 */
#include "audio/sound_manager.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"

namespace pel {

Ref<SoundManager> SoundManager::instance;

PEL_REGISTER_RECORD(AudioSound) {
    type.Field("clip", &AudioSound::clip);
    type.Field("volume", &AudioSound::volume);
    type.Field("pitchScatter", &AudioSound::pitchScatter);
}

PEL_REGISTER_ASSET(AudioData) {
    type.Field("footstep", &AudioData::footstep);
    type.Field("climb", &AudioData::climb);
    type.Field("fall", &AudioData::fall);
    type.Field("fallLand", &AudioData::fallLand);
    type.Field("teleportBegin", &AudioData::teleportBegin);
    type.Field("teleportEnd", &AudioData::teleportEnd);
    type.Field("blockDrop", &AudioData::blockDrop);
    type.Field("blockLift", &AudioData::blockLift);
    type.Field("blockPush", &AudioData::blockPush);
    type.Field("failed", &AudioData::failed);
    type.Field("collectibleTake", &AudioData::collectibleTake);
    type.Field("gateOpen", &AudioData::gateOpen);
    type.Field("gateClose", &AudioData::gateClose);
    type.Field("pistonExtend", &AudioData::pistonExtend);
    type.Field("pistonContract", &AudioData::pistonContract);
    type.Field("duplicatorBubble", &AudioData::duplicatorBubble);
    type.Field("fireworkLaunch", &AudioData::fireworkLaunch);
    type.Field("fireworkExplode", &AudioData::fireworkExplode);
    type.Field("fireworkLaunchQuiet", &AudioData::fireworkLaunchQuiet);
    type.Field("waterSplashLarge", &AudioData::waterSplashLarge);
    type.Field("waterSplashSmall", &AudioData::waterSplashSmall);
}

PEL_REGISTER_COMPONENT(SoundManager) {
    type.Field("levelStartCoolDown", &SoundManager::levelStartCoolDown);
    type.Field("data", &SoundManager::data);
    type.State("levelStartTime", [](const SoundManager& s) { return s.levelStartTime; });
}

void SoundManager::OnCreate() {
    // A second manager removes its whole game object and returns early, so instance keeps pointing
    // at the first.
    if (instance && instance.get() != this) {
        Log::Info("Soundmanager respawned?");
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void SoundManager::ResetCoolDown() { levelStartTime = float(Time::time()); }

// Sounds are told apart by address, not by clip: two slots with the same clip both count, while
// one slot asked for twice in a frame counts once. The pointer is kept until the list is cleared,
// so the sound must live that long.
void SoundManager::Play(const AudioData::Sound& sound, float volume, float pitchScatter, int maxSimultaneousSources) {
    (void)volume;
    (void)pitchScatter;
    (void)maxSimultaneousSources;
    // Requests in the quiet window are dropped, not held back for later.
    if (IsInLevelStartCoolDown()) return;
    for (const AudioData::Sound* s : playedSounds)
        if (s == &sound) return;
    playedSounds.push_back(&sound);
}

void SoundManager::Play(const AudioClipRef& clip, float volume, float pitchScatter, int maxSimultaneousSources) {
    (void)clip;
    (void)volume;
    (void)pitchScatter;
    (void)maxSimultaneousSources;
}

// The end is exclusive: with a start at 10 and a cool-down of 0.5, time 10.4 is quiet and 10.5 is
// not. The start time is 0 until the first reset, so the window also applies from game time 0.
bool SoundManager::IsInLevelStartCoolDown() const { return Time::time() < double(levelStartTime) + levelStartCoolDown; }

}  // namespace pel
