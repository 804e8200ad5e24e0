#pragma once
// The one sound-effect manager, in the boot scene. For now it keeps the level-start quiet window and the
// named sound slots; Play and Talk are stand-ins that only note what was asked for (in `playedSounds`,
// emptied after all per-frame updates). The voices and the talk chirps are added on top of this later.
#include <vector>

#include "core/object.h"
#include "core/registry.h"
#include "core/scene2d/sound_source.h"

namespace pel {

// One named sound: a clip with its own volume and pitch spread.
struct AudioSound {
    AudioClipRef clip;
    float volume = 1;
    float pitchScatter = 0;
};
PEL_RECORD_CODEC(AudioSound)

// The named sound slots every part of the game plays through the sound manager.
class AudioData : public DataAsset {
public:
    using Sound = AudioSound;
    std::vector<Sound> footstep = std::vector<Sound>(2);
    std::vector<Sound> climb = std::vector<Sound>(2);
    Sound fall, fallLand, teleportBegin, teleportEnd, blockDrop, blockLift, blockPush, failed, collectibleTake,
        gateOpen, gateClose, pistonExtend, pistonContract, duplicatorBubble, fireworkLaunch, fireworkExplode,
        fireworkLaunchQuiet, waterSplashLarge;
    std::vector<Sound> waterSplashSmall = std::vector<Sound>(2);
};

class SoundManager : public Component {
public:
    static Ref<SoundManager> instance;

    // Seconds of silence after a level starts (set on the scene object).
    float levelStartCoolDown = 0;
    // Game time of the last ResetCoolDown.
    float levelStartTime = 0;
    std::shared_ptr<AudioData> data;  // set on the scene object
    // Named sounds started in the current frame.
    std::vector<const AudioData::Sound*> playedSounds;

    // Opens the quiet window: called when a level manager starts and on every level change.
    void ResetCoolDown();
    // True while the quiet window after a level start is still open.
    bool IsInLevelStartCoolDown() const;

    // A named sound; a negative volume or spread means the sound's own, a cap of 0 or less none.
    // Stand-in: keeps the quiet window and the once-per-frame rule, and plays nothing yet.
    void Play(const AudioData::Sound& sound, float volume = -1, float pitchScatter = -1,
              int maxSimultaneousSources = 0);
    // A bare clip at exactly this volume and pitch spread; no once-per-frame rule.
    // Stand-in: plays nothing yet.
    void Play(const AudioClipRef& clip, float volume, float pitchScatter, int maxSimultaneousSources = 0);
    // One of the robot's talk chirps. Stand-in: silent.
    void Talk() {}

    void OnCreate() override;
    void OnLateUpdate() override { playedSounds.clear(); }
};

}  // namespace pel
