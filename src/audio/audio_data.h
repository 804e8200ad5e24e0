#pragma once
// The named sound slots every part of the game plays through the sound manager, as one data asset
// ("data/audio-data"). Each slot is a clip with its own volume and pitch spread; the footsteps, climb
// grips and small splashes are pairs that the callers alternate.
#include <functional>
#include <string>
#include <vector>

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

class AudioData : public DataAsset {
public:
    using Sound = AudioSound;
    std::vector<Sound> footstep = std::vector<Sound>(2);
    std::vector<Sound> climb = std::vector<Sound>(2);
    Sound fall, fallLand, teleportBegin, teleportEnd, blockDrop, blockLift, blockPush, failed, collectibleTake,
        gateOpen, gateClose, pistonExtend, pistonContract, duplicatorBubble, fireworkLaunch, fireworkExplode,
        fireworkLaunchQuiet, waterSplashLarge;
    std::vector<Sound> waterSplashSmall = std::vector<Sound>(2);

    // Every sound of the asset with its slot name; list entries are named "footstep[0]", "footstep[1]".
    void ForEachSound(const std::function<void(const std::string& name, const Sound& sound)>& fn) const;
    // The slot name of a sound of this asset ("blockLift", "climb[1]"); empty for any other sound.
    std::string SlotName(const Sound* sound) const;
    // The slot a world-map or other caller names in words ("climb" is the first entry of the list);
    // null for a name that is no slot.
    const Sound* FindSlot(const std::string& name) const;

    // Logs one warning for every slot without a clip, the first time it is called for this asset, so
    // an asset shared by several scenes is reported once. Returns the number of empty slots.
    int ReportEmptySlots();
    // Loads (renders, for the synthesized ones) every clip now, so the first play of a sound does not
    // stall a frame.
    void PreloadClips() const;

private:
    bool emptySlotsReported_ = false;
};

}  // namespace pel
