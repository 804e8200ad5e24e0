#pragma once
// Keeps the reflection camera's view in step with the main camera (same size and shape, of which it draws
// only the lowest strip, as deep as the water: the rest is never shown) and stretches the
// water's unit grid across the whole view, flipped upside down so that the strip above the water line
// shows mirrored below it. The water option simplifies the water material: no reflection, plain water.
#include "core/object.h"

namespace pel {

class Camera;
class GridGenerator;
class Material;

class Reflection : public Component {
public:
    static constexpr const char* cutoutName = "_CutoutLow";
    static constexpr const char* blendName = "_Blend";
    static constexpr float cutoutDefault = 0.2f;
    static constexpr float blendDefault = 0.5f;

    // ---- set on the scene object ----
    Ref<Camera> cam;      // the reflection camera
    Ref<Camera> camMain;  // the main camera

    Ref<GridGenerator> grid;  // on the same object
    float w = 0, h = 0;       // the mesh's width (the view's) and thickness

    // The water material without the reflection, and back.
    void SimplifyVisuals();
    void DefaultVisuals();

    // Matches the reflection camera to the main camera and stretches the grid over the view.
    void Sync();

    void OnCreate() override;
    void OnUpdate() override { Sync(); }

private:
    Material* material();
};

}  // namespace pel
