#include "audio/sound_manager.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"

namespace pel {

Ref<SoundManager> SoundManager::instance;

PEL_REGISTER_COMPONENT(SoundManager) {
    type.Field("levelStartCoolDown", &SoundManager::levelStartCoolDown);
    type.State("levelStartTime", [](const SoundManager& s) { return s.levelStartTime; });
}

void SoundManager::OnCreate() {
    if (instance && instance.get() != this) {
        Log::Info("Soundmanager respawned?");
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void SoundManager::ResetCoolDown() { levelStartTime = float(Time::time()); }

bool SoundManager::IsInLevelStartCoolDown() const { return Time::time() < double(levelStartTime) + levelStartCoolDown; }

}  // namespace pel
