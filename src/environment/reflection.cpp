#include "environment/reflection.h"

#include <algorithm>

#include "core/registry.h"
#include "core/render/material.h"
#include "core/scene2d/camera.h"
#include "core/scene_draw/mesh_renderer.h"
#include "core/ui/operations.h"
#include "environment/grid_generator.h"

namespace pel {

PEL_REGISTER_COMPONENT(Reflection) {
    type.Field("cam", &Reflection::cam);
    type.Field("camMain", &Reflection::camMain);
}

PEL_REGISTER_OPERATION(Reflection, "SimplifyVisuals", &Reflection::SimplifyVisuals);
PEL_REGISTER_OPERATION(Reflection, "DefaultVisuals", &Reflection::DefaultVisuals);

void Reflection::OnCreate() {
    grid = GetComponent<GridGenerator>();
    if (!camMain) camMain = Camera::main();
}

Material* Reflection::material() {
    MeshRenderer* r = GetComponent<MeshRenderer>();
    return r ? &r->materialInstance() : nullptr;
}

void Reflection::SimplifyVisuals() {
    if (Material* m = material()) {
        m->SetFloat(cutoutName, 2);
        m->SetFloat(blendName, 1);
    }
}

void Reflection::DefaultVisuals() {
    if (Material* m = material()) {
        m->SetFloat(cutoutName, cutoutDefault);
        m->SetFloat(blendName, blendDefault);
    }
}

void Reflection::Sync() {
    Camera* main = camMain.get();
    if (!main) return;
    h = grid ? grid->reflectionMeshThickness : 0.f;
    if (Camera* c = cam.get()) {
        // The same view as the main camera's, of which only the lowest strip, as deep as the water, is
        // ever shown: the reflection camera draws just that strip, into the bottom of its target.
        const float share = std::clamp(main->orthographicSize > 0 ? h / (2 * main->orthographicSize) : 1.f, 0.01f, 1.f);
        c->viewport = {0, 0, 1, share};
        c->orthographicSize = main->orthographicSize * share;
    }
    w = 2 * main->orthographicSize * main->aspect();
    transform().SetLocalScale({w, -h, 1});
}

}  // namespace pel
