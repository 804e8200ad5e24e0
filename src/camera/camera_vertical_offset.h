#pragma once
// Lowers the object that carries it in proportion to how far the view is zoomed out beyond a threshold,
// so a wider view shows more of the ground rather than more sky.
#include "core/object.h"

namespace pel {

class Camera;

class CameraVerticalOffset : public Component {
public:
    // ---- set on the scene object ----
    Ref<Camera> cam;
    Ref<GameObject> camTransition;  // kept for the data; unused
    float threshold = 0;  // view half height from which the offset starts
    float ratio = 0;      // units lowered per unit of half height beyond the threshold

    // ---- run-time state ----
    float offset = 0;

    void OnUpdate() override;
};

}  // namespace pel
