/*
 * Eases the camera's x towards a goal computed from the target's x, in the late update; without a
 * target the camera stays put.
 */
#include "camera/camera_player_follow.h"

#include <cmath>

#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/camera.h"

namespace pel {

PEL_REGISTER_COMPONENT(CameraPlayerFollow) {
    type.Field("target", &CameraPlayerFollow::target);
    type.Field("cameraMaxOffset", &CameraPlayerFollow::cameraMaxOffset);
    type.Field("speed", &CameraPlayerFollow::speed);
}

void CameraPlayerFollow::OnCreate() { cam = GetComponent<Camera>(); }

// With cameraMaxOffset 9, a player at 9.5 gives -0.5 * (9 - 19) = 5.
float CameraPlayerFollow::GoalFor(float playerX) const { return -playerX / levelEdgeX * (cameraMaxOffset - levelEdgeX); }

void CameraPlayerFollow::OnLateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    float goal = GoalFor(t->position().x);
    Vec3 p = position();
    float d = std::fabs(p.x - goal);
    // The step shrinks with the distance, so without this snap the camera would keep creeping.
    if (d < snapDistance)
        p.x = goal;
    else
        p.x = MoveTowards(p.x, goal, d * speed * Time::deltaTime());
    gameObject()->SetPosition(p);
}

}  // namespace pel
