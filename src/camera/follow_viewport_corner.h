#pragma once
// Pins an object to a point of the view (a corner, an edge) plus an offset. It is re-pinned every frame
// for the first half second, while the view settles, and afterwards only when the view's size or shape
// changes.
#include "core/object.h"

namespace pel {

class Camera;

class FollowViewportCorner : public Component {
public:
    static constexpr float changeTolerance = 0.01f;
    static constexpr float forceUpdateTime = 0.5f;
    // The view's size and aspect last recorded, shared by every instance.
    static inline float camSize = 0;
    static inline float camAspect = 0;

    // ---- set on the scene object ----
    Vec3 offset;
    Vec2 viewportPoint;  // 0..1 across the view, (0, 0) bottom left
    Ref<Camera> cam;

    // ---- run-time state ----
    bool hasCameraChanged = false;
    float forceUpdateStartTime = 0;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace pel
