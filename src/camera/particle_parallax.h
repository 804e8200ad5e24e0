#pragma once
// Shifts an emitter's live particles sideways as the camera moves, each by its depth (its z, or its
// height when useZ is off), so a single emitter reads as layers at different distances. The first
// frame shifts as if the camera had come from x = 0.
#include "core/object.h"

namespace pel {

class Camera;
class ParticleEmitter;
class PixelPerfectCamera;

class ParticleParallax : public Component {
public:
    // ---- set on the scene object ----
    bool useZ = false;
    float parallaxMultiplier = 0;
    float parallaxFloor = 0;  // depth-independent part of the shift

    // ---- run-time state ----
    Ref<Camera> cam;                       // on the object or a parent
    Ref<PixelPerfectCamera> pixelPerfect;  // kept for the data; unused
    Ref<ParticleEmitter> ps;               // on the same object
    float x = 0, px = 0;                   // camera x this frame and last frame

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace pel
