/*
 * Slides an object between two heights at one end of a level. LevelBeginTransition and End each
 * act for one value of levelEndTransition, and both read the setting afresh before choosing
 * whether to call Move.
 */
#include "undo/camera_transition.h"

#include "core/registry.h"
#include "core/tween/scene_tweens.h"
#include "progress/settings.h"
#include "ui/accessibility.h"

namespace pel {

PEL_REGISTER_COMPONENT(CameraTransition) {
    type.Field("tweenTime", &CameraTransition::tweenTime);
    type.Field("startHeight", &CameraTransition::startHeight);
    type.Field("endHeight", &CameraTransition::endHeight);
    type.Field("curve", &CameraTransition::curve);
    type.Field("levelEndTransition", &CameraTransition::levelEndTransition);
    type.State("isTransitionFXEnabled", [](const CameraTransition& c) { return c.isTransitionFXEnabled; });
    type.State("isMoving", [](const CameraTransition& c) { return IsTweening(c.gameObject()); });
}

// A setting that was never stored counts as on, since the fallback is 1.
void CameraTransition::ReadSetting() {
    // Reduced motion cuts the drop as the transitions option does.
    isTransitionFXEnabled =
        Settings::GetInt(settings_keys::TransitionFXEnabled.key, 1) == 1 && !Accessibility::ReducedMotion();
}

void CameraTransition::Move() {
    // OnStart and Begin both lead here, so a move may already be running; it is ended first, and
    // the new one starts again from startHeight.
    KillTweens(gameObject());
    Vec3 local = transform().localPosition();
    local.y = startHeight;
    transform().SetLocalPosition(local);
    TweenPositionY(gameObject(), endHeight, tweenTime).SetEase(curve.get());
}

void CameraTransition::LevelBeginTransition() {
    if (levelEndTransition) return;
    ReadSetting();
    if (isTransitionFXEnabled) {
        Move();
        return;
    }
    KillTweens(gameObject());
    const Vec3 local = transform().localPosition();
    gameObject()->SetPosition(Vec3(local.x, endHeight, local.z));
}

void CameraTransition::End() {
    ReadSetting();
    if (!levelEndTransition || !isTransitionFXEnabled) return;
    Move();
}

void CameraTransition::SetToFinalPosition() {
    // A running move is left to finish instead of being cut to its end.
    if (IsTweening(gameObject())) return;
    Vec3 p = position();
    p.y = endHeight;
    gameObject()->SetPosition(p);
}

}  // namespace pel
