#pragma once
// Draws a triangle mesh at its object's transform (position, rotation, scale; z orders it like a sprite)
// with one of the material looks: "Sprite" (plain), "Scrolling UV" (light shafts, rain), "Water" (reads
// a render target), "Refraction" (reads the screen behind it).
//
// The mesh comes from the authored lists when `vertices` and `triangles` are given, or from code through
// mesh(). Each renderer has its own material, made on first use from `material`, so code may set its
// values (material().SetFloat("_Blend", 1)) without touching other renderers. `renderTexture` names a
// camera's render target ("reflection") that becomes the material's "_MainTex". `texture` names a sprite
// ("effects/rain-texture") that the mesh shows repeating: one copy per unit of its texture coordinates.
//
//   component MeshRenderer
//     material = "Scrolling UV"
//     vertices = [(-1, 0, 0), (1, 0, 0), (0, 2, 0)]
//     uv = [(0, 0), (1, 0), (0.5, 1)]
//     triangles = [0, 1, 2]
#include <memory>
#include <string>
#include <vector>

#include "core/object.h"
#include "core/registry.h"

namespace pel {

class Material;
class Mesh;

class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    // ---- set on the scene object ----
    std::string material = "Sprite";
    Color color{1, 1, 1, 1};  // multiplies the material's "_Color"
    int sortingOrder = 0;
    int renderLayer = 0;  // 0..31: a camera draws it when its cullingMask has this bit
    std::string renderTexture;  // a camera's render target shown as "_MainTex"; empty: none
    std::string texture;        // a sprite shown repeating as "_MainTex"; empty: none
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;

    // The mesh drawn; code may replace its lists at any time (every frame for ripples).
    Mesh& mesh();
    // This renderer's own material (its look is `material`, read when first asked for).
    Material& materialInstance();
    // The mesh's rectangle in world space (x, y) under the object's transform.
    Rect bounds() const;

    void OnCreate() override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
};

}  // namespace pel
