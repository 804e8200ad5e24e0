/*
 * Copies the target's position plus a z offset in the late update, or searches for a target by tag
 * while there is none, trying again each frame until one turns up.
 */
#include "camera/player_follow.h"

#include "core/engine.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(PlayerFollow) {
    type.Field("zOffset", &PlayerFollow::zOffset);
    type.Field("targetTag", &PlayerFollow::targetTag);
    type.State("target", [](const PlayerFollow& f) { return f.target ? f.target->name() : std::string(); });
}

void PlayerFollow::OnLateUpdate() {
    if (GameObject* t = target.get()) {
        gameObject()->SetPosition(t->position() + Vec3(0, 0, zOffset));
        return;
    }
    target = Engine::Get().FindWithTag(targetTag);
}

}  // namespace pel
