/*
 * Once a frame, a hook compares the sounds listed by the SoundManager with the watched slots of
 * its AudioData and appends the names that match. Matching goes by the address of the Sound, not
 * by its contents.
 */
#include "support/sound_log.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/engine.h"

namespace pel::test {

namespace {

// Gives the address of the slot inside d itself, ready to compare with the manager's pointers. An
// unknown name gives null, as does "climb" when its list is empty; otherwise "climb" stands for
// the first entry only.
const AudioData::Sound* Slot(const AudioData& d, const std::string& name) {
    const std::pair<const char*, const AudioData::Sound*> slots[] = {
        {"fall", &d.fall},
        {"fallLand", &d.fallLand},
        {"climb", d.climb.empty() ? nullptr : &d.climb[0]},
        {"blockDrop", &d.blockDrop},
        {"blockLift", &d.blockLift},
        {"blockPush", &d.blockPush},
        {"failed", &d.failed},
        {"teleportBegin", &d.teleportBegin},
        {"teleportEnd", &d.teleportEnd},
        {"collectibleTake", &d.collectibleTake},
        {"fireworkLaunch", &d.fireworkLaunch},
        {"fireworkExplode", &d.fireworkExplode},
        {"fireworkLaunchQuiet", &d.fireworkLaunchQuiet},
        {"waterSplashLarge", &d.waterSplashLarge},
    };
    for (auto& [n, s] : slots)
        if (name == n) return s;
    return nullptr;
}

}  // namespace

SoundLog::SoundLog(Engine& engine, std::vector<std::string> slots) : engine_(engine), slots_(std::move(slots)) {
    // Frame hooks run after the per-frame calls and tweens, before the manager forgets this frame's sounds.
    hook_ = engine_.AddFrameHook([this](float, float) { NoteFrame(); });
}

// The hook captures this, so it must be removed before the log goes away, and the engine has to
// outlive the log.
SoundLog::~SoundLog() { engine_.RemoveFrameHook(hook_); }

void SoundLog::NoteFrame() {
    SoundManager* s = SoundManager::instance.get();
    if (!s || !s->data) return;
    // Going through the played sounds on the outside keeps their order; a sound listed twice is
    // noted twice.
    for (const AudioData::Sound* played : s->playedSounds)
        for (const std::string& name : slots_)
            if (Slot(*s->data, name) == played) played_.push_back(name);
}

int SoundLog::Count(const std::string& slot) const { return int(std::count(played_.begin(), played_.end(), slot)); }

}  // namespace pel::test
