#pragma once
// One dot of a click-to-move route, on the pooled path-indicator effect. It pops in and shrinks away
// when its route says so; shrunk away, it switches its object off, which hands it back to the pool.
#include "core/object.h"
#include "core/tween/easing.h"
#include "core/tween/tween.h"

namespace pel {

class PathfindingIndicator : public Component {
public:
    static constexpr float tweenTime = 0.1f;
    static constexpr Ease ease = Ease::Linear;

    void Appear(float delay);
    // A dot already on its way out is left to finish, unless the new call would have it gone sooner:
    // the route asks every frame for the dots the robot has reached.
    void Disappear(float delay);
    void Disable();

    bool isDisappearing() const { return disappearing_ && tween_.IsActive(); }

    void OnEnable() override;

private:
    Tween tween_;
    bool disappearing_ = false;
    double goneAt_ = 0;  // game time the running disappearance ends
};

}  // namespace pel
