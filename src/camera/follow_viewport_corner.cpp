/*
 * Works in two steps spread over successive updates: the end of one update raises
 * hasCameraChanged, and the next one records the view, moves the object and lowers the flag. A
 * change therefore reaches the object one update later.
 */
#include "camera/follow_viewport_corner.h"

#include <cmath>

#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/camera.h"

namespace pel {

PEL_REGISTER_COMPONENT(FollowViewportCorner) {
    type.Field("offset", &FollowViewportCorner::offset);
    type.Field("viewportPoint", &FollowViewportCorner::viewportPoint);
    type.Field("cam", &FollowViewportCorner::cam);
    type.State("hasCameraChanged", [](const FollowViewportCorner& f) { return f.hasCameraChanged; });
}

void FollowViewportCorner::OnStart() {
    // Zero differs from a real view's size, so the first comparison counts as a change.
    camSize = 0;
    camAspect = 0;
    forceUpdateStartTime = float(Time::time());
}

void FollowViewportCorner::OnUpdate() {
    Camera* c = cam.get();
    if (!c) return;
    if (hasCameraChanged) {
        camSize = c->orthographicSize;
        camAspect = c->aspect();
        // On the plane the camera looks at (z = 0, the camera's distance in front of it).
        Vec3 corner = c->ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, 0});
        gameObject()->SetPosition(corner + offset);
        hasCameraChanged = false;
    }
    // The time test keeps raising the flag during the first half second even if the view is
    // steady.
    if (std::fabs(c->orthographicSize - camSize) > changeTolerance || std::fabs(c->aspect() - camAspect) > changeTolerance ||
        Time::time() <= double(forceUpdateStartTime) + forceUpdateTime)
        hasCameraChanged = true;
}

}  // namespace pel
