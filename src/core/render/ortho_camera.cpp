/*
 * Converts points between world, viewport and screen space for an orthographic camera and builds
 * its GL matrix. The viewport is the middle step: world to screen and back are each two
 * conversions chained through it. The pixel rectangle comes from the target's size, and the aspect
 * from that rectangle unless overridden, so a resized target changes the results at once with
 * nothing cached.
 */
#include "core/render/ortho_camera.h"

#include <algorithm>

namespace pel {

Vec2i OrthoCamera::screenSize() const { return targetTexture ? targetTexture->size() : screenSize_; }

Rect OrthoCamera::pixelRect() const {
    const Vec2i s = screenSize();
    // Clip the normalised rect to the target, as a camera cannot draw outside it.
    const float x0 = Clamp01(viewport.x), y0 = Clamp01(viewport.y);
    // The far edge is clamped separately, so an overhanging viewport shrinks instead of shifting:
    // x = -0.25 with width 1 on a 1280 pixel target spans 0 to 0.75, which is 960 pixels.
    const float x1 = Clamp01(viewport.x + viewport.width), y1 = Clamp01(viewport.y + viewport.height);
    return {x0 * float(s.x), y0 * float(s.y), std::max(0.f, x1 - x0) * float(s.x), std::max(0.f, y1 - y0) * float(s.y)};
}

int OrthoCamera::pixelWidth() const { return RoundToInt(pixelRect().width); }
int OrthoCamera::pixelHeight() const { return RoundToInt(pixelRect().height); }

float OrthoCamera::aspect() const {
    // Zero or less means no override, which is how ResetAspect works.
    if (aspectOverride_ > 0) return aspectOverride_;
    const Rect r = pixelRect();
    // A rectangle without height has no ratio; 1 avoids the division by zero.
    return r.height > 0 ? r.width / r.height : 1.f;
}

Rect OrthoCamera::worldRect() const {
    const float hh = orthographicSize, hw = orthographicSize * aspect();
    return {position.x - hw, position.y - hh, 2 * hw, 2 * hh};
}

Vec3 OrthoCamera::WorldToViewportPoint(Vec3 w) const {
    const float hh = orthographicSize, hw = orthographicSize * aspect();
    // The camera position maps to 0.5. With size 5 and the camera at y = 0, a point at y = 2.5
    // gives 2.5 / 10 + 0.5 = 0.75. A view of no width puts each point at the centre.
    const float vx = hw != 0 ? (w.x - position.x) / (2 * hw) + 0.5f : 0.5f;
    const float vy = hh != 0 ? (w.y - position.y) / (2 * hh) + 0.5f : 0.5f;
    return {vx, vy, w.z - position.z};
}

Vec3 OrthoCamera::ViewportToWorldPoint(Vec3 v) const {
    const float hh = orthographicSize, hw = orthographicSize * aspect();
    return {position.x + (v.x - 0.5f) * 2 * hw, position.y + (v.y - 0.5f) * 2 * hh, position.z + v.z};
}

Vec3 OrthoCamera::ViewportToScreenPoint(Vec3 v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 OrthoCamera::ScreenToViewportPoint(Vec3 s) const {
    const Rect r = pixelRect();
    // An empty pixel rectangle yields 0 instead of dividing by zero.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z};
}

Vec3 OrthoCamera::WorldToScreenPoint(Vec3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }
Vec3 OrthoCamera::ScreenToWorldPoint(Vec3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

void OrthoCamera::ViewProjection(float m[16]) const {
    // A size of zero would make 1 / hh infinite, so a tiny one stands in.
    const float hh = orthographicSize != 0 ? orthographicSize : 1e-6f;
    const float hw = hh * aspect();
    // x' = (x - cx) / hw, y' = (y - cy) / hh; depth is unused (draw order comes from sorting).
    const float out[16] = {1 / hw, 0, 0, 0, 0, 1 / hh, 0, 0, 0, 0, 0, 0, -position.x / hw, -position.y / hh, 0, 1};
    std::copy(out, out + 16, m);
}

}  // namespace pel
