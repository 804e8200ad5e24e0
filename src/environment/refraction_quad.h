#pragma once
// A small patch that shows the picture behind it with a wobble: its texture coordinates are its own
// corners' screen positions, each pushed about by Perlin noise that drifts with time, and its material
// ("Refraction") samples the frame drawn so far. Put in the water, it makes the reflection shimmer.
#include <vector>

#include "core/math.h"
#include "core/object.h"

namespace pel {

class Camera;
class MeshRenderer;

class RefractionQuad : public Component {
public:
    // ---- set on the scene object ----
    Vec2 size{1, 1};  // world units
    float amp = 0;    // how far the picture is pushed, in fractions of the screen
    float freq = 0;   // how fast the noise changes across the screen

    Ref<Camera> cam;                 // the main camera
    Ref<MeshRenderer> mesh;          // on the same object
    std::vector<Vec3> vertices;      // the mesh's vertices, read once
    std::vector<Vec2> uvs;           // one per vertex

    void Resize(Vec2 v);

    void OnCreate() override;
    void OnEnable() override { Init(); }
    void OnUpdate() override;

private:
    void Init();
};

}  // namespace pel
