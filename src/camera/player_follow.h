#pragma once
// Keeps an object on the player (wind debris, a glow) at a depth offset. Without a target it looks for
// the object tagged targetTag and follows it from the next frame.
#include <string>

#include "core/object.h"

namespace pel {

class PlayerFollow : public Component {
public:
    // ---- set on the scene object ----
    float zOffset = 0;
    std::string targetTag = "Player";

    // ---- run-time state ----
    Ref<GameObject> target;

    void OnLateUpdate() override;
};

}  // namespace pel
