#include "levels/level_start_position.h"

#include "audio/music_manager.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "player/movement.h"

namespace pel {

PEL_REGISTER_COMPONENT(LevelStartPosition) { type.Field("isEndLevel", &LevelStartPosition::isEndLevel); }

void LevelStartPosition::OnStart() {
    GameObject* player = Engine::Get().FindWithTag("Player");
    if (!player) {
        Log::Warning("Player not found!");
        return;
    }
    // A little above the start so that the robot settles onto the ground on its first frames.
    Vec3 p = position();
    player->SetPosition({p.x, p.y + 0.05f, p.z});
    if (auto* movement = player->GetComponent<Movement>()) movement->canMove = true;
    MusicManager::isEndingSongPlaying = isEndLevel;
}

}  // namespace pel
