#pragma once
// The player's choices about how the window shows the game: pixel-perfect framing ("PixelPerfect", 1 by
// default) and the frame rate while another window has the focus ("UnfocusedFrameRate", 10 by default).
// Read from the settings once and again only after the settings change, so asking every frame is cheap.
#include "core/math.h"
#include "core/render/view_frame.h"

namespace pel {

struct ViewOptions {
    bool pixelPerfect = true;
    int unfocusedFrameRate = 10;
};

const ViewOptions& CurrentViewOptions();

}  // namespace pel

namespace pel {
// Frames the view for a screen of that size with the player's choice, and tells the game's cameras
// (Application::viewRect) where the world now stands. Once a frame, before the game's step.
ViewFrame FrameGameView(Vec2i screen);
}  // namespace pel
