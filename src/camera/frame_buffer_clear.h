#pragma once
// A second camera that clears the whole screen for exactly one frame after every change of the main
// view's size or shape, so the letterbox margins never keep stale pixels.
#include "core/object.h"

namespace pel {

class Camera;

class FrameBufferClear : public Component {
public:
    static constexpr float changeTolerance = 0.01f;
    // The main view's size and aspect last seen, shared by every instance.
    static inline float camSize = 0;
    static inline float camAspect = 0;

    // ---- set on the scene object ----
    Ref<Camera> mainCam;

    // ---- run-time state ----
    Ref<Camera> frameBufferClearCam;  // on the same object
    bool hasCameraChanged = false;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace pel
