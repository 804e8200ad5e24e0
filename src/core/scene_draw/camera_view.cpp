/*
 * Copies a scene camera's authored view into the renderer's camera, then adjusts that copy to the
 * pixel grid if asked. ToOrthoCamera and the choice of screen size come first, because
 * ApplyPixelPerfectView reads both from the converted camera.
 */
#include "core/scene_draw/camera_view.h"

#include <algorithm>
#include <cmath>

#include "core/scene2d/camera.h"

namespace pel {

void ToOrthoCamera(const Camera& camera, OrthoCamera& out) {
    out.position = camera.position();
    out.orthographicSize = camera.orthographicSize;
    out.viewport = camera.viewport;
    out.background = camera.backgroundColor;
    out.depth = camera.depth;
    out.clearFlags = camera.clearColor ? CameraClear::SolidColor : CameraClear::Nothing;
    out.cullingMask = uint32_t(camera.cullingMask);
    out.backdropBelowOrder = camera.backdropBelowOrder;
    out.enabled = camera.isActiveAndEnabled();
    out.ResetAspect();
}

PixelPerfectSettings ToPixelPerfectSettings(const PixelPerfectCamera& p) {
    PixelPerfectSettings s;
    // Held at 1 or more, so an authored zero or negative density never reaches the zoom
    // computation.
    s.assetsPixelsPerUnit = std::max(1, p.assetsPixelsPerUnit);
    s.referenceResolution = p.referenceResolution;
    s.cropFrame = false;
    s.snapToArtPixels = true;
    return s;
}

int ApplyPixelPerfectView(const PixelPerfectCamera& p, OrthoCamera& cam, bool framed) {
    const PixelPerfectSettings s = ToPixelPerfectSettings(p);
    const PixelPerfectView view = ComputePixelPerfectView(s, cam.screenSize());
    if (p.integerScaling && !framed) cam.orthographicSize = view.orthographicSize;
    // One screen pixel in world units, from the size actually used.
    const int ph = std::max(1, cam.pixelHeight());
    // The view is twice orthographicSize high: size 9 over 720 pixels gives 18 / 720 = 0.025 units
    // per pixel.
    const float unit = 2 * cam.orthographicSize / float(ph);
    cam.position = RoundToPixel(cam.position, unit);
    return view.zoom;
}

}  // namespace pel
