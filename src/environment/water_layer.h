#pragma once
// A flat layer of the water that hangs from the water line across the whole view: the foam strip along
// the line, or the see-through body over the reflection. It follows the water line as it swells and
// repeats its texture (the MeshRenderer's) once every tileWidth units across, so the art keeps its
// pixel size at any zoom. The object is a child of the main camera, like the water itself.
#include "core/math.h"
#include "core/object.h"

namespace pel {

class GridGenerator;
class MeshRenderer;

class WaterLayer : public Component {
public:
    // ---- set on the scene object ----
    Ref<GridGenerator> water;  // whose water line the layer hangs from
    float depth = 1;           // how far below the line it reaches, world units
    float tileWidth = 1;       // world units per copy of the texture across
    float tileHeight = 0;      // world units per copy down; 0: one copy over the whole depth
    Vec2 scroll{0, 0};         // drift of the texture, copies per second (a "Scrolling UV" material)

    void OnCreate() override;
    void OnLateUpdate() override;  // after the swell's tween of this frame

private:
    Ref<MeshRenderer> renderer_;
    float builtWidth_ = -1;
    bool scrollSet_ = false;
};

}  // namespace pel
