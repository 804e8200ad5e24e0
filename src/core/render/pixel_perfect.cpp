/*
 * Computes a whole-number zoom, an orthographic half height and a normalised viewport from the
 * screen size, then writes the last two to a camera. ApplyPixelPerfect wraps
 * ComputePixelPerfectView, which touches no camera, and PixelSnapUnit supplies the step that
 * RoundToPixel rounds to.
 */
#include "core/render/pixel_perfect.h"

#include <algorithm>

namespace pel {

PixelPerfectView ComputePixelPerfectView(const PixelPerfectSettings& s, Vec2i screen) {
    PixelPerfectView v;
    const int ppu = std::max(s.assetsPixelsPerUnit, 1);
    const int refW = std::max(s.referenceResolution.x, 1), refH = std::max(s.referenceResolution.y, 1);
    const int sw = std::max(screen.x, 1), sh = std::max(screen.y, 1);
    // Integer division floors each axis: 1366x768 with a 320x180 reference gives min(4, 4) = 4. A
    // screen smaller than the reference would give 0, so the zoom stops at 1.
    v.zoom = std::max(1, std::min(sw / refW, sh / refH));
    if (s.cropFrame) {
        const float w = float(std::min(sw, refW * v.zoom)), h = float(std::min(sh, refH * v.zoom));
        // Centres the crop: at zoom 4 that screen keeps 1280x720, leaving bars of 43 and 24 pixels
        // on each side.
        v.viewport = {(float(sw) - w) * 0.5f / float(sw), (float(sh) - h) * 0.5f / float(sh), w / float(sw), h / float(sh)};
        v.orthographicSize = h / float(v.zoom * ppu) * 0.5f;
    } else {
        v.orthographicSize = float(sh) / float(v.zoom * ppu) * 0.5f;
    }
    return v;
}

PixelPerfectView ApplyPixelPerfect(const PixelPerfectSettings& s, OrthoCamera& cam) {
    const Vec2i screen = cam.screenSize();
    PixelPerfectView v = ComputePixelPerfectView(s, screen);
    cam.orthographicSize = v.orthographicSize;
    cam.viewport = v.viewport;
    // Whole-pixel viewport edges keep the art grid aligned with the screen grid.
    if (s.cropFrame) {
        const Rect r = cam.pixelRect();
        const float x = std::floor(r.x), y = std::floor(r.y);
        cam.viewport = {x / float(std::max(screen.x, 1)), y / float(std::max(screen.y, 1)), v.viewport.width, v.viewport.height};
    }
    return v;
}

float PixelSnapUnit(const PixelPerfectSettings& s, int zoom) {
    const float ppu = float(std::max(s.assetsPixelsPerUnit, 1));
    return s.snapToArtPixels ? 1.f / ppu : 1.f / (ppu * float(std::max(zoom, 1)));
}

Vec3 RoundToPixel(Vec3 p, float unit) {
    // A zero or negative step means no snapping, which also avoids dividing by zero.
    if (unit <= 0) return p;
    return {std::round(p.x / unit) * unit, std::round(p.y / unit) * unit, p.z};
}

}  // namespace pel
