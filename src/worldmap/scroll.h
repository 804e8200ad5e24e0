#pragma once
// A decoration that drifts sideways for ever, wrapping every `loopDistance` units (clouds over the map).
#include "core/object.h"

namespace pel {

class Scroll : public Component {
public:
    float speed = 0;         // units per second; set on the scene object
    float loopDistance = 0;  // set on the scene object
    float distance = 0;
    Vec3 originalPos;

    void OnCreate() override;
    void OnUpdate() override;
    // `d` wrapped into [0, loopDistance]; 0 when there is no loop.
    static float Wrap(float d, float loopDistance);
};

}  // namespace pel
