/*
 * Registers the fields of both camera components and converts points between world, viewport and
 * screen. The conversions share two inputs: the pixel rectangle that the viewport cuts out of
 * Application::ViewRect, and orthographicSize, half the view's height in world units.
 * PixelPerfectCamera writes that size into the Camera of its own object at start and on late
 * updates, so a size set by hand there is overwritten.
 */
#include "core/scene2d/camera.h"

#include <algorithm>
#include <cmath>

#include "core/application.h"
#include "core/engine.h"

namespace pel {

PEL_REGISTER_COMPONENT(Camera) {
    type.Field("orthographicSize", &Camera::orthographicSize);
    type.Field("backgroundColor", &Camera::backgroundColor);
    type.Field("depth", &Camera::depth);
    type.Field("viewport", &Camera::viewport);
    type.Field("clearColor", &Camera::clearColor);
    type.Field("renderTarget", &Camera::renderTarget);
    type.Field("artResolutionTarget", &Camera::artResolutionTarget);
    type.Field("cullingMask", &Camera::cullingMask);
    type.Field("backdropBelowOrder", &Camera::backdropBelowOrder);
}

PEL_REGISTER_COMPONENT(PixelPerfectCamera) {
    type.Field("referenceResolution", &PixelPerfectCamera::referenceResolution);
    type.Field("assetsPixelsPerUnit", &PixelPerfectCamera::assetsPixelsPerUnit);
    type.Field("integerScaling", &PixelPerfectCamera::integerScaling);
}

Camera* Camera::main() {
    Camera* found = nullptr;
    Engine::Get().FindWithTagWhere("MainCamera", [&](GameObject& o) {
        auto* c = o.GetComponent<Camera>();
        // A tagged object without an active, enabled Camera does not count; the result is null
        // when none qualifies.
        if (c && c->isActiveAndEnabled()) found = c;
        return found != nullptr;
    });
    return found;
}

// Screen cameras show their viewport of the framed view (the whole screen when nothing frames it).
int Camera::pixelWidth() const {
    // At least 1 even for an empty viewport, because aspect() and unitsPerPixel() divide by these
    // sizes.
    return std::max(1, int(std::lround(viewport.width * Application::ViewRect().width)));
}
int Camera::pixelHeight() const {
    return std::max(1, int(std::lround(viewport.height * Application::ViewRect().height)));
}
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }
Rect Camera::pixelRect() const {
    const Rect v = Application::ViewRect();
    return {v.x + viewport.x * v.width, v.y + viewport.y * v.height, float(pixelWidth()), float(pixelHeight())};
}
float Camera::unitsPerPixel() const { return 2 * orthographicSize / float(pixelHeight()); }

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Vec3 c = position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // With orthographicSize 9 and an aspect of 16:9, viewport (1, 0.5) lands 16 units right of the
    // camera's centre; z passes through.
    return {c.x + (v.x - 0.5f) * 2 * halfW, c.y + (v.y - 0.5f) * 2 * halfH, v.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
    Vec3 c = position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {(w.x - c.x) / (2 * halfW) + 0.5f, (w.y - c.y) / (2 * halfH) + 0.5f, w.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    Rect r = pixelRect();
    return ViewportToWorldPoint({(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z});
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    Rect r = pixelRect();
    Vec3 v = WorldToViewportPoint(w);
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

int PixelPerfectCamera::pixelScale() const {
    const Rect v = Application::ViewRect();
    // Whole divisions, and the tighter axis wins: a 1000 x 720 view of a 320 x 180 reference gives
    // 3 and 4, so 3.
    int sx = int(v.width) / std::max(1, referenceResolution.x);
    int sy = int(v.height) / std::max(1, referenceResolution.y);
    return std::max(1, std::min(sx, sy));
}

void PixelPerfectCamera::Apply() {
    auto* cam = GetComponent<Camera>();
    if (!cam || referenceResolution.y <= 0 || assetsPixelsPerUnit <= 0) return;
    if (integerScaling && !Application::isViewFramed()) {
        // Whole-number zoom: the screen shows screenHeight / scale art pixels.
        float artPixelsTall = float(Application::screenHeight) / float(pixelScale());
        // An unframed 1280 x 800 screen with a 320 x 180 reference has scale 4 and shows 200 art
        // pixels; at 8 per unit that is 25 units, so the size is 12.5.
        cam->orthographicSize = artPixelsTall / float(assetsPixelsPerUnit) * 0.5f;
    } else {
        // A framed view always holds the reference resolution; the frame itself keeps the pixels square.
        cam->orthographicSize = float(referenceResolution.y) / float(assetsPixelsPerUnit) * 0.5f;
    }
}

Vec3 PixelPerfectCamera::RoundToPixel(Vec3 w) const {
    // At 8 pixels per unit the step is 0.125, so 1.3 is 10.4 steps and rounds to 1.25.
    float unit = 1.f / float(std::max(1, assetsPixelsPerUnit));
    return {std::round(w.x / unit) * unit, std::round(w.y / unit) * unit, w.z};
}

}  // namespace pel
