/*
 * Registers a mesh component's authored fields, fills its mesh from them once in OnCreate and
 * makes its material on first request. The drawing pass asks for mesh() and materialInstance()
 * every frame, so later changes of shape go through the mesh and not through the authored lists.
 */
#include "core/scene_draw/mesh_renderer.h"

#include "core/log.h"
#include "core/render/material.h"
#include "core/render/mesh.h"
#include "core/scene_draw/looks.h"
#include "core/scene_draw/scene_draw_list.h"

namespace pel {

PEL_REGISTER_COMPONENT(MeshRenderer) {
    type.Field("material", &MeshRenderer::material);
    type.Field("color", &MeshRenderer::color);
    type.Field("sortingOrder", &MeshRenderer::sortingOrder);
    type.Field("renderLayer", &MeshRenderer::renderLayer);
    type.Field("renderTexture", &MeshRenderer::renderTexture);
    type.Field("texture", &MeshRenderer::texture);
    type.Field("vertices", &MeshRenderer::vertices);
    type.Field("uv", &MeshRenderer::uv);
    type.Field("colors", &MeshRenderer::colors);
    type.Field("triangles", &MeshRenderer::triangles);
}

MeshRenderer::MeshRenderer() : mesh_(std::make_shared<Mesh>()) {}
MeshRenderer::~MeshRenderer() = default;

Mesh& MeshRenderer::mesh() { return *mesh_; }

Material& MeshRenderer::materialInstance() {
    // The name is looked up only while no material exists, so changing `material` afterwards has
    // no effect, and an unknown name warns once per renderer.
    if (!material_) {
        std::string look = FindLookName(material);
        if (look.empty()) {
            Log::Warning("render: unknown material \"" + material + "\" on the mesh renderer of \"" +
                         gameObject()->name() + "\"; drawing it as \"Sprite\"");
            look = "Sprite";
        }
        material_ = Material::Create(look, gameObject()->name());
    }
    return *material_;
}

Rect MeshRenderer::bounds() const { return mesh_->TransformedBounds(WorldPlacement(*gameObject())); }

void MeshRenderer::OnCreate() {
    mesh_->SetName(gameObject()->name());
    // With both lists empty the mesh stays as it is, for code to fill through mesh().
    if (vertices.empty() && triangles.empty()) return;
    mesh_->SetVertices(vertices);
    mesh_->SetUVs(uv);
    mesh_->SetColors(colors);
    mesh_->SetTriangles(triangles);
}

}  // namespace pel
