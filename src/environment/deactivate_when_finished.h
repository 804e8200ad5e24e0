#pragma once
// Hands a pooled effect back by switching its object off once it is done: when every particle emitter on
// it and its children has stopped and its last particle has died, or when `lifetime` seconds have passed
// since it was switched on, whichever comes first. Effects without emitters (a flash sprite) need a
// lifetime. A looping emitter never finishes by itself, so it also needs a lifetime.
#include "core/object.h"

namespace pel {

class DeactivateWhenFinished : public Component {
public:
    // ---- set on the scene object ----
    float lifetime = 0;             // seconds after enabling; 0 or less: no time limit
    bool waitForParticles = true;   // finish when the emitters are done

    // ---- run-time state ----
    float enableTime = 0;

    void OnEnable() override;
    void OnLateUpdate() override;

private:
    // An emitter has been seen playing or holding particles since the object was switched on.
    bool sawParticles_ = false;
};

}  // namespace pel
