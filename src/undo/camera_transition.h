#pragma once
// Moves an object (the camera rig, or an overlay on it) vertically from a start height to an end height
// when a level begins, or, with levelEndTransition, when it ends. With the "TransitionFXEnabled" setting
// off, a begin-time object is put at the end height at once and an end-time object stays still.
// A level-event target.
#include "core/object.h"
#include "environment/authored_curve.h"
#include "levels/level_event_target.h"

namespace pel {

class CameraTransition : public Component, public ILevelEventTarget {
public:
    // ---- set on the scene object ----
    float tweenTime = 0;    // seconds of the move
    float startHeight = 0;  // where the move begins
    float endHeight = 0;    // where it ends and rests
    AuthoredCurve curve;
    bool levelEndTransition = false;  // false: plays at level begin; true: at level end

    bool isTransitionFXEnabled = true;  // the setting as last read

    void Begin() override { LevelBeginTransition(); }
    void End() override;
    void LevelBeginTransition();
    // When no move is running, puts the object's world y at endHeight (x and z kept).
    void SetToFinalPosition();

    void OnStart() override { LevelBeginTransition(); }

private:
    void ReadSetting();
    void Move();
};

}  // namespace pel
