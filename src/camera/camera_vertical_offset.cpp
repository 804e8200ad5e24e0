/*
 * Recomputes a local y from the camera's orthographic size on each update, leaving x and z alone.
 */
#include "camera/camera_vertical_offset.h"

#include <algorithm>

#include "core/registry.h"
#include "core/scene2d/camera.h"

namespace pel {

PEL_REGISTER_COMPONENT(CameraVerticalOffset) {
    type.Field("cam", &CameraVerticalOffset::cam);
    type.Field("camTransition", &CameraVerticalOffset::camTransition);
    type.Field("threshold", &CameraVerticalOffset::threshold);
    type.Field("ratio", &CameraVerticalOffset::ratio);
    type.State("offset", [](const CameraVerticalOffset& c) { return c.offset; });
}

void CameraVerticalOffset::OnUpdate() {
    Camera* c = cam.get();
    if (!c) return;
    // With threshold 10 and ratio 0.5, a size of 14 gives -2; at or below 10 the max holds the
    // offset at 0.
    offset = -ratio * std::max(c->orthographicSize - threshold, 0.f);
    Vec3 p = transform().localPosition();
    transform().SetLocalPosition({p.x, offset, p.z});
}

}  // namespace pel
