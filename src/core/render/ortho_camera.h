#pragma once
// An orthographic camera looking down +z. "Screen" means pixels of the camera's target (the window or its
// render texture) with (0, 0) at the bottom-left; "viewport" means the camera's own rectangle as 0..1.
// Screen and viewport points carry z as the distance from the camera along its view.
#include <cstdint>
#include <limits>
#include <memory>

#include "core/math.h"
#include "core/render/render_texture.h"

namespace pel {

enum class CameraClear {
    SolidColor,  // fill the pixel rect with the background colour first
    Nothing,     // draw over whatever is there
};

class OrthoCamera {
public:
    Vec3 position{0, 0, -10};
    float orthographicSize = 5;  // half the view height in world units
    Rect viewport{0, 0, 1, 1};   // normalised rectangle of the target
    Color background{0.1f, 0.1f, 0.14f, 1};
    float depth = 0;  // cameras draw in increasing depth
    CameraClear clearFlags = CameraClear::SolidColor;
    uint32_t cullingMask = ~0u;  // render layers (bit n = layer n) this camera draws
    bool enabled = true;
    RenderTexturePtr targetTexture;  // null: the window
    // Everything sorted below this order is the camera's backdrop, drawn at art resolution into a picture
    // that is reused while it does not change (renderer.h). Only for cameras that clear to a colour.
    static constexpr int kNoBackdrop = std::numeric_limits<int>::min();
    int backdropBelowOrder = kNoBackdrop;

    // The target's size in pixels: the render texture's, else the last window size this camera was given
    // (the renderer sets it every frame; set it yourself to convert before the first frame).
    Vec2i screenSize() const;
    void SetScreenSize(Vec2i s) { screenSize_ = s; }

    // Pixel rectangle within the target. pixelWidth/Height are its rounded size.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the pixel rect, unless set explicitly (ResetAspect undoes that).
    float aspect() const;
    void SetAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_ = 0; }
    // World-space rectangle the camera shows.
    Rect worldRect() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewportPoint) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewportPoint) const;

    // Column-major world -> clip transform for GL.
    void ViewProjection(float out[16]) const;

private:
    Vec2i screenSize_{1280, 720};
    float aspectOverride_ = 0;
};

}  // namespace pel
