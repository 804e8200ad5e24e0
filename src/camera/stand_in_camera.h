#pragma once
// The boot scene's camera. The boot scene stays loaded for the whole run, but the cameras that show the
// game live in the level-common and world-map scenes; in the frames before the first of them has loaded
// nothing would draw the screen. This camera draws it (the game's background colour) exactly while no
// main camera is active, and stands aside as soon as one is.
#include "core/object.h"

namespace pel {

class Camera;

class StandInCamera : public Component {
public:
    Ref<Camera> camera;  // on the same object, taken at creation

    void OnCreate() override;
    void OnStart() override { StandAsideIfShown(); }
    void OnLateUpdate() override { StandAsideIfShown(); }

private:
    void StandAsideIfShown();
    uint64_t seenSwitches_ = ~uint64_t(0);  // Camera::switches() at the last look
};

}  // namespace pel
