/*
 * Each late update pins the object to the water line and keeps one quad as wide as the main
 * camera's view. The position is written every frame, but the scale and mesh only when the view
 * width changes. Until camera, water and renderer all resolve, a frame does nothing and the next
 * one tries again.
 */
#include "environment/water_layer.h"

#include <algorithm>

#include "core/registry.h"
#include "core/render/material.h"
#include "core/render/mesh.h"
#include "core/scene2d/camera.h"
#include "core/scene_draw/mesh_renderer.h"
#include "environment/grid_generator.h"

namespace pel {

PEL_REGISTER_COMPONENT(WaterLayer) {
    type.Field("water", &WaterLayer::water);
    type.Field("depth", &WaterLayer::depth);
    type.Field("tileWidth", &WaterLayer::tileWidth);
    type.Field("tileHeight", &WaterLayer::tileHeight);
    type.Field("scroll", &WaterLayer::scroll);
}

void WaterLayer::OnCreate() { renderer_ = GetComponent<MeshRenderer>(); }

void WaterLayer::OnLateUpdate() {
    Camera* main = Camera::main();
    GridGenerator* g = water.get();
    MeshRenderer* r = renderer_.get();
    if (!main || !g || !r) return;
    const float width = 2 * main->orthographicSize * main->aspect();
    if (!scrollSet_) {
        scrollSet_ = true;
        if (scroll.x != 0 || scroll.y != 0) {
            r->materialInstance().SetFloat("_ScrollX", scroll.x);
            r->materialInstance().SetFloat("_ScrollY", scroll.y);
        }
    }
    const Vec3 p = transform().localPosition();
    transform().SetLocalPosition({0, g->waterLine(), p.z});
    if (width == builtWidth_) return;
    builtWidth_ = width;
    // A unit quad hanging from the line, stretched by the object's scale; the texture coordinates count
    // copies of the art.
    transform().SetLocalScale({width, depth, 1});
    // With width 20, depth 3, tileWidth 4 and tileHeight 0, u is 5 and v is 1: five copies across,
    // one stretched over the depth. The floor keeps a zero tileWidth from dividing by zero.
    const float u = width / std::max(tileWidth, 1e-3f);
    const float v = tileHeight > 0 ? depth / tileHeight : 1.f;
    Mesh& m = r->mesh();
    m.SetVertices({{-0.5f, -1, 0}, {0.5f, -1, 0}, {0.5f, 0, 0}, {-0.5f, 0, 0}});
    m.SetUVs({{0, 0}, {u, 0}, {u, v}, {0, v}});
    m.SetTriangles({0, 1, 2, 0, 2, 3});
}

}  // namespace pel
