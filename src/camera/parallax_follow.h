#pragma once
// Moves a layer sideways with a target (usually the player) by a factor, on the art-pixel grid, with an
// optional damping that keeps part of the layer's previous place each frame.
#include "core/object.h"

namespace pel {

class PixelPerfectCamera;

class ParallaxFollow : public Component {
public:
    // ---- set on the scene object ----
    Ref<GameObject> target;
    float multiplier = 0;
    float dampen = 0;  // 0..1: the share of the old x kept each frame; up to 0.01 means none

    // ---- run-time state ----
    Ref<PixelPerfectCamera> pp;  // the main camera's

    void OnStart() override;
    void OnUpdate() override;

private:
    Vec3 Snap(Vec3 v) const;
};

}  // namespace pel
