#pragma once
// Pixel-perfect view settings: art drawn at `assetsPixelsPerUnit` is shown at a whole-number zoom, so every
// art pixel is the same square of screen pixels. The zoom is the largest whole number at which the
// reference resolution still fits the screen; the camera then shows as much world as the screen holds at
// that zoom (or exactly the reference area, letterboxed, with cropFrame).
#include "core/math.h"
#include "core/render/ortho_camera.h"

namespace pel {

struct PixelPerfectSettings {
    int assetsPixelsPerUnit = 16;
    Vec2i referenceResolution{320, 180};
    bool cropFrame = false;           // letterbox to exactly referenceResolution x zoom
    bool snapToArtPixels = true;      // RoundToPixel snaps to art pixels (else to screen pixels)
};

struct PixelPerfectView {
    int zoom = 1;                 // screen pixels per art pixel
    float orthographicSize = 5;   // camera half height
    Rect viewport{0, 0, 1, 1};    // normalised camera rect
};

PixelPerfectView ComputePixelPerfectView(const PixelPerfectSettings& s, Vec2i screen);

// Sets the camera's size and viewport for its current screen size; returns the view used.
PixelPerfectView ApplyPixelPerfect(const PixelPerfectSettings& s, OrthoCamera& cam);

// World units per snapping step.
float PixelSnapUnit(const PixelPerfectSettings& s, int zoom);
// Rounds a world position to the pixel grid (x and y; z is kept).
Vec3 RoundToPixel(Vec3 p, float unit);
inline Vec3 RoundToPixel(const PixelPerfectSettings& s, int zoom, Vec3 p) { return RoundToPixel(p, PixelSnapUnit(s, zoom)); }

}  // namespace pel
