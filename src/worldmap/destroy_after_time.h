#pragma once
// Removes its object a fixed time after it starts: for one-shot effects spawned by the world map, which
// look after themselves once made.
#include "core/object.h"

namespace pel {

class DestroyAfterTime : public Component {
public:
    float seconds = 1;  // set on the scene object or template

    void OnStart() override;
    void OnUpdate() override;

private:
    double startTime_ = 0;
};

}  // namespace pel
