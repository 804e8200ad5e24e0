/*
 * Shifts a patch's texture coordinates over the screen picture while frames are drawn. The
 * vertices are copied from the mesh once, at creation, and projected again on each update, so a
 * moved or resized patch needs no extra call.
 */
#include "environment/refraction_quad.h"

#include "core/application.h"
#include "core/engine.h"
#include "core/random.h"
#include "core/registry.h"
#include "core/render/material.h"
#include "core/render/mesh.h"
#include "core/scene2d/camera.h"
#include "core/scene_draw/mesh_renderer.h"

namespace pel {

PEL_REGISTER_COMPONENT(RefractionQuad) {
    type.Field("size", &RefractionQuad::size);
    type.Field("amp", &RefractionQuad::amp);
    type.Field("freq", &RefractionQuad::freq);
}

void RefractionQuad::OnCreate() {
    cam = Camera::main();
    mesh = GetComponent<MeshRenderer>();
    if (MeshRenderer* r = mesh.get()) vertices = r->mesh().vertices();
    // One entry per vertex, so OnUpdate can write by index; without a mesh both lists stay empty
    // and it returns early.
    uvs.assign(vertices.size(), {});
    Init();
}

void RefractionQuad::Init() {
    if (MeshRenderer* r = mesh.get()) r->materialInstance().SetColor({1, 1, 1, 0.3f});
    Resize(size);
}

void RefractionQuad::Resize(Vec2 v) { transform().SetLocalScale({v.x, v.y, 0}); }

void RefractionQuad::OnUpdate() {
    if (!Application::framesAreDrawn) return;  // the shimmer follows from the time and the view alone
    Camera* c = cam.get();
    // The main camera looked up here may be missing too, hence the check below.
    if (!c || !c->isActiveAndEnabled()) cam = c = Camera::main();
    MeshRenderer* r = mesh.get();
    if (!c || !r || vertices.empty()) return;
    const float t = float(Time::time());
    const Vec3 at = position();
    const float pw = float(c->pixelWidth()), ph = float(c->pixelHeight());
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vec3 world = transform().TransformPoint(vertices[i]);
        world.z = 0;
        const Vec3 s = c->WorldToScreenPoint(world);
        const float u = s.x / pw, v = s.y / ph;
        const float p = PerlinNoise(freq * (u + t + at.x), v);
        const float q = PerlinNoise(u, freq * (v + t + at.y));
        // Taking off 0.5 lets the noise push both ways: with amp 0.04, a noise of 0.75 shifts by
        // 0.01 and one of 0.25 by -0.01.
        uvs[i] = {u + (p - 0.5f) * amp, v + (q - 0.5f) * amp};
    }
    r->mesh().SetUVs(uvs);
}

}  // namespace pel
