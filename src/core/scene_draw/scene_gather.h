#pragma once
// Reads what the loaded scenes show this frame: every enabled camera, and every sprite renderer, world
// text label, tile layer, particle emitter and mesh renderer that is enabled on an active object, in
// scene order then creation order. Interface elements below a canvas go to the interface list instead.
#include <functional>
#include <string>

#include "core/scene_draw/scene_draw_list.h"

namespace pel {

// Fills `out` (clearing it first) from Engine::Get()'s loaded scenes.
void GatherScene(SceneDrawList& out);

// The interface part alone (the canvases, then the immediate labels), appended to out.interface.
void GatherInterface(SceneDrawList& out);

// Whether a text label is drawn by the interface pass rather than in the world.
class TextLabel;
bool IsDrawnByInterface(const TextLabel& label);

// The real font and sprite sizes, for the components that size themselves by their content: labels
// measuring their text, interface images keeping their sprite's shape, immediate labels. Until these are
// installed those components use fixed guesses. Empty functions put the guesses back.
struct ContentMetrics {
    // Width and height of laid-out text in units, at `unitsPerPixel` units per font pixel.
    std::function<Vec2(const std::string& text, float unitsPerPixel, float maxWidth)> measureText;
    // Size of a sprite in its own pixels; (0, 0) when there is no such sprite.
    std::function<Vec2(const std::string& sprite)> spritePixelSize;
};
void InstallContentMetrics(const ContentMetrics& metrics);
// The interface half of InstallContentMetrics.
void InstallInterfaceMetrics(const ContentMetrics& metrics);

}  // namespace pel
