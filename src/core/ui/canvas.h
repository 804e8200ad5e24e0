#pragma once
// A screen-space interface layer. Everything below a canvas object is laid out in canvas units and drawn
// over the world in the interface pass; the canvas fills the framed view (Application::ViewRect(): the
// screen when nothing frames it).
//
// Scale: with ScaleWithScreenSize one canvas unit is screen/referenceResolution pixels, blending the width
// and height ratios geometrically by `matchWidthOrHeight` (0 width, 1 height); with ConstantPixelSize it is
// `scaleFactor` pixels. A `pixelStep` above 0 rounds the ScaleWithScreenSize scale down to a whole number of
// steps (at least one): with the game's 1280 x 720 reference and art drawn two canvas units to the pixel,
// a step of 0.5 keeps every interface art pixel a whole number of screen pixels at any window size.
//
// The component's enabled flag shows and hides the whole layer: a disabled canvas draws nothing and the
// pointer goes through it. Canvases draw in increasing `sortingOrder`, ties in the order they were made.
// A canvas below another canvas is laid out as an element of the outer one; its enabled flag still
// hides its own part, and it draws in the outer canvas's turn.
#include <vector>

#include "core/object.h"
#include "core/registry.h"

namespace pel {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
PEL_ENUM_NAMES(CanvasScaleMode, {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
               {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize})

class Canvas : public Component {
public:
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;
    float pixelStep = 0;

    // Screen pixels per canvas unit for a screen of that size (the present one by default).
    float ScaleFor(int screenWidth, int screenHeight) const;
    float scale() const;
    // The canvas in canvas units.
    Vec2 size() const;
    // No canvas above this one.
    bool isRootCanvas() const;

    // Root canvases that are enabled and active, in draw order (bottom first).
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    uint64_t creationSerial() const { return serial_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t serial_ = 0;
};

}  // namespace pel
