#pragma once
// A background layer that moves with the main camera by a factor (1 stays fixed on screen, 0 stays
// fixed in the world).
#include "core/object.h"

namespace pel {

class Camera;

class Parallax : public Component {
public:
    // ---- set on the scene object ----
    float parallaxMultiplier = 0;

    // ---- run-time state ----
    Ref<Camera> cam;  // the main camera

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace pel
