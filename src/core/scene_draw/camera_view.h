#pragma once
// Scene cameras as the renderer's cameras. A Camera's view is centred on its object, `orthographicSize`
// world units from the centre to the top edge, over its normalised `viewport`; the renderer's
// OrthoCamera takes the same numbers, so both agree on every screen <-> world conversion for a screen of
// Application::screenWidth x screenHeight pixels.
#include "core/render/ortho_camera.h"
#include "core/render/pixel_perfect.h"

namespace pel {

class Camera;
class PixelPerfectCamera;

// Position (x, y and z of the object), size, viewport, background, depth and clearing. The render
// target is left alone: it is named, and the caller owns the named targets.
void ToOrthoCamera(const Camera& camera, OrthoCamera& out);

// The pixel-perfect settings a PixelPerfectCamera stands for.
PixelPerfectSettings ToPixelPerfectSettings(const PixelPerfectCamera& p);

// Gives a converted camera its pixel-perfect view for its present screen size: with integer scaling the
// whole-number zoom's size (the viewport stays as authored), and its position rounded to whole screen
// pixels so the art grid never shimmers. Returns the zoom (screen pixels per art pixel). A framed view
// keeps the size the component gave the camera: the reference resolution, exactly.
int ApplyPixelPerfectView(const PixelPerfectCamera& p, OrthoCamera& cam, bool framed = false);

}  // namespace pel
