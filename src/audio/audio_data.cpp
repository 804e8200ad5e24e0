/*
 * Ties the sound slots to the asset's fields and gives each one a name. ForEachSound is the single
 * walk over the slots, and looking up a name, finding a slot, counting empty ones and preloading
 * are all callbacks run through it. The callbacks receive references to the asset's own members,
 * so a slot is identified by its address.
 */
#include "audio/audio_data.h"

#include "core/log.h"

namespace pel {

PEL_REGISTER_RECORD(AudioSound) {
    type.Field("clip", &AudioSound::clip);
    type.Field("volume", &AudioSound::volume);
    type.Field("pitchScatter", &AudioSound::pitchScatter);
}

// A new slot needs a line here and an entry in ForEachSound. Left out of the walk, it would have
// no slot name and be missed by the empty-slot count and the preloading.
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

// Goes through footsteps, climb grips, the single sounds and then the small splashes; SoundManager
// loads its clips in this order. The name is built for the call, so a callback that wants to keep
// it must copy it.
void AudioData::ForEachSound(const std::function<void(const std::string&, const Sound&)>& fn) const {
    auto list = [&](const char* name, const std::vector<Sound>& sounds) {
        for (size_t i = 0; i < sounds.size(); ++i) fn(std::string(name) + "[" + std::to_string(i) + "]", sounds[i]);
    };
    list("footstep", footstep);
    list("climb", climb);
    // Holds pointers, not copies, because SlotName compares addresses.
    const std::pair<const char*, const Sound*> single[] = {
        {"fall", &fall},
        {"fallLand", &fallLand},
        {"teleportBegin", &teleportBegin},
        {"teleportEnd", &teleportEnd},
        {"blockDrop", &blockDrop},
        {"blockLift", &blockLift},
        {"blockPush", &blockPush},
        {"failed", &failed},
        {"collectibleTake", &collectibleTake},
        {"gateOpen", &gateOpen},
        {"gateClose", &gateClose},
        {"pistonExtend", &pistonExtend},
        {"pistonContract", &pistonContract},
        {"duplicatorBubble", &duplicatorBubble},
        {"fireworkLaunch", &fireworkLaunch},
        {"fireworkExplode", &fireworkExplode},
        {"fireworkLaunchQuiet", &fireworkLaunchQuiet},
        {"waterSplashLarge", &waterSplashLarge},
    };
    for (auto& [name, s] : single) fn(name, *s);
    list("waterSplashSmall", waterSplashSmall);
}

// Compares addresses, not contents, so a copy of a slot gets an empty name even when its clip is
// the same.
std::string AudioData::SlotName(const Sound* sound) const {
    std::string found;
    ForEachSound([&](const std::string& name, const Sound& s) {
        if (&s == sound) found = name;
    });
    return found;
}

const AudioData::Sound* AudioData::FindSlot(const std::string& name) const {
    const Sound* found = nullptr;
    ForEachSound([&](const std::string& slot, const Sound& s) {
        // The walk cannot be stopped early, so the remaining slots are passed over once one has
        // matched.
        if (found) return;
        // A list named without an index means its first entry.
        if (slot == name || slot == name + "[0]") found = &s;
    });
    return found;
}

// The count is made afresh on every call; only the warnings are limited to the first. A footstep
// list with a single entry that has no clip counts 2: one for the empty clip, one for the missing
// entry.
int AudioData::ReportEmptySlots() {
    int empty = 0;
    ForEachSound([&](const std::string& name, const Sound& s) {
        if (!s.clip.empty()) return;
        ++empty;
        if (!emptySlotsReported_) Log::Warning(assetPath + ".asset: sound slot '" + name + "' has no clip; it plays as silence");
    });
    // The callers alternate the two entries of each list, so a shorter list leaves a step silent.
    const std::pair<const char*, const std::vector<Sound>*> lists[] = {
        {"footstep", &footstep}, {"climb", &climb}, {"waterSplashSmall", &waterSplashSmall}};
    for (auto& [name, l] : lists)
        if (l->size() < 2) {
            // The size test above keeps this unsigned subtraction from wrapping: an empty list
            // adds 2, a list of one adds 1.
            empty += int(2 - l->size());
            if (!emptySlotsReported_)
                Log::Warning(assetPath + ".asset: sound list '" + name + "' has " + std::to_string(l->size()) +
                             " entries instead of 2; the missing ones play as silence");
        }
    // Set even when nothing was empty, so a slot emptied after the first call is counted but not
    // logged.
    emptySlotsReported_ = true;
    return empty;
}

void AudioData::PreloadClips() const {
    ForEachSound([](const std::string&, const Sound& s) { s.clip.Load(); });
}

}  // namespace pel
