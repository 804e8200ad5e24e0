/*
 * Sets the layer's local x from the target's pixel-snapped x times the multiplier, optionally
 * blended with the layer's present x. Until a pixel-perfect camera is found, positions pass
 * through unsnapped.
 */
#include "camera/parallax_follow.h"

#include "core/registry.h"
#include "core/scene2d/camera.h"

namespace pel {

PEL_REGISTER_COMPONENT(ParallaxFollow) {
    type.Field("target", &ParallaxFollow::target);
    type.Field("multiplier", &ParallaxFollow::multiplier);
    type.Field("dampen", &ParallaxFollow::dampen);
}

void ParallaxFollow::OnStart() {
    if (Camera* c = Camera::main()) pp = c->GetComponent<PixelPerfectCamera>();
}

Vec3 ParallaxFollow::Snap(Vec3 v) const { return pp ? pp->RoundToPixel(v) : v; }

void ParallaxFollow::OnUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    if (!pp) OnStart();  // the main camera may come up after this layer
    float g = Snap(t->position()).x * multiplier;
    Vec3 local = transform().localPosition();
    // With g 10, an old x of 6 and dampen 0.25, the new x is 10 - 4 * 0.25 = 9.
    if (dampen > 0.01f)
        transform().SetLocalPosition(Snap({g + (local.x - g) * Clamp(dampen, 0, 1), local.y, local.z}));
    else
        transform().SetLocalPosition({g, local.y, local.z});
}

}  // namespace pel
