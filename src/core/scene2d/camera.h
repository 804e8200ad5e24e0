#pragma once
// Orthographic cameras. The main camera is the first active, enabled camera tagged "MainCamera".
// A camera's view is `orthographicSize` world units from its centre to the top edge, over its
// normalised viewport rectangle of the screen.
#include <limits>

#include "core/object.h"
#include "core/registry.h"

namespace pel {

class Camera : public Component {
public:
    float orthographicSize = 9;
    Color backgroundColor{0.1f, 0.1f, 0.15f, 1};
    float depth = 0;                  // cameras draw in increasing depth
    Rect viewport{0, 0, 1, 1};        // normalised screen rectangle
    bool clearColor = true;
    std::string renderTarget;         // empty: the screen; otherwise a named render texture
    // The named target holds one pixel per art pixel of the view (the reference resolution) instead of one
    // per pixel of the frame: for a picture that is shown blurred or rippled anyway (a reflection).
    bool artResolutionTarget = false;
    int cullingMask = -1;             // the render layers it draws, bit n for layer n; -1: all
    // Everything sorted below this order is the camera's backdrop: drawn at art resolution into a picture
    // that is drawn again only when it changes (the sky and hills behind a level). Unset: none.
    int backdropBelowOrder = std::numeric_limits<int>::min();

    static Camera* main();
    // Counts every camera being switched on or off (made, enabled, disabled, destroyed): while it stays
    // the same, so does the answer of main(), unless a tag is changed by hand.
    static uint64_t switches() { return switches_; }

    void OnEnable() override { ++switches_; }
    void OnDisable() override { ++switches_; }

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;
    // Screen pixels have their origin at the bottom left.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewportPoint) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // World units per screen pixel.
    float unitsPerPixel() const;

private:
    static inline uint64_t switches_ = 0;
};

// Keeps the camera's size so that the reference resolution of art pixels fills the screen at a whole
// multiple (pixel-perfect scaling), and rounds positions to the art-pixel grid. In a framed view
// (Application::viewRect, the game's window) the camera shows exactly the reference resolution: the
// frame is scaled to the window as a whole.
class PixelPerfectCamera : public Component {
public:
    Vec2i referenceResolution{320, 180};
    int assetsPixelsPerUnit = 8;
    bool integerScaling = true;

    void SetReferenceResolution(Vec2i r) { referenceResolution = r; Apply(); }
    int pixelScale() const;
    Vec3 RoundToPixel(Vec3 world) const;
    void Apply();

    void OnStart() override { Apply(); }
    void OnLateUpdate() override { Apply(); }
};

}  // namespace pel
