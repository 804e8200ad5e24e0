#pragma once
// Lets the camera drift sideways after the player, by less than the player moves, so most of the level
// stays in view: the camera is at 0 while the player is at the level's centre and at
// +/-(levelEdgeX - cameraMaxOffset) when the player stands at a side, where the player is then shown
// cameraMaxOffset units from the view's centre. It eases towards that place and never overshoots. Only
// x is written. The mouse pan switches this off while the view is being dragged.
#include "core/object.h"

namespace pel {

class Camera;

class CameraPlayerFollow : public Component {
public:
    static constexpr float levelEdgeX = 19;  // x of a level's sides as far as the camera is concerned
    static constexpr float snapDistance = 0.005f;

    // ---- set on the scene object ----
    Ref<GameObject> target;  // the player
    float cameraMaxOffset = 0;  // levelEdgeX: the camera stays still; 0: it follows the player exactly
    float speed = 0;            // per second: the share of the remaining distance covered

    // ---- run-time state ----
    Ref<Camera> cam;  // on the same object

    // Where the camera rests for a player at x.
    float GoalFor(float playerX) const;

    void OnCreate() override;
    void OnLateUpdate() override;
};

}  // namespace pel
