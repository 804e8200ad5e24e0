#include "camera/parallax.h"

#include "core/registry.h"
#include "core/scene2d/camera.h"

namespace pel {

PEL_REGISTER_COMPONENT(Parallax) { type.Field("parallaxMultiplier", &Parallax::parallaxMultiplier); }

void Parallax::OnStart() { cam = Camera::main(); }

void Parallax::OnUpdate() {
    if (!cam) cam = Camera::main();  // the main camera may come up after this layer
    Camera* c = cam.get();
    if (!c) return;
    Vec3 p = transform().localPosition();
    transform().SetLocalPosition({c->position().x * parallaxMultiplier, p.y, p.z});
}

}  // namespace pel
